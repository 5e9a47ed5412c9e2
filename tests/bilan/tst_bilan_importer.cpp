// SPDX-License-Identifier: GPL-3.0-or-later
// cartilo-bilan --importer and --cartes run as a teacher's script runs them: a real process, no
// display. The cards' PDF is read back page by page with pdftotext.
#include "ExecutionSansAffichage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One minute for each run of cartilo-bilan, passed by bilan(). The pdftotext runs further down
// don't pass it.
constexpr int DelaiMs = 60000;

// CARTILO_LISTES has to be a string literal set by the build, because QStringLiteral accepts
// nothing else.
QString liste(const QString& nom)
{
    return QStringLiteral(CARTILO_LISTES) + QLatin1Char('/') + nom;
}

TExecution bilan(const QStringList& arguments)
{
    return ExecuterSansAffichage(QStringLiteral(CARTILO_BILAN_EXECUTABLE), arguments, DelaiMs);
}

// The System flag brings in entries that are neither plain files nor folders, such as a dangling
// link, so a stray one would show. Hidden entries are not listed. Sorting by name gives the fixed
// order the comparisons need.
QStringList entrees(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                   QDir::Name);
}
} // namespace

class TestBilanImporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewWritesNothing();
    void applyCreatesTheNewPupilsOnce();
    void unreadableLinesGiveStatusOneAndTheOthersAreApplied();
    void unreadableListFailsInFrench();
    void badArguments_data();
    void badArguments();
    void cardsAreOnThePagesOfTheirPupils();
};

void TestBilanImporter::previewWritesNothing()
{
    QTemporaryDir dossier;
    const TExecution e = bilan({"--importer", liste("ElevesSansAdresses.xml"), dossier.path()});
    QCOMPARE(e.statut, 1);
    QCOMPARE(e.sortie, QStringLiteral("ligne;action;nom;prenom;classe;code;remarque\n"
                                      "9;nouveau;BŒUF;Chloé;6A;CHLOE;\n"
                                      "16;nouveau;MOREAU;Léo;6B;LEO;\n"
                                      "27;illisible;;;;;il manque le nom, le prénom ou la "
                                      "classe de l'élève\n"));
    QVERIFY(e.erreurs.contains("ligne 27 illisible"));
    QVERIFY(entrees(dossier.path()).isEmpty());
}

void TestBilanImporter::applyCreatesTheNewPupilsOnce()
{
    QTemporaryDir dossier;
    const QStringList arguments = {"--importer", liste("base-eleves-classe.csv"), "--appliquer",
                                   dossier.path()};
    TExecution e = bilan(arguments);
    QCOMPARE(e.statut, 0);
    QCOMPARE(entrees(dossier.path()), (QStringList{"LEA.sco", "ZOE.sco"}));
    QVERIFY(e.erreurs.contains("2 fiche(s) créée(s)"));

    // The same command again finds both codes taken by the same pupils. That counts as success,
    // with status 0, and no second file appears under another code.
    e = bilan(arguments);
    QCOMPARE(e.statut, 0);
    QVERIFY(e.sortie.contains("\n2;deja-la;MARTIN;Zoé;CM1 A;ZOE;\n"));
    QVERIFY(e.erreurs.contains("0 fiche(s) créée(s)"));
    QCOMPARE(entrees(dossier.path()), (QStringList{"LEA.sco", "ZOE.sco"}));
}

void TestBilanImporter::unreadableLinesGiveStatusOneAndTheOthersAreApplied()
{
    QTemporaryDir dossier;
    const TExecution e = bilan({"--importer", liste("tableur.txt"), "--appliquer", dossier.path()});
    QCOMPARE(e.statut, 1);
    QVERIFY(e.erreurs.contains("ligne 4 illisible"));
    // The good lines are written even though the status is 1, so a script must not take that
    // status to mean that nothing was created.
    QCOMPARE(entrees(dossier.path()), (QStringList{"COELINE.sco", "SIMON.sco"}));
}

void TestBilanImporter::unreadableListFailsInFrench()
{
    QTemporaryDir dossier;
    const TExecution e = bilan({"--importer", dossier.filePath("absente.csv"), dossier.path()});
    QCOMPARE(e.statut, 1);
    QVERIFY(e.erreurs.contains("Impossible de lire la liste"));
    // Not even the CSV header is printed, so a script reading the output doesn't mistake a missing
    // list for an empty one.
    QVERIFY(e.sortie.isEmpty());
}

void TestBilanImporter::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("liste manquante") << QStringList{"--importer"};
    QTest::newRow("appliquer seul") << QStringList{"--appliquer"};
    QTest::newRow("cartes sans fichier") << QStringList{"--cartes"};
    QTest::newRow("importer et cartes") << QStringList{"--importer", "a.csv", "--cartes", "b.pdf"};
    QTest::newRow("importer et csv") << QStringList{"--importer", "a.csv", "--csv"};
    QTest::newRow("deux dossiers") << QStringList{"--importer", "a.csv", "d1", "d2"};
}

void TestBilanImporter::badArguments()
{
    QFETCH(QStringList, arguments);
    const TExecution e = bilan(arguments);
    // Status 2 is kept for a wrong command line; a list that can't be read, or has unreadable
    // lines, gives 1.
    QCOMPARE(e.statut, 2);
    QVERIFY(e.erreurs.startsWith("cartilo-bilan : "));
}

void TestBilanImporter::cardsAreOnThePagesOfTheirPupils()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    QTemporaryDir dossier;
    // Twelve pupils of one class, in name order: ten cards on page 1, two on page 2.
    QByteArray texte = "Nom;Prénom;Classe\n";
    QStringList codes;
    // The code comes from the first name in capitals: PrenomA gives PRENOMA, seven characters. The
    // differing last letter keeps the twelve codes distinct.
    for (char lettre = 'A'; lettre <= 'L'; ++lettre) {
        texte += QByteArray("NOM") + lettre + ";Prenom" + lettre + ";CM2\n";
        codes << QStringLiteral("PRENOM") + QLatin1Char(lettre);
    }
    QFile fichier(dossier.filePath("liste.csv"));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(texte);
    fichier.close();
    // The class has its own subfolder, so that the list and the PDF don't lie among the pupils'
    // files.
    const QString classe = dossier.filePath("classe");
    QVERIFY(QDir().mkpath(classe));
    QCOMPARE(bilan({"--importer", fichier.fileName(), "--appliquer", classe}).statut, 0);

    const QString pdf = dossier.filePath("cartes.pdf");
    const TExecution e = bilan({"--cartes", pdf, classe});
    QCOMPARE(e.statut, 0);
    // The same number for -f and -l extracts a single page, and the final dash sends the text to
    // standard output.
    auto page = [&](int numero) {
        return ExecuterSansAffichage(pdftotext, {"-f", QString::number(numero), "-l",
                                                 QString::number(numero), "-layout", pdf, "-"})
            .sortie;
    };
    const QString page1 = page(1);
    const QString page2 = page(2);
    const QString liste = page(3);
    for (int i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        // Index 9, PRENOMJ, is the last card of page 1 and index 10, PRENOMK, the first of page 2.
        // The next check makes sure that no code is on both.
        QVERIFY2((i < 10 ? page1 : page2).contains(code), qPrintable(code));
        QVERIFY2(!(i < 10 ? page2 : page1).contains(code), qPrintable(code));
        QVERIFY2(liste.contains(QStringLiteral("NOM%1").arg(QChar('A' + i))), qPrintable(code));
        QVERIFY2(liste.contains(code), qPrintable(code));
    }
    QVERIFY(page1.contains("PrenomA"));
    QVERIFY(page1.contains("Classe : CM2"));
    QVERIFY(liste.contains("liste des codes"));
    // Asking for a page past the end gives no text, which shows that the document stops at page 3.
    QVERIFY(page(4).isEmpty());
}

QTEST_GUILESS_MAIN(TestBilanImporter)
#include "tst_bilan_importer.moc"
