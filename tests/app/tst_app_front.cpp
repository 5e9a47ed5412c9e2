// SPDX-License-Identifier: GPL-3.0-or-later
// The options both programs answer before any window: which arguments are theirs, and the real
// programs answering them without a display.
#include "ExecutionSansAffichage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <app/front/OptionsFront.h>

namespace {
// Checks the command-line options at two levels. AnalyserOptionsFront is first called directly
// with argument lists; then the two built executables, whose paths come from compile definitions,
// are run through ExecuterSansAffichage and judged by exit status and output. Each _data slot
// fills the table that Qt Test feeds row by row to the slot of the same name. TexteAideCartilo
// serves twice, as the source of the option names to try and as the exact output expected from the
// real program.
constexpr int DelaiMs = 30000;
const QString Cartilo = QStringLiteral(CARTILO_EXECUTABLE);
const QString CartiloBilan = QStringLiteral(CARTILO_BILAN_EXECUTABLE);
} // namespace

class TestFront : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analyse_data();
    void analyse();
    void chaqueOptionDeLAideEstReconnue();
    void programmeSansAffichage_data();
    void programmeSansAffichage();
    void verificationSansAffichage_data();
    void verificationSansAffichage();
};

void TestFront::analyse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TOptionFront>("option");
    QTest::newRow("nothing") << QStringList{} << TOptionFront::Aucune;
    QTest::newRow("--help") << QStringList{"--help"} << TOptionFront::Aide;
    QTest::newRow("--aide") << QStringList{"--aide"} << TOptionFront::Aide;
    QTest::newRow("-h") << QStringList{"-h"} << TOptionFront::Aide;
    QTest::newRow("--version") << QStringList{"--version"} << TOptionFront::Version;
    QTest::newRow("--verifier") << QStringList{"--verifier"} << TOptionFront::Verifier;
    // The search goes past arguments that are not options, so a level in front does not hide the
    // option.
    QTest::newRow("after a level") << QStringList{"/2", "--version"} << TOptionFront::Version;
    // Position decides, not a fixed priority: the same two options in the other order would have
    // to give Aide.
    QTest::newRow("the first one wins")
        << QStringList{"--version", "--help"} << TOptionFront::Version;
    // The exercise's own command line is left to it.
    QTest::newRow("level and code") << QStringList{"/2", "DUPONT"} << TOptionFront::Aucune;
    QTest::newRow("reading level") << QStringList{"/-3"} << TOptionFront::Aucune;
    QTest::newRow("score file") << QStringList{"DUPONT.SCO"} << TOptionFront::Aucune;
    QTest::newRow("configuration") << QStringList{"CARTILO.CFG"} << TOptionFront::Aucune;
    // An argument the program does not know goes to the exercise, as before.
    QTest::newRow("unknown option") << QStringList{"--aides"} << TOptionFront::Aucune;
    // Names are matched with their case, and as whole arguments: the next row shows that a known
    // name followed by "=2" is not accepted either.
    QTest::newRow("other case") << QStringList{"--HELP"} << TOptionFront::Aucune;
    QTest::newRow("option as a value") << QStringList{"--version=2"} << TOptionFront::Aucune;
}

void TestFront::analyse()
{
    QFETCH(QStringList, arguments);
    QFETCH(TOptionFront, option);
    QCOMPARE(AnalyserOptionsFront(arguments), option);
}

void TestFront::chaqueOptionDeLAideEstReconnue()
{
    // The lookbehind refuses a "--" preceded by a word character or another hyphen, so "a--b"
    // yields nothing. The name stops at the first character outside a-z: an option written
    // "--foo-bar" in the help would be tried as "--foo".
    const QRegularExpression nomOption(QStringLiteral("(?<![\\w-])--[a-z]+"));
    QStringList noms;
    for (const QRegularExpressionMatch& trouve : nomOption.globalMatch(TexteAideCartilo()))
        noms << trouve.captured();
    // Guards the loop below, which would pass without checking anything if the expression found no
    // name in the help.
    QVERIFY(noms.contains(QStringLiteral("--version")));
    // This works in one direction only: a name in the help must be recognised, but an option the
    // parser knows and the help omits goes unnoticed.
    for (const QString& nom : noms)
        QVERIFY2(AnalyserOptionsFront({nom}) != TOptionFront::Aucune, qPrintable(nom));
}

void TestFront::programmeSansAffichage_data()
{
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<bool>("complet");
    // The three literals are joined at compile time, so the macro must expand to a string literal.
    // With the program name in front, the whole output is one line, newline included.
    const QString version = QStringLiteral(" " CARTILO_VERSION_ATTENDUE "\n");
    QTest::newRow("cartilo --version")
        << Cartilo << QStringList{"--version"} << "cartilo" + version << true;
    QTest::newRow("cartilo --help")
        << Cartilo << QStringList{"--help"} << TexteAideCartilo() << true;
    QTest::newRow("cartilo /-2 --aide")
        << Cartilo << QStringList{"/-2", "--aide"} << TexteAideCartilo() << true;
    QTest::newRow("cartilo-bilan --version")
        << CartiloBilan << QStringList{"--version"} << "cartilo-bilan" + version << true;
    // Only the first line of this help is fixed here, hence false for complet: the rest of the
    // text may change without touching the test.
    QTest::newRow("cartilo-bilan --help")
        << CartiloBilan << QStringList{"--help"} << "Usage : cartilo-bilan [DOSSIER]\n"
        << false;
}

void TestFront::programmeSansAffichage()
{
    QFETCH(QString, programme);
    QFETCH(QStringList, arguments);
    QFETCH(QString, debut);
    QFETCH(bool, complet);
    const TExecution execution = ExecuterSansAffichage(programme, arguments, DelaiMs);
    QCOMPARE(execution.statut, 0);
    // Anything written to the error output fails the row, even when the status is 0 and the answer
    // is right.
    QCOMPARE(execution.erreurs, QString());
    const QString& sortie = execution.sortie;
    if (complet)
        QCOMPARE(sortie, debut);
    else
        QVERIFY2(sortie.startsWith(debut), qPrintable(sortie));
}

// The installation check answers without a display, and its exit status says whether scores can
// be recorded with the settings of this account.
void TestFront::verificationSansAffichage_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("conclusion");
    // An empty ini means that no settings file is written at all, and the check must still
    // succeed.
    QTest::newRow("the Quorvel folder")
        << QByteArray() << 0 << "Résultat : Cartilo peut enregistrer les scores ici.\n";
    QTest::newRow("a folder that does not exist")
        << QByteArray("[Installation]\nScores=/nonexistent/cartilo\n") << 1
        << "Résultat : Cartilo ne peut pas enregistrer les scores ici.\n";
}

// Runs the real program with its settings folders redirected into a temporary folder, then
// compares status, last line and what the folder holds afterwards.
void TestFront::verificationSansAffichage()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, statut);
    QFETCH(QString, conclusion);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // The braces matter: the file is closed when fichier leaves the block, so its content is on
    // disk before the program starts.
    if (!ini.isEmpty()) {
        QFile fichier(dossier.filePath(QStringLiteral("quorvel.ini")));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        QCOMPARE(fichier.write(ini), ini.size());
    }
    QProcessEnvironment environnement = EnvironnementSansAffichage();
    environnement.insert(QStringLiteral("QUORVEL_WINDIR"), dossier.path());
    // This subfolder is named but not created. The listing at the end would show it if the program
    // made it.
    environnement.insert(QStringLiteral("QUORVEL_ETC"), dossier.filePath(QStringLiteral("etc")));
    const TExecution execution =
        ExecuterSansAffichage(Cartilo, {QStringLiteral("--verifier")}, DelaiMs, environnement);
    QCOMPARE(execution.statut, statut);
    const QString& sortie = execution.sortie;
    // Only the conclusion is fixed, so the check may print other lines before it.
    QVERIFY2(sortie.endsWith(conclusion), qPrintable(sortie));
    // It leaves nothing behind but what was there.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             ini.isEmpty() ? QStringList() : QStringList{QStringLiteral("quorvel.ini")});
}

// No GUI application object is created, so the test itself runs without a display too.
QTEST_GUILESS_MAIN(TestFront)
#include "tst_app_front.moc"
