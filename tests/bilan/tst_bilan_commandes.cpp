// SPDX-License-Identifier: GPL-3.0-or-later
// cartilo-bilan --fusionner, --archiver and --retablir run as a teacher's script runs them: a real
// process, no display, on a copy of the test class.
#include "ClasseFixture.h"
#include "ExecutionSansAffichage.h"

#include <QProcess>
#include <QtTest>

namespace {
// Milliseconds: one minute, handed to each launch separately, so a session's steps don't share it.
constexpr int DelaiMs = 60000;

TExecution bilan(const QStringList& arguments)
{
    return ExecuterSansAffichage(QStringLiteral(CARTILO_BILAN_EXECUTABLE), arguments, DelaiMs);
}

// A file that can't be opened reads as empty, just like a file with no content, so a check on
// presence needs QFile::exists.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}
} // namespace

// Three exit statuses are told apart: 0 for a task done, 1 for a well-formed command that is
// refused, 2 for a command line that is itself wrong.
class TestBilanCommandes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step of a teacher's session, one after the other on the same folder: what it says,
    // its status and the files it leaves.
    void aSessionOfMergesArchivesAndReturns()
    {
        const TClasseFixture classe;
        // A QVERIFY that fails in the fixture's constructor only leaves that constructor, so the
        // test has to stop itself here.
        QVERIFY(classe.pret());
        const QString d = classe.dossier();
        const QString archives = QDir(d).filePath(QStringLiteral("archives"));
        // Read before the first step moves the file away; these bytes are the reference for the
        // archived copy at the end.
        const QByteArray martin = lire(classe.Chemin("MARTIN.sco"));
        struct TEtape
        {
            QStringList arguments;
            int statut;
            QString message;
        };
        // The order matters, as each step starts from the files the previous one left. MARTIN must
        // come back before the merge, and the repeated return and merge fail because the first
        // ones succeeded. LIEN exists only as the fixture's links and is refused; "dupont" counts
        // as DUPONT despite its case.
        const QList<TEtape> etapes = {
            {{"--archiver", "MARTIN", d}, 0, "sont rangés dans"},
            {{"--archiver", "martin", d}, 1, "« martin » n'est pas dans le dossier des scores"},
            {{"--archiver", "LIEN", d}, 1, "« LIEN » n'est pas dans le dossier des scores"},
            {{"--retablir", "MARTIN", d}, 0, "est de retour dans la classe"},
            {{"--retablir", "MARTIN", d}, 1, "Aucun élève archivé au code « MARTIN »"},
            {{"--fusionner", "DUPONT", "MARTIN", d}, 0, "« MARTIN » est fusionné dans « DUPONT »"},
            {{"--fusionner", "DUPONT", "MARTIN", d}, 1, "« MARTIN » n'est pas dans le dossier"},
            {{"--fusionner", "DUPONT", "dupont", d}, 1, "le même élève"},
        };
        for (const TEtape& etape : etapes) {
            const TExecution e = bilan(etape.arguments);
            const QString texte = etape.statut == 0 ? e.sortie : e.erreurs;
            // The loop has no row names, so the message carries the command, its status and both
            // streams. A failure leaves the test at once, before later steps run on the wrong
            // files.
            QVERIFY2(e.statut == etape.statut && texte.contains(etape.message),
                     qPrintable(etape.arguments.join(' ') + " -> " + QString::number(e.statut) +
                                " " + e.sortie + e.erreurs));
            if (etape.statut == 1)
                QVERIFY(e.erreurs.startsWith("cartilo-bilan : "));
        }
        QVERIFY(!QFile::exists(classe.Chemin("MARTIN.sco")));
        // Archiving, returning and merging must leave the score file byte for byte as it was.
        QCOMPARE(lire(QDir(archives).filePath("MARTIN.sco")), martin);
        QVERIFY(QFile::exists(QDir(archives).filePath("MARTIN.jnl")));
        // The merged class reads as before, without MARTIN, whose runs are DUPONT's now.
        const TExecution csv = bilan({"--csv", d});
        QCOMPARE(csv.statut, 0);
        // The semicolons on both sides match a whole field, not a longer text containing the code.
        QVERIFY(!csv.sortie.contains(";MARTIN;"));
        QVERIFY(csv.sortie.contains(";DUPONT;"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("merge without codes") << QStringList{"--fusionner"};
        QTest::newRow("merge with one code") << QStringList{"--fusionner", "ZOE"};
        QTest::newRow("archive without a code") << QStringList{"--archiver"};
        QTest::newRow("not a code") << QStringList{"--archiver", "../ZOE"};
        // Nine letters, already too many.
        QTest::newRow("code too long") << QStringList{"--retablir", "ABCDEFGHI"};
        QTest::newRow("two tasks") << QStringList{"--archiver", "A", "--retablir", "B"};
        QTest::newRow("with the CSV") << QStringList{"--fusionner", "A", "B", "--csv"};
        QTest::newRow("two folders") << QStringList{"--archiver", "A", "d1", "d2"};
    }

    void badArguments()
    {
        QFETCH(QStringList, arguments);
        const TExecution e = bilan(arguments);
        QCOMPARE(e.statut, 2);
        QVERIFY2(e.erreurs.startsWith("cartilo-bilan : "), qPrintable(e.erreurs));
    }

    void helpNamesTheNewTasks()
    {
        const TExecution e = bilan({"--aide"});
        QCOMPARE(e.statut, 0);
        // Each usage line is sought on its own, so their order in the help is free.
        for (const char* ligne :
             {"cartilo-bilan --fusionner GARDE FUSIONNE [DOSSIER]",
              "cartilo-bilan --archiver CODE [DOSSIER]", "cartilo-bilan --retablir CODE [DOSSIER]"})
            QVERIFY2(e.sortie.contains(QLatin1String(ligne)), ligne);
    }
};

QTEST_GUILESS_MAIN(TestBilanCommandes)
#include "tst_bilan_commandes.moc"
