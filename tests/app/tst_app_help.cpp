// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds its help file, and what the viewer shows of it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <exercise/window/AideCartilo.h>

// Follows the help file from its name to the screen. NomFichierAide derives the name from the
// executable's path, TrouverFichierAide tries that path and then a list of folders, and
// DossiersAide supplies such a list for an installed program. The last test opens the project's
// own help source in the viewer.
class TestAide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nomDuFichier_data();
    void nomDuFichier();
    void recherche_data();
    void recherche();
    void dossierInstalleApresLePrefixe();
    void visionneuseMontreLeFichierEnFrancais();
};

void TestAide::nomDuFichier_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("aide");
    QTest::newRow("no extension") << "/opt/x/cartilo"
                                  << "/opt/x/cartilo.hlp";
    // Only the extension changes: the base name keeps its capitals and the new extension is lower
    // case.
    QTest::newRow("extension replaced") << "/opt/x/CARTILO.EXE"
                                        << "/opt/x/CARTILO.hlp";
    // The dot belongs to a folder. Cutting at the last dot of the whole path would give
    // "/opt/v1.hlp".
    QTest::newRow("dotted folder") << "/opt/v1.2/cartilo"
                                   << "/opt/v1.2/cartilo.hlp";
}

void TestAide::nomDuFichier()
{
    QFETCH(QString, executable);
    QFETCH(QString, aide);
    QCOMPARE(NomFichierAide(executable), aide);
}

void TestAide::recherche_data()
{
    QTest::addColumn<bool>("aCote");
    QTest::addColumn<bool>("installe");
    QTest::addColumn<QString>("trouve");
    QTest::newRow("beside the program first") << true << true << "bin/cartilo.hlp";
    QTest::newRow("installed data folder") << false << true << "share/cartilo/cartilo.hlp";
    QTest::newRow("nowhere") << false << false << "";
}

void TestAide::recherche()
{
    QFETCH(bool, aCote);
    QFETCH(bool, installe);
    QFETCH(QString, trouve);
    QTemporaryDir prefixe;
    QDir racine(prefixe.path());
    QVERIFY(racine.mkpath(QStringLiteral("bin")) && racine.mkpath(QStringLiteral("share/cartilo")));
    // A failed QVERIFY in here returns from the lambda only: the test is marked as failed, but
    // recherche goes on.
    const auto creer = [&racine](const QString& chemin) {
        QFile fichier(racine.filePath(chemin));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write("<p>Aide</p>");
    };
    if (aCote)
        creer(QStringLiteral("bin/cartilo.hlp"));
    if (installe)
        creer(QStringLiteral("share/cartilo/cartilo.hlp"));
    // The path asked for is the one beside the program in each row, whether or not the file was
    // created there.
    const QString demande = racine.filePath(QStringLiteral("bin/cartilo.hlp"));
    const QString resultat =
        TrouverFichierAide(demande, {racine.filePath(QStringLiteral("share/cartilo"))});
    // An empty trouve is kept apart because filePath would turn it into a path, while a failed
    // search must give an empty string.
    QCOMPARE(resultat, trouve.isEmpty() ? QString() : racine.filePath(trouve));
}

void TestAide::dossierInstalleApresLePrefixe()
{
    const QStringList dossiers = DossiersAide(QStringLiteral("/opt/quorvel/bin/cartilo"));
    // Must come before first(), which may not be called on an empty list.
    QVERIFY(!dossiers.isEmpty());
    QCOMPARE(dossiers.first(), QStringLiteral("/opt/quorvel/" CARTILO_INSTALL_DATADIR "/cartilo"));
}

void TestAide::visionneuseMontreLeFichierEnFrancais()
{
    TAideFenetre aide;
    // The same viewer is used after this failure, so a missing file must not prevent a later
    // opening.
    QVERIFY(!aide.Ouvrir(QStringLiteral("/nonexistent/cartilo.hlp")));
    QVERIFY(aide.Ouvrir(QStringLiteral(CARTILO_HELP_SOURCE)));
    // Plain text drops the markup, so the phrases are compared as the reader sees them.
    const QString texte = aide.Texte()->toPlainText();
    for (const char* partie : {"Comment jouer", "Les niveaux", "Pour les enseignants",
                               "QUORVEL_WINDIR", "quorvel.ini", "/-N", "décimaux relatifs"})
        QVERIFY2(texte.contains(QString::fromUtf8(partie)), partie);
}

// The viewer is a widget and needs the QApplication this macro creates.
QTEST_MAIN(TestAide)
#include "tst_app_help.moc"
