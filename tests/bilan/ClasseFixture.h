// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy of the committed class folder in a temporary folder, with what git keeps poorly made
// at test time: a link to a score file, a FIFO and a folder named like score files.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TClasseFixture
{
public:
    TClasseFixture()
    {
        QVERIFY(m_dossier.isValid());
        const QDir source(QStringLiteral(CARTILO_CLASSE_FIXTURE));
        for (const QString& nom : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(nom), Chemin(nom)));
        QVERIFY(
            QFile::link(Chemin(QStringLiteral("DUPONT.sco")), Chemin(QStringLiteral("LIEN.sco"))));
        QVERIFY(
            QFile::link(Chemin(QStringLiteral("DUPONT.jnl")), Chemin(QStringLiteral("LIEN.jnl"))));
        QCOMPARE(::mkfifo(QFile::encodeName(Chemin(QStringLiteral("TUBE.sco"))).constData(), 0644),
                 0);
        QVERIFY(QDir(m_dossier.path()).mkdir(QStringLiteral("ARCHIVE.sco")));
        m_pret = true;
    }

    bool pret() const { return m_pret; }
    QString dossier() const { return m_dossier.path(); }
    QString Chemin(const QString& nom) const { return m_dossier.filePath(nom); }

    void ajouter(const QString& nom, const QByteArray& octets) const
    {
        QFile fichier(Chemin(nom));
        QVERIFY(fichier.open(QIODevice::Append));
        QCOMPARE(fichier.write(octets), octets.size());
    }

private:
    QTemporaryDir m_dossier;
    bool m_pret = false;
};
