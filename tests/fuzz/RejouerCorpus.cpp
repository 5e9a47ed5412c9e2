// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' main outside libFuzzer: runs the target once on each file named, or on each
// file of each folder named, so that any compiler's build replays the committed corpus.
#include "Propriete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
bool rejouer(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(chemin));
        return false;
    }
    const QByteArray octets = fichier.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.constData()),
                           static_cast<size_t>(octets.size()));
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    int rejoues = 0;
    for (int i = 1; i < argc; ++i) {
        const QString chemin = QString::fromLocal8Bit(argv[i]);
        QStringList fichiers{chemin};
        if (QFileInfo(chemin).isDir()) {
            fichiers.clear();
            const QDir dossier(chemin);
            for (const QString& nom : dossier.entryList(QDir::Files, QDir::Name))
                fichiers << dossier.filePath(nom);
        }
        for (const QString& fichier : fichiers) {
            if (!rejouer(fichier))
                return EXIT_FAILURE;
            ++rejoues;
        }
    }
    std::printf("%d inputs replayed\n", rejoues);
    // A corpus that is not found would otherwise pass without testing anything.
    return rejoues > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
