// SPDX-License-Identifier: GPL-3.0-or-later
// One of two programs recording for the same pupil at once:
//   aide_enregistrement FOLDER CODE PREFIX ROUNDS START_FILE
// waits for START_FILE, then each round records a new pair PREFIX<round> and one more score for
// the pair PARTAGE shared with the other program.
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <scores/store/FichierScores.h>

namespace {
constexpr int attenteDepartMs = 60000;
const QString programme = QStringLiteral("CARTILO");
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6) {
        std::fputs("usage: aide_enregistrement FOLDER CODE PREFIX ROUNDS START_FILE\n", stderr);
        return 2;
    }
    const QString& dossier = arguments[1];
    const QString& code = arguments[2];
    const QString& prefixe = arguments[3];
    const int tours = arguments[4].toInt();
    for (int attente = 0; !QFile::exists(arguments[5]) && attente < attenteDepartMs; ++attente)
        QThread::msleep(1);
    try {
        TFicheEleve fiche;
        for (int tour = 0; tour < tours; ++tour) {
            TLigneScore nouvelle = TLigneScore::Pour(prefixe + QString::number(tour), programme);
            TLigneScore partagee = TLigneScore::Pour(QStringLiteral("PARTAGE"), programme);
            if (!EnregistrerNote(dossier, code, nouvelle, quint16(tour % 101), fiche) ||
                !EnregistrerNote(dossier, code, partagee, quint16(tour % 101), fiche)) {
                std::fputs("the pupil's file is absent\n", stderr);
                return 1;
            }
        }
    } catch (const ErreurFichier& erreur) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur.Message()));
        return 1;
    }
    return 0;
}
