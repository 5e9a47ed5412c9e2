// SPDX-License-Identifier: GPL-3.0-or-later
// cartilo-bilan --csv run as a teacher's script runs it: a real process, no display.
#include "ClasseFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {
// Milliseconds a run may take. A process still going after 30 seconds leaves the status at -1 in
// executer(), so the calling test fails instead of hanging.
constexpr int DelaiMs = 30000;

// A file that cannot be opened gives the same empty array as an empty file. In the comparisons
// with a table this shows up as a difference, not as an error of its own.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// What one run left behind. The default status of -1 is kept when the process did not start, ran
// out of time or crashed, so it cannot be mistaken for the exit codes 0, 1 and 2 the tests expect.
struct TExecution
{
    int statut = -1;
    // Kept as raw bytes, since the byte order mark and the line ends are part of what is compared.
    // The error text is decoded from UTF-8 instead, to be compared with French messages.
    QByteArray sortie;
    QString erreurs;
};
} // namespace

// The slots share one pattern: prepare a folder, run the program through executer(), then compare
// exit status, standard output and standard error. Status 0 goes with a table or the help, even if
// some files were unreadable, 1 with a folder that cannot be read, and 2 with wrong arguments.
class TestBilanCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void writesTheClassTableToStandardOutput();
    void periodIsAnOptionOfTheCsv();
    void readsTheFolderOfTheIniFileWithoutWritingIt();
    void fileNamesCannotForgeALineOrReachTheTerminal();
    void missingFolderFailsWithAFrenchMessage();
    void folderWithoutReadPermissionFails();
    void badArguments_data();
    void badArguments();
    void helpIsFrench();

private:
    // The optional second list is a command, with its own arguments, that is to launch the
    // program. Left empty, the program is started directly.
    TExecution executer(const QStringList& arguments, const QStringList& avant = {}) const;

    std::unique_ptr<TClasseFixture> m_classe;
    // Stands in for the Quorvel folder through QUORVEL_WINDIR. It is empty at the start of a test,
    // so no ini file is found unless the test writes one.
    std::unique_ptr<QTemporaryDir> m_quorvel;
};

// QtTest calls this before each test function and again for each data row, so files added or
// permissions changed by one test do not reach the next.
void TestBilanCsv::init()
{
    m_classe = std::make_unique<TClasseFixture>();
    QVERIFY(m_classe->pret());
    m_quorvel = std::make_unique<QTemporaryDir>();
}

TExecution TestBilanCsv::executer(const QStringList& arguments, const QStringList& avant) const
{
    QProcess processus;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // No display of any kind: the CSV mode must not need one.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environnement.remove(QString::fromLatin1(variable));
    // Set on every run, so that the folder named in the ini file of the machine running the tests
    // cannot change a result.
    environnement.insert(QStringLiteral("QUORVEL_WINDIR"), m_quorvel->path());
    processus.setProcessEnvironment(environnement);
    const QString programme = QStringLiteral(CARTILO_BILAN_EXECUTABLE);
    // With setpriv as the prefix, the command becomes setpriv, its options, the program, then the
    // arguments. The empty case needs its own branch because first() requires a list that holds
    // something.
    if (avant.isEmpty())
        processus.start(programme, arguments);
    else
        processus.start(avant.first(), avant.mid(1) + QStringList{programme} + arguments);
    TExecution execution;
    // False also when the program could not be started. On a timeout, the QProcess destructor
    // kills the child as this function returns.
    if (!processus.waitForFinished(DelaiMs))
        return execution;
    // An exit code has a meaning only after a normal exit; a crash is reported as -1.
    execution.statut = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    execution.sortie = processus.readAllStandardOutput();
    execution.erreurs = QString::fromUtf8(processus.readAllStandardError());
    return execution;
}

void TestBilanCsv::writesTheClassTableToStandardOutput()
{
    const TExecution execution = executer({"--csv", m_classe->dossier()});
    QCOMPARE(execution.statut, 0);
    QCOMPARE(execution.sortie, lire(QStringLiteral(CARTILO_CSV_ATTENDU)));
    // Unreadable files are named on standard error, each on its line.
    const QStringList lignes = execution.erreurs.split('\n', Qt::SkipEmptyParts);
    // Five unreadable files still go with status 0 and a complete table: they are warnings, kept
    // out of standard output so that they cannot mix with the CSV.
    QCOMPARE(lignes.size(), 5);
    QCOMPARE(lignes.first(), QStringLiteral("cartilo-bilan : fichier illisible ABIME.sco : "
                                            "fichier trop court (30 octets) : l'identité d'un "
                                            "élève en occupe 53"));
}

// Which runs a period keeps is tested with a given day; here, that the option reaches the
// program and that «tout» is the table as without it.
void TestBilanCsv::periodIsAnOptionOfTheCsv()
{
    const TExecution tout = executer({"--csv", "--periode", "tout", m_classe->dossier()});
    QCOMPARE(tout.statut, 0);
    QCOMPARE(tout.sortie, lire(QStringLiteral(CARTILO_CSV_ATTENDU)));
    const TExecution semaine = executer({"--periode", "semaine", "--csv", m_classe->dossier()});
    QCOMPARE(semaine.statut, 0);
    // Which runs fall within the week depends on the day the test is run, so just the heading line
    // is compared. Adding 1 to the position keeps the line feed in the compared prefix.
    QVERIFY(semaine.sortie.startsWith(tout.sortie.left(tout.sortie.indexOf('\n') + 1)));
}

void TestBilanCsv::readsTheFolderOfTheIniFileWithoutWritingIt()
{
    const QString ini = QDir(m_quorvel->path()).filePath("quorvel.ini");
    QFile fichier(ini);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // The folder is written with a trailing slash and CRLF line ends; the table must come out the
    // same as when the folder is given as an argument.
    const QByteArray contenu = "[Installation]\r\nScores=" + m_classe->dossier().toUtf8() + "/\r\n";
    fichier.write(contenu);
    fichier.close();
    const QDateTime avant = QFileInfo(ini).lastModified();
    // QDir::System adds entries such as broken links to the listing, so that a leftover of that
    // sort would be noticed too.
    const QStringList entrees =
        QDir(m_classe->dossier()).entryList(QDir::AllEntries | QDir::System);

    const TExecution execution = executer({"--csv"});
    QCOMPARE(execution.statut, 0);
    QCOMPARE(execution.sortie, lire(QStringLiteral(CARTILO_CSV_ATTENDU)));
    QCOMPARE(lire(ini), contenu);
    QCOMPARE(QFileInfo(ini).lastModified(), avant);
    QCOMPARE(QDir(m_classe->dossier()).entryList(QDir::AllEntries | QDir::System), entrees);

    // Without an ini file the Quorvel folder is read, and no ini file is made.
    QVERIFY(QFile::remove(ini));
    const TExecution sansIni = executer({"--csv"});
    QCOMPARE(sansIni.statut, 0);
    // The Quorvel folder is now empty, so the table is its heading alone: byte order mark, column
    // names and a single line feed.
    QVERIFY(sansIni.sortie.startsWith("\xEF\xBB\xBFNom;"));
    QCOMPARE(sansIni.sortie.count('\n'), 1);
    QVERIFY(!QFileInfo::exists(ini));
}

// A pupil may name a file as they like on a shared folder: the teacher's terminal shows its
// control characters as text.
void TestBilanCsv::fileNamesCannotForgeALineOrReachTheTerminal()
{
    const QString piege =
        QStringLiteral("PIRATE\ncartilo-bilan : fichier illisible FAUX.sco : forgé\x1b[2J.sco");
    m_classe->ajouter(piege, "x");
    const TExecution execution = executer({"--csv", m_classe->dossier()});
    QCOMPARE(execution.statut, 0);
    QVERIFY(!execution.erreurs.contains(QChar(0x1b)));
    const QStringList lignes = execution.erreurs.split('\n', Qt::SkipEmptyParts);
    // Five lines for the fixture's own files and one for the added file. A line feed printed as it
    // stands would split that name over two lines and give seven.
    QCOMPARE(lignes.size(), 6);
    QVERIFY2(lignes.contains(QStringLiteral("cartilo-bilan : fichier illisible PIRATE\\ncartilo-"
                                            "bilan : fichier illisible FAUX.sco : forgé\\x1b[2J"
                                            ".sco : ce nom n'est pas un code d'élève (1 à 8 "
                                            "lettres ou chiffres sans accent) : aucun logiciel "
                                            "ne lit ce fichier")),
             qPrintable(execution.erreurs));

    // The folder's own name, in the message that it cannot be read.
    const QString absent = m_classe->Chemin(QStringLiteral("absent\n\x1b[2J"));
    const TExecution dossierAbsent = executer({"--csv", absent});
    QCOMPARE(dossierAbsent.statut, 1);
    QCOMPARE(dossierAbsent.erreurs,
             QStringLiteral("cartilo-bilan : Le dossier « %1\\n\\x1b[2J » ne peut pas être lu : "
                            "il n'existe pas.\n")
                 .arg(m_classe->Chemin(QStringLiteral("absent"))));
}

void TestBilanCsv::missingFolderFailsWithAFrenchMessage()
{
    const QString absent = m_classe->Chemin("absent");
    const TExecution execution = executer({"--csv", absent});
    QCOMPARE(execution.statut, 1);
    QVERIFY(execution.sortie.isEmpty());
    QCOMPARE(execution.erreurs,
             QStringLiteral("cartilo-bilan : Le dossier « %1 » ne peut pas être lu : il n'existe "
                            "pas.\n")
                 .arg(absent));
}

void TestBilanCsv::folderWithoutReadPermissionFails()
{
    const QString ferme = m_classe->Chemin("ferme");
    QVERIFY(QDir().mkdir(ferme));
    // It may be entered, not listed.
    QVERIFY(QFile::setPermissions(ferme, QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ExeOther));
    QStringList avant;
    if (::geteuid() == 0) {
        // Root reads every folder: the check runs as an unprivileged user, as a teacher would.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            QSKIP("running as root without setpriv: a folder cannot be made unreadable");
        // The unprivileged user counts as «other» here: execute permission lets it pass through
        // the class folder without listing it.
        QVERIFY(QFile::setPermissions(m_classe->dossier(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther));
        // setpriv changes the user and group, drops the extra groups, then replaces itself with
        // the program, so the status read afterwards is the program's own.
        avant = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const TExecution execution = executer({"--csv", ferme}, avant);
    // Done before the comparisons, because a failing QCOMPARE leaves the function at once and the
    // folder would stay unreadable.
    QFile::setPermissions(ferme,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(execution.statut, 1);
    QVERIFY(execution.sortie.isEmpty());
    QCOMPARE(execution.erreurs,
             QStringLiteral("cartilo-bilan : Le dossier « %1 » ne peut pas être lu : la lecture "
                            "n'est pas autorisée.\n")
                 .arg(ferme));
}

void TestBilanCsv::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--csv", "--tableur"}
                                    << "cartilo-bilan : option inconnue « --tableur »\n"
                                       "Essayez « cartilo-bilan --aide ».\n";
    // Neither folder exists, yet the message is about their number: the arguments are judged
    // before a folder is opened.
    QTest::newRow("two folders") << QStringList{"--csv", "a", "b"}
                                 << "cartilo-bilan : un seul dossier à la fois (« a » et « b »)\n"
                                    "Essayez « cartilo-bilan --aide ».\n";
    QTest::newRow("unknown period")
        << QStringList{"--csv", "--periode", "hier"}
        << "cartilo-bilan : la période est « semaine », « mois », « rentree » ou « tout » "
           "(« hier »)\n"
           "Essayez « cartilo-bilan --aide ».\n";
    // Without --csv the run would be one of the window. As executer() removes the display
    // variables, the refusal has to come before a window is needed.
    QTest::newRow("period of the window") << QStringList{"--periode", "mois"}
                                          << "cartilo-bilan : --periode ne va qu'avec --csv, "
                                             "--fiches ou --parents\n"
                                             "Essayez « cartilo-bilan --aide ».\n";
}

void TestBilanCsv::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const TExecution execution = executer(arguments);
    QCOMPARE(execution.statut, 2);
    QVERIFY(execution.sortie.isEmpty());
    QCOMPARE(execution.erreurs, message);
}

void TestBilanCsv::helpIsFrench()
{
    const TExecution execution = executer({"--aide"});
    QCOMPARE(execution.statut, 0);
    QVERIFY(execution.sortie.startsWith("Usage : cartilo-bilan [DOSSIER]\n"));
    QVERIFY(execution.sortie.contains("--csv"));
    QVERIFY(execution.sortie.contains("--periode P"));
}

QTEST_GUILESS_MAIN(TestBilanCsv)
#include "tst_bilan_csv.moc"
