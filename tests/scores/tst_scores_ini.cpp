// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimiteTaille.h"
#include "SansPrivileges.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <scores/store/DossierScores.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierIni.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Section and key under which the scores folder is kept; the tests pass them to the ini class and
// write the same names literally in their file contents.
const QString installation = QStringLiteral("Installation");
const QString scores = QStringLiteral("Scores");
// Environment variables naming the account's folder and the system folder. init() points both into
// the temporary folder, so a lookup never reaches the files of the user running the tests.
const QByteArray variable = "QUORVEL_WINDIR";
const QByteArray variableSysteme = "QUORVEL_ETC";

// Paths in the tests are written with '/' and turned into the platform's form.
QString natif(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin);
}
} // namespace

// Tests the reading and writing of quorvel.ini and the lookup of the scores folder built on it.
// QtTest calls init() before and cleanup() after each test function and each data row, so a row
// never sees a file written by another. The tests write raw bytes with the ecrireIni helpers, call
// the code, then compare the whole file through lireIni(), which also catches changes outside the
// key concerned.
class TestScoresIni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the slot of the same name without the suffix: the
    // first fills the table, the second runs once per row.
    void readsKeysWithoutRegardToCase_data();
    void readsKeysWithoutRegardToCase();
    void missingReadsAsDefault_data();
    void missingReadsAsDefault();
    void valuesAreReadWhole();
    void writeReplacesOnlyItsKey();
    void writeAddsKeyAtTheEndOfItsSection();
    void writeAddsSectionAndCreatesFolder();
    void writeRefusesALineBreak();
    void failedWriteRaisesAndKeepsTheFile();
    void folderRefusingNewFilesWritesInPlace_data();
    void folderRefusingNewFilesWritesInPlace();
    void replacementKeepsOwnerAndMode();
    void lookupLeavesAnUnchangedIniUntouched_data();
    void lookupLeavesAnUnchangedIniUntouched();
    void writeKeepsTheFilesCodePage_data();
    void writeKeepsTheFilesCodePage();
    void iniThatIsNotARegularFileNeverHangs();
    void fullDiskKeepsTheOldFile();

    void lookupChain_data();
    void lookupChain();
    void lookupWithoutIniWritesTheFallback();
    void lookupKeepsTheFolderFoundWhenTheWriteFails();
    void changeWithTheCurrentFolderTouchesNothing();
    void changeDropsOneTrailingSeparator();
    void quorvelFolderDefaultsToTheUserDataFolder();

    void systemFileGivesTheFolder_data();
    void systemFileGivesTheFolder();
    void accountFollowsTheSystemFolderWhenItMoves();
    void accountKeysFallBackOnTheSystemFile_data();
    void accountKeysFallBackOnTheSystemFile();
    void systemFileLocation();
    void committedSystemFileSetsNothing();

private:
    // Same file as CheminFichierIni() as long as the variable holds what init() gave it. Tests
    // that write here and then call ChangerDossierScores or ChercherDossierScores, which take no
    // path, depend on that.
    QString cheminIni() const { return m_racine->filePath(QStringLiteral("quorvel.ini")); }
    // init() does not create the etc folder; ecrireIniSysteme() does it on demand. Tests that list
    // the temporary folder can therefore expect quorvel.ini alone.
    QString cheminIniSysteme() const
    {
        return m_racine->filePath(QStringLiteral("etc/quorvel.ini"));
    }
    void ecrireIniSysteme(const QByteArray& contenu) const;
    void ecrireIni(const QByteArray& contenu) const;
    QByteArray lireIni() const;

    // Replaced at each init(), which deletes the previous folder with its contents; the last one
    // goes with the test object.
    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestScoresIni::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    qputenv(variable, m_racine->path().toUtf8());
    qputenv(variableSysteme, m_racine->filePath(QStringLiteral("etc")).toUtf8());
}

void TestScoresIni::cleanup()
{
    // Called even after a failed test, so tests may change either variable without putting it
    // back.
    qunsetenv(variable);
    qunsetenv(variableSysteme);
}

void TestScoresIni::ecrireIniSysteme(const QByteArray& contenu) const
{
    // A QVERIFY that fails in a helper leaves only the helper: the failure is recorded, but the
    // calling test goes on to its next line.
    QVERIFY(QDir(m_racine->path()).mkpath(QStringLiteral("etc")));
    QFile fichier(cheminIniSysteme());
    // WriteOnly alone truncates, so a second call replaces the whole content.
    // accountFollowsTheSystemFolderWhenItMoves relies on this.
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(contenu), contenu.size());
}

void TestScoresIni::ecrireIni(const QByteArray& contenu) const
{
    QFile fichier(cheminIni());
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(contenu), contenu.size());
}

QByteArray TestScoresIni::lireIni() const
{
    QFile fichier(cheminIni());
    // A file that cannot be opened gives a null array, which QCOMPARE holds equal to an empty one.
    // A test that must tell a missing file from an empty one has to check its existence as well.
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

void TestScoresIni::readsKeysWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("as written") << "Installation"
                                << "Scores"
                                << "D:\\NOTES\\";
    QTest::newRow("other case") << "INSTALLATION"
                                << "scores"
                                << "D:\\NOTES\\";
    // Blanks are dropped around both the name and the value: "  Dossier  =  C:\ECOLE  " gives
    // C:\ECOLE.
    QTest::newRow("spaces around") << "installation"
                                   << "Dossier"
                                   << "C:\\ECOLE";
    // The header is written "[ Autre ]", so blanks inside the brackets must not count. The same
    // key also stands in the first section, with another value.
    QTest::newRow("other section") << "Autre"
                                   << "Scores"
                                   << "ailleurs";
    // A key that is present with nothing after its equals sign reads as empty, not as the default.
    QTest::newRow("empty value") << "Installation"
                                 << "Vide"
                                 << "";
    // Only the first equals sign separates: "Formule=a=b" gives the name Formule and the value
    // a=b.
    QTest::newRow("equals sign in value") << "Autre"
                                          << "Formule"
                                          << "a=b";
    // The file holds a backslash followed by the letter n, and it must come back as those two
    // characters: the values have no escape sequences.
    QTest::newRow("backslashes stay single") << "Autre"
                                             << "Chemin"
                                             << "\\\\serveur\\n";
}

void TestScoresIni::readsKeysWithoutRegardToCase()
{
    QFETCH(QString, section);
    QFETCH(QString, cle);
    QFETCH(QString, attendu);
    // The content opens with a UTF-8 byte order mark; unless it is skipped, the first header is
    // not recognised. The commented Scores line comes before the real one, so a reader that took
    // comments for keys would return "commentaire".
    ecrireIni("\xEF\xBB\xBF[installation]\r\n"
              "; Quorvel\r\n"
              ";Scores=commentaire\r\n"
              "SCORES=D:\\NOTES\\\r\n"
              "  Dossier  =  C:\\ECOLE  \r\n"
              "Vide=\r\n"
              "[ Autre ]\r\n"
              "scores=ailleurs\r\n"
              "Formule=a=b\r\n"
              "Chemin=\\\\serveur\\n\r\n");
    QCOMPARE(TFichierIni(cheminIni()).LireTexte(section, cle, QStringLiteral("défaut")), attendu);
}

void TestScoresIni::missingReadsAsDefault_data()
{
    QTest::addColumn<QByteArray>("contenu");
    // The null content tells the test to write no file at all.
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("no section") << QByteArray("[Autre]\nScores=x\n");
    QTest::newRow("no key") << QByteArray("[Installation]\nDossier=x\n");
    QTest::newRow("only a comment") << QByteArray("[Installation]\n;Scores=x\n");
    // The key stands above the header, so it belongs to no section and must not be found in the
    // one that follows.
    QTest::newRow("key before any section") << QByteArray("Scores=x\n[Installation]\n");
}

void TestScoresIni::missingReadsAsDefault()
{
    QFETCH(QByteArray, contenu);
    if (!contenu.isEmpty())
        ecrireIni(contenu);
    QCOMPARE(TFichierIni(cheminIni()).LireTexte(installation, scores, QStringLiteral("défaut")),
             QStringLiteral("défaut"));
}

void TestScoresIni::valuesAreReadWhole()
{
    // Long enough to show any fixed-size buffer of 256 characters. The value is read both as text
    // and as raw bytes, and neither may be cut.
    const QByteArray longue(300, 'a');
    ecrireIni("[Installation]\nScores=" + longue + "\n");
    QCOMPARE(TFichierIni(cheminIni()).LireTexte(installation, scores, QString()),
             QString(300, QLatin1Char('a')));
    QCOMPARE(TFichierIni(cheminIni()).LireOctets(installation, scores), longue);
}

void TestScoresIni::writeReplacesOnlyItsKey()
{
    // The section is found despite its case, and the spelling of header and key stays. Everything
    // up to the equals sign is kept and the value put right after it: "scores = C:\ANCIEN" becomes
    // "scores =E:\X\". The last line has no line ending and must not gain one.
    ecrireIni("; ini partagé par la famille Quorvel\r\n"
              "[Autre]\r\n"
              "Scores=ne pas toucher\r\n"
              "\r\n"
              "[INSTALLATION]\r\n"
              "Dossier=C:\\ECOLE\r\n"
              "scores = C:\\ANCIEN\r\n"
              "; note du professeur\r\n"
              "Langue=fr");
    TFichierIni(cheminIni()).EcrireTexte(installation, scores, QStringLiteral("E:\\X\\"));
    QCOMPARE(lireIni(), QByteArray("; ini partagé par la famille Quorvel\r\n"
                                   "[Autre]\r\n"
                                   "Scores=ne pas toucher\r\n"
                                   "\r\n"
                                   "[INSTALLATION]\r\n"
                                   "Dossier=C:\\ECOLE\r\n"
                                   "scores =E:\\X\\\r\n"
                                   "; note du professeur\r\n"
                                   "Langue=fr"));
}

void TestScoresIni::writeAddsKeyAtTheEndOfItsSection()
{
    // The new line goes after the last key of the section, before the blank line that sets off the
    // next one, and takes the file's own ending, here a bare line feed.
    ecrireIni("[Installation]\n"
              "Dossier=/ecole\n"
              "\n"
              "[Autre]\n"
              "Cle=1\n");
    TFichierIni(cheminIni()).EcrireTexte(installation, scores, QStringLiteral("/notes"));
    QCOMPARE(lireIni(), QByteArray("[Installation]\n"
                                   "Dossier=/ecole\n"
                                   "Scores=/notes\n"
                                   "\n"
                                   "[Autre]\n"
                                   "Cle=1\n"));
    QCOMPARE(TFichierIni(cheminIni()).LireTexte(installation, scores, QString()),
             QStringLiteral("/notes"));
}

void TestScoresIni::writeAddsSectionAndCreatesFolder()
{
    // Neither a nor b exists yet: the write has to create the whole chain of folders.
    const QString imbrique = m_racine->filePath(QStringLiteral("a/b/quorvel.ini"));
    TFichierIni(imbrique).EcrireTexte(installation, scores, QStringLiteral("/notes"));
    QFile cree(imbrique);
    QVERIFY(cree.open(QIODevice::ReadOnly));
    QCOMPARE(cree.readAll(), QByteArray("[Installation]\nScores=/notes\n"));

    // The last line has no ending. It must be closed first, or the new header would be glued to
    // "Cle=1"; a blank line then separates the two sections.
    ecrireIni("[Autre]\nCle=1");
    TFichierIni(cheminIni()).EcrireTexte(installation, scores, QStringLiteral("/notes"));
    QCOMPARE(lireIni(), QByteArray("[Autre]\nCle=1\n\n[Installation]\nScores=/notes\n"));
}

void TestScoresIni::writeRefusesALineBreak()
{
    ecrireIni("[Installation]\nScores=/notes\n");
    // Written as it stands, this value would end its line early and make "[Piege]" the header of a
    // new section. It has to be refused before the file is touched.
    QVERIFY_THROWS_EXCEPTION(
        ErreurFichier,
        TFichierIni(cheminIni()).EcrireTexte(installation, scores, QStringLiteral("/x\n[Piege]")));
    QCOMPARE(lireIni(), QByteArray("[Installation]\nScores=/notes\n"));
}

void TestScoresIni::failedWriteRaisesAndKeepsTheFile()
{
    // The ini path names a folder: the new file can never take its place.
    const QString dossierAuLieuDuFichier = m_racine->filePath(QStringLiteral("bloque.ini"));
    // The subfolder makes the folder non-empty, so it can be neither replaced by a file nor
    // removed as an empty folder; the last check shows that it survived.
    QVERIFY(QDir().mkpath(dossierAuLieuDuFichier + QStringLiteral("/dedans")));
    try {
        TFichierIni(dossierAuLieuDuFichier).EcrireTexte(installation, scores, QStringLiteral("/x"));
        QFAIL("no ErreurFichier raised");
    } catch (const ErreurFichier& erreur) {
        // The message must name the file in the platform's form, so that a user can tell which
        // path failed.
        QVERIFY2(erreur.Message().contains(natif(dossierAuLieuDuFichier)),
                 qPrintable(erreur.Message()));
    }
    QVERIFY(QFileInfo(dossierAuLieuDuFichier + QStringLiteral("/dedans")).isDir());
}

void TestScoresIni::folderRefusingNewFilesWritesInPlace_data()
{
    QTest::addColumn<int>("modeDossier");
    QTest::addColumn<bool>("autreProprietaire");
    QTest::addColumn<bool>("iniExiste");
    // Mode 0555 forbids creating any file in the folder, even to its owner, while an existing ini
    // stays writable through its own mode.
    QTest::newRow("read-only folder") << 0555 << false << true;
    // In a sticky folder anyone may create a file, but only the owner of the file or of the
    // folder, or root, may rename over or delete one. A new file can thus be written there and
    // still not take the ini's place.
    QTest::newRow("sticky folder of another user") << 01777 << true << true;
    QTest::newRow("read-only folder without ini") << 0555 << false << false;
}

void TestScoresIni::folderRefusingNewFilesWritesInPlace()
{
    QFETCH(int, modeDossier);
    QFETCH(bool, autreProprietaire);
    QFETCH(bool, iniExiste);
    // Only the sticky row needs a second user; the 0555 rows also run from an ordinary account.
    if (autreProprietaire && !SansPrivileges::estRoot())
        QSKIP("a file of another user needs root to be made");
    const QByteArray nom = QFile::encodeName(cheminIni());
    struct stat avant = {};
    if (iniExiste) {
        ecrireIni("; note\n[Installation]\nScores=/notes\n");
        // Set by chmod because the umask would take bits away at creation. Whoever runs the write
        // must be able to open the ini itself, the folder being the only obstacle.
        QVERIFY(::chmod(nom.constData(), 0666) == 0);
        QVERIFY(::stat(nom.constData(), &avant) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), mode_t(modeDossier)) == 0);
    // Root ignores permission bits, so a write made as root would succeed in any of these folders
    // and prove nothing.
    VERIFIER_SANS_PRIVILEGES(([&]() -> QString {
                                 QString dossierScores = QStringLiteral("/notes");
                                 try {
                                     // With an ini in place the change must succeed by writing
                                     // into it. Without one, a file would have to be created,
                                     // which the folder refuses, so ErreurFichier must come out
                                     // and name the ini.
                                     ChangerDossierScores(dossierScores, QStringLiteral("/autre"));
                                     EXIGER(iniExiste);
                                 } catch (const ErreurFichier& erreur) {
                                     EXIGER(!iniExiste);
                                     EXIGER(erreur.Message().contains(natif(cheminIni())));
                                 }
                                 return {};
                             }),
                             m_racine->path());
    // Writing is given back before the checks, as each of them may leave the function and the
    // temporary folder could then not be emptied.
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), 0700) == 0);
    if (!iniExiste) {
        QVERIFY(QDir(m_racine->path()).isEmpty());
        return;
    }
    QCOMPARE(lireIni(), QByteArray("; note\n[Installation]\nScores=/autre\n"));
    struct stat apres = {};
    QVERIFY(::stat(nom.constData(), &apres) == 0);
    // A file of the same name created by the writer would carry the writer's identity and default
    // mode. Unchanged values, in the sticky row above all, show that the original file was written
    // into.
    QCOMPARE(apres.st_uid, avant.st_uid);
    QCOMPARE(apres.st_mode, avant.st_mode);
    // Hidden entries are listed too, so that a temporary file whose name starts with a dot would
    // be seen.
    QCOMPARE(
        QDir(m_racine->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"quorvel.ini"});
}

void TestScoresIni::replacementKeepsOwnerAndMode()
{
    ecrireIni("[Installation]\nScores=/notes\n");
    const QByteArray nom = QFile::encodeName(cheminIni());
    struct stat avant = {};
    // Fills avant with the state that the ini must still have after the write.
    QVERIFY(SansPrivileges::DonnerModeEtProprietaire(nom, avant));
    QString dossierScores = QStringLiteral("/notes");
    ChangerDossierScores(dossierScores, QStringLiteral("/autre"));
    QCOMPARE(lireIni(), QByteArray("[Installation]\nScores=/autre\n"));
    struct stat apres = {};
    QVERIFY(::stat(nom.constData(), &apres) == 0);
    // A new file put in place of the old one starts with the owner, group and mode of whoever
    // creates it, so the write has to carry all three over.
    QCOMPARE(apres.st_uid, avant.st_uid);
    QCOMPARE(apres.st_gid, avant.st_gid);
    QCOMPARE(apres.st_mode, avant.st_mode);
}

void TestScoresIni::lookupLeavesAnUnchangedIniUntouched_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("dossierAttendu");
    // The bytes C9 and 80 are É and € in Windows-1252 and do not form valid UTF-8 here, which is
    // how the two encodings can be told apart. The literal is split because the C of COLE would
    // otherwise be read as part of the hexadecimal escape.
    QTest::newRow("Windows-1252 value") << QByteArray("[Installation]\r\nScores=C:\\\xC9"
                                                      "COLE \x80\r\n")
                                        << QStringLiteral("C:\\ÉCOLE €");
    QTest::newRow("UTF-8 value") << QByteArray("[Installation]\nScores=/écoles/CM2\n")
                                 << QStringLiteral("/écoles/CM2");
    QTest::newRow("300 characters") << "[Installation]\nScores=/" + QByteArray(299, 'a') + "\n"
                                    << "/" + QString(299, QLatin1Char('a'));
    // The separator is dropped only from the folder returned; the file keeps its own spelling,
    // since tidying it would count as a write.
    QTest::newRow("trailing separator")
        << QByteArray("[Installation]\nScores=/notes/\n") << QStringLiteral("/notes");
    QTest::newRow("blanks around")
        << QByteArray("[installation]\nscores =  /notes  \n") << QStringLiteral("/notes");
}

void TestScoresIni::lookupLeavesAnUnchangedIniUntouched()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, dossierAttendu);
    ecrireIni(contenu);
    const QByteArray nom = QFile::encodeName(cheminIni());
    // An old date, so that any write would show.
    const timespec temps[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, nom.constData(), temps, 0) == 0);
    struct stat avant = {};
    QVERIFY(::stat(nom.constData(), &avant) == 0);

    QString dossierScores;
    ChercherDossierScores(dossierScores);
    QCOMPARE(dossierScores, dossierAttendu);
    QCOMPARE(lireIni(), contenu);
    struct stat apres = {};
    QVERIFY(::stat(nom.constData(), &apres) == 0);
    // The two checks complete each other: a new inode betrays a file replaced by another, a new
    // modification time one rewritten in place, even with identical bytes.
    QCOMPARE(apres.st_ino, avant.st_ino);
    QCOMPARE(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
    QCOMPARE(LireDossierScores(), dossierAttendu);
}

void TestScoresIni::writeKeepsTheFilesCodePage_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("apres");
    // The new value is encoded as the rest of the file: NOTÉ € becomes NOT, C9, space, 80 in the
    // Windows-1252 file, and UTF-8 sequences in the other. Mixing the two would leave a file that
    // no single encoding reads correctly.
    QTest::newRow("Windows-1252 file")
        << QByteArray("; r\xE9glages\r\n[Installation]\r\nScores=C:\\\xC9"
                      "COLE\r\n")
        << QByteArray("; r\xE9glages\r\n[Installation]\r\nScores=D:\\NOT\xC9 \x80\r\n");
    QTest::newRow("UTF-8 file")
        << QByteArray("; réglages\r\n[Installation]\r\nScores=C:\\ÉCOLE\r\n")
        << QByteArray("; réglages\r\n[Installation]\r\nScores=D:\\NOTÉ €\r\n");
}

void TestScoresIni::writeKeepsTheFilesCodePage()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, apres);
    ecrireIni(avant);
    // Must differ from the new folder, because a change to the current folder writes nothing.
    QString dossierScores = QStringLiteral("C:\\ÉCOLE");
    ChangerDossierScores(dossierScores, QStringLiteral("D:\\NOTÉ €"));
    QCOMPARE(lireIni(), apres);
}

void TestScoresIni::iniThatIsNotARegularFileNeverHangs()
{
    // Opening a named pipe normally blocks until another process opens its other end, and nobody
    // does here. Reading must give the default and writing must raise an error, both without
    // waiting.
    QVERIFY(::mkfifo(QFile::encodeName(cheminIni()).constData(), 0666) == 0);
    QCOMPARE(TFichierIni(cheminIni()).LireTexte(installation, scores, QStringLiteral("défaut")),
             QStringLiteral("défaut"));
    QString dossierScores = QStringLiteral("/notes");
    QVERIFY_THROWS_EXCEPTION(ErreurFichier,
                             ChangerDossierScores(dossierScores, QStringLiteral("/autre")));
    // The pipe is still there and was not replaced by an ordinary file.
    QVERIFY(QFileInfo(cheminIni()).exists() && !QFileInfo(cheminIni()).isFile());
}

void TestScoresIni::fullDiskKeepsTheOldFile()
{
    const QByteArray avant = "; note\n[Installation]\nScores=/notes\n";
    ecrireIni(avant);
    {
        // The limit equals the present size, 36 bytes. The new value has 21 characters against 6,
        // so the new content needs 51 bytes and cannot be written whole. The inner block ends the
        // limit before the checks.
        const TLimiteTaille limite(avant.size());
        QVERIFY_THROWS_EXCEPTION(
            ErreurFichier,
            TFichierIni(cheminIni())
                .EcrireTexte(installation, scores, QStringLiteral("/un/dossier/plus/long")));
    }
    QCOMPARE(lireIni(), avant);
    // The unfinished new file must be gone as well.
    QCOMPARE(QDir(m_racine->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"quorvel.ini"});
}

void TestScoresIni::lookupChain_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("dossierAttendu");
    QTest::addColumn<QByteArray>("iniAttendu");
    // Without Scores, the folder is Dossier followed by /EXER6, and the lookup stores the result
    // as Scores in the same section.
    QTest::newRow("installation folder")
        << QByteArray("[Installation]\nDossier=/ecole\n") << "/ecole/EXER6"
        << QByteArray("[Installation]\nDossier=/ecole\nScores=/ecole/EXER6\n");
    // EXER6 is joined without looking at the end of Dossier: "/ecole/" gives "/ecole//EXER6", both
    // as the result and in the file.
    QTest::newRow("installation folder with separator")
        << QByteArray("[Installation]\nDossier=/ecole/\n") << "/ecole//EXER6"
        << QByteArray("[Installation]\nDossier=/ecole/\nScores=/ecole//EXER6\n");
    QTest::newRow("scores with separator")
        << QByteArray("[Installation]\nScores=/notes/\n") << "/notes"
        << QByteArray("[Installation]\nScores=/notes/\n");
    // Exactly one trailing separator is dropped: "/notes//" gives "/notes/", and the file keeps
    // both.
    QTest::newRow("scores with two separators")
        << QByteArray("[Installation]\nScores=/notes//\n") << "/notes/"
        << QByteArray("[Installation]\nScores=/notes//\n");
    QTest::newRow("scores wins over installation")
        << QByteArray("[Installation]\nDossier=/ecole\nScores=/notes\n") << "/notes"
        << QByteArray("[Installation]\nDossier=/ecole\nScores=/notes\n");
    // The derived folder is written back in the file's encoding, so É is again the single byte C9
    // in the new line.
    QTest::newRow("installation folder in Windows-1252")
        << QByteArray("[Installation]\nDossier=C:\\\xC9"
                      "COLE\n")
        << "C:\\ÉCOLE/EXER6"
        << QByteArray("[Installation]\nDossier=C:\\\xC9"
                      "COLE\nScores=C:\\\xC9"
                      "COLE/EXER6\n");
    // An empty Scores counts as not set, but its line is reused: the value is filled in there and
    // no second key is added.
    QTest::newRow("empty scores falls back to installation")
        << QByteArray("[Installation]\nScores=\nDossier=/ecole\n") << "/ecole/EXER6"
        << QByteArray("[Installation]\nScores=/ecole/EXER6\nDossier=/ecole\n");
}

void TestScoresIni::lookupChain()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, dossierAttendu);
    QFETCH(QByteArray, iniAttendu);
    ecrireIni(contenu);
    // The read-only lookup finds the same folder and leaves the file alone.
    QCOMPARE(LireDossierScores(), dossierAttendu);
    QCOMPARE(lireIni(), contenu);
    QString dossierScores;
    // Has to come after the read-only lookup, because this one may write the folder it finds and
    // so change what a later lookup starts from.
    ChercherDossierScores(dossierScores);
    QCOMPARE(dossierScores, dossierAttendu);
    QCOMPARE(lireIni(), iniAttendu);
}

void TestScoresIni::lookupWithoutIniWritesTheFallback()
{
    const QString quorvel = m_racine->filePath(QStringLiteral("nouveau"));
    // The trailing separator must not reach the result: the folder comes back, and is later
    // written, without it.
    qputenv(variable, (quorvel + QLatin1Char('/')).toUtf8());
    QCOMPARE(LireDossierScores(), natif(quorvel));
    // The read-only lookup only names the fallback; the folder and its ini appear with
    // ChercherDossierScores below.
    QVERIFY(!QFileInfo::exists(quorvel));
    QString dossierScores;
    ChercherDossierScores(dossierScores);
    QCOMPARE(dossierScores, natif(quorvel));
    QFile ini(QDir(quorvel).filePath(QStringLiteral("quorvel.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), "[Installation]\nScores=" + natif(quorvel).toUtf8() + "\n");
}

void TestScoresIni::lookupKeepsTheFolderFoundWhenTheWriteFails()
{
    // A folder in the ini's place gives no value to read, so the lookup falls back on the
    // account's folder, and it also makes the write of that fallback fail.
    QVERIFY(QDir(m_racine->path()).mkdir(QStringLiteral("quorvel.ini")));
    QString dossierScores;
    QVERIFY_THROWS_EXCEPTION(ErreurFichier, ChercherDossierScores(dossierScores));
    // The result must be assigned before the write is tried, so that a caller catching the error
    // still has a folder to work with.
    QCOMPARE(dossierScores, natif(m_racine->path()));
}

void TestScoresIni::changeWithTheCurrentFolderTouchesNothing()
{
    QString dossierScores = QStringLiteral("/notes");
    ChangerDossierScores(dossierScores, QStringLiteral("/notes"));
    QVERIFY(!QFile::exists(cheminIni()));
    // A null current folder and a null new one count as equal too, so no ini is created to hold an
    // empty value.
    QString vide;
    ChangerDossierScores(vide, QString());
    QVERIFY(!QFile::exists(cheminIni()));
}

void TestScoresIni::changeDropsOneTrailingSeparator()
{
    ecrireIni("[Installation]\r\nScores=/notes\r\nDossier=/ecole\r\n");
    QString dossierScores = natif(QStringLiteral("/notes"));
    // One separator of the two goes: "/x//" is stored as "/x/", both in the caller's variable and
    // in the file. The other lines and their endings stay as they were.
    ChangerDossierScores(dossierScores, natif(QStringLiteral("/x//")));
    QCOMPARE(dossierScores, natif(QStringLiteral("/x/")));
    QCOMPARE(lireIni(), "[Installation]\r\nScores=" + natif(QStringLiteral("/x/")).toUtf8() +
                            "\r\nDossier=/ecole\r\n");
}

void TestScoresIni::quorvelFolderDefaultsToTheUserDataFolder()
{
    qunsetenv(variable);
    // Test mode moves the standard locations away from the user's real ones. The expected path is
    // computed after the switch, so both sides use the same base.
    QStandardPaths::setTestModeEnabled(true);
    const QString attendu =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvel";
    QCOMPARE(DossierQuorvel(), natif(attendu));
    QCOMPARE(CheminFichierIni(), natif(attendu + QStringLiteral("/quorvel.ini")));
    QStandardPaths::setTestModeEnabled(false);
    // A variable that is set but empty must behave like one that is not set.
    qputenv(variable, QByteArray());
    QCOMPARE(
        DossierQuorvel(),
        natif(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvel"));
}

void TestScoresIni::systemFileGivesTheFolder_data()
{
    QTest::addColumn<QByteArray>("compte");
    QTest::addColumn<QByteArray>("systeme");
    QTest::addColumn<QString>("dossierAttendu");
    QTest::addColumn<int>("source");
    // What the account's file holds after the lookup; a null array: no file at all.
    QTest::addColumn<QByteArray>("compteApres");
    // Kept as int so that the column needs no metatype for the enumeration.
    const auto compte = int(TSourceDossier::Compte);
    const auto systeme = int(TSourceDossier::Systeme);
    // A folder found in the system file is returned but not copied: the account still has no file
    // after the lookup.
    QTest::newRow("system scores, no account file")
        << QByteArray() << QByteArray("[Installation]\nScores=/srv/scores/\n") << "/srv/scores"
        << systeme << QByteArray();
    QTest::newRow("system installation folder")
        << QByteArray() << QByteArray("[installation]\nDossier=/srv/quorvel\n")
        << "/srv/quorvel/EXER6" << systeme << QByteArray();
    QTest::newRow("account scores wins")
        << QByteArray("[Installation]\nScores=/notes\n")
        << QByteArray("[Installation]\nScores=/srv/scores\n") << "/notes" << compte
        << QByteArray("[Installation]\nScores=/notes\n");
    // The account's file is tried in full before the system's: its Dossier beats a Scores key of
    // the system file, although Scores comes first within a single file.
    QTest::newRow("account installation folder wins over system scores")
        << QByteArray("[Installation]\nDossier=/ecole\n")
        << QByteArray("[Installation]\nScores=/srv/scores\n") << "/ecole/EXER6" << compte
        << QByteArray("[Installation]\nDossier=/ecole\nScores=/ecole/EXER6\n");
    QTest::newRow("empty account scores takes the system's")
        << QByteArray("; mine\n[Installation]\nScores=\n")
        << QByteArray("[Installation]\nScores=/srv/scores\n") << "/srv/scores" << systeme
        << QByteArray("; mine\n[Installation]\nScores=\n");
    QTest::newRow("other account keys stay")
        << QByteArray("[Cartilo]\nCoach=1\n") << QByteArray("[Installation]\nScores=/srv/scores\n")
        << "/srv/scores" << systeme << QByteArray("[Cartilo]\nCoach=1\n");
}

void TestScoresIni::systemFileGivesTheFolder()
{
    QFETCH(QByteArray, compte);
    QFETCH(QByteArray, systeme);
    QFETCH(QString, dossierAttendu);
    QFETCH(int, source);
    QFETCH(QByteArray, compteApres);
    // Tests for null and not for empty, since only a null array stands for "no file".
    if (!compte.isNull())
        ecrireIni(compte);
    ecrireIniSysteme(systeme);
    const TDossierTrouve trouve = TrouverDossierScores();
    QCOMPARE(trouve.dossier, dossierAttendu);
    QCOMPARE(int(trouve.source), source);
    // The result also names the file that supplied the folder, in the platform's form.
    QCOMPARE(trouve.fichier,
             natif(source == int(TSourceDossier::Systeme) ? cheminIniSysteme() : cheminIni()));
    QCOMPARE(LireDossierScores(), dossierAttendu);
    QString dossierScores;
    ChercherDossierScores(dossierScores);
    QCOMPARE(dossierScores, dossierAttendu);
    // Needed beside the content check, which cannot tell a missing file from an empty one.
    QCOMPARE(QFile::exists(cheminIni()), !compteApres.isNull());
    QCOMPARE(lireIni(), compteApres);
    QCOMPARE(QFile(cheminIniSysteme()).size(), systeme.size());
}

void TestScoresIni::accountFollowsTheSystemFolderWhenItMoves()
{
    ecrireIniSysteme("[Installation]\nScores=/srv/ancien\n");
    QString premier;
    ChercherDossierScores(premier);
    QCOMPARE(premier, QStringLiteral("/srv/ancien"));
    ecrireIniSysteme("[Installation]\nScores=/srv/nouveau\n");
    QString second;
    // Had the first lookup stored /srv/ancien in the account's file, that value would win here and
    // the move would go unnoticed.
    ChercherDossierScores(second);
    QCOMPARE(second, QStringLiteral("/srv/nouveau"));
    // Without any folder named, the account's own folder is kept in its file, as always.
    ecrireIniSysteme("[Cartilo]\nCoach=1\n");
    QString troisieme;
    ChercherDossierScores(troisieme);
    QCOMPARE(troisieme, natif(m_racine->path()));
    QCOMPARE(lireIni(), "[Installation]\nScores=" + natif(m_racine->path()).toUtf8() + "\n");
}

void TestScoresIni::accountKeysFallBackOnTheSystemFile_data()
{
    QTest::addColumn<QByteArray>("compte");
    QTest::addColumn<QByteArray>("systeme");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<bool>("desDefauts");
    // What the account's file alone gives.
    QTest::addColumn<QString>("seul");
    QTest::newRow("only the system file")
        << QByteArray() << QByteArray("[Cartilo]\nCoach=1\n") << "1" << true << "défaut";
    QTest::newRow("account value wins")
        << QByteArray("[cartilo]\ncoach=0\n") << QByteArray("[Cartilo]\nCoach=1\n") << "0" << false
        << "0";
    // An empty value gives way to the system's. Read alone, the account's file returns the empty
    // text and not the default, since the key is there.
    QTest::newRow("empty account value is not set")
        << QByteArray("[Cartilo]\nCoach=\n") << QByteArray("[Cartilo]\nCoach=1\n") << "1" << true
        << "";
    QTest::newRow("commented system key")
        << QByteArray() << QByteArray("[Cartilo]\n;Coach=1\n") << "défaut" << false << "défaut";
    // The null content still creates a system file, an empty one, because ecrireIniSysteme() is
    // called for each row.
    QTest::newRow("neither") << QByteArray("[Autre]\nCoach=1\n") << QByteArray() << "défaut"
                             << false << "défaut";
}

void TestScoresIni::accountKeysFallBackOnTheSystemFile()
{
    QFETCH(QByteArray, compte);
    QFETCH(QByteArray, systeme);
    QFETCH(QString, attendu);
    QFETCH(bool, desDefauts);
    QFETCH(QString, seul);
    if (!compte.isNull())
        ecrireIni(compte);
    ecrireIniSysteme(systeme);
    const TFichierIni ini(CheminFichierIni());
    // Given the account's path alone, the constructor attaches the system file as the source of
    // defaults by itself.
    QCOMPARE(ini.CheminDefauts(), natif(cheminIniSysteme()));
    QCOMPARE(ini.LireTexte("Cartilo", "Coach", QStringLiteral("défaut")), attendu);
    const auto valeur = ini.Chercher("Cartilo", "Coach");
    // A key found in neither file gives no value at all, which counts here as not coming from the
    // defaults.
    QCOMPARE(valeur && valeur->desDefauts, desDefauts);
    // Any other file is read alone, and the file alone on request.
    QVERIFY(TFichierIni(cheminIniSysteme()).CheminDefauts().isEmpty());
    // The null second argument turns the defaults off, even for the account's path.
    QCOMPARE(TFichierIni(CheminFichierIni(), QString())
                 .LireTexte("Cartilo", "Coach", QStringLiteral("défaut")),
             seul);
}

void TestScoresIni::systemFileLocation()
{
    qunsetenv(variableSysteme);
    QCOMPARE(CheminFichierIniSysteme(), natif(QStringLiteral("/etc/quorvel/quorvel.ini")));
    // An empty variable again counts as not set and leaves the fixed folder in force.
    qputenv(variableSysteme, QByteArray());
    QCOMPARE(DossierSystemeQuorvel(), natif(QStringLiteral("/etc/quorvel")));
    qputenv(variableSysteme, "/ailleurs/conf");
    QCOMPARE(CheminFichierIniSysteme(), natif(QStringLiteral("/ailleurs/conf/quorvel.ini")));
}

void TestScoresIni::committedSystemFileSetsNothing()
{
    // QStringLiteral needs a string literal, so the macro must expand to a quoted path.
    QFile modele(QStringLiteral(CARTILO_MODELE_INI));
    QVERIFY(modele.open(QIODevice::ReadOnly));
    const QByteArray contenu = modele.readAll();
    ecrireIniSysteme(contenu);
    for (const auto& [section, cle] :
         {std::pair{"Installation", "Scores"}, std::pair{"Installation", "Dossier"},
          std::pair{"Cartilo", "Coach"}, std::pair{"Cartilo", "Niveau"},
          std::pair{"Cartilo", "Mode"}}) {
        // Requires each key to be in the model, commented out, with no blank after the semicolon
        // or before the equals sign. Without this check, a key absent from the model would pass
        // the next one for the wrong reason.
        QVERIFY2(contenu.contains(QByteArray(";") + cle + '='), cle);
        QVERIFY2(!TFichierIni(CheminFichierIni()).Chercher(section, cle), cle);
    }
    // With no account file and only commented system keys, the lookup has to reach its last
    // resort.
    QCOMPARE(TrouverDossierScores().source, TSourceDossier::Defaut);
}

// Starts the tests on a QCoreApplication, so they need no display. The moc file is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestScoresIni)
#include "tst_scores_ini.moc"
