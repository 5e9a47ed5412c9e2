// SPDX-License-Identifier: GPL-3.0-or-later
// The class settings file of a scores folder: what its content says, what is ignored on disk,
// the precedence of the account's file, the class file and the system's file, the write (whole,
// under its lock, with its folder's mode) and what cartilo --verifier says of it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <atomic>
#include <memory>
#include <scores/store/ErreurFichier.h>
#include <scores/store/ReglagesCartilo.h>
#include <scores/store/ReglagesClasse.h>
#include <scores/store/VerificationInstallation.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// An option in a table: -1 for unset.
constexpr int NonRegle = -1;

// Folds the three states into one table column: false gives 0, true gives 1, and an empty optional
// gives -1. A row can thus tell a key set to "no" from a key that was not set.
int enEntier(const std::optional<bool>& valeur)
{
    return valeur ? int(*valeur) : NonRegle;
}

// The levels the parser accepts run from 1 to 4, so the -1 given for an unset option cannot be
// taken for a real level.
int enEntier(const std::optional<int>& valeur)
{
    return valeur.value_or(NonRegle);
}

// Keeps the permission bits and the setuid, setgid and sticky bits, and drops the file type, so
// that the result compares directly with an octal mode. A failed stat gives 0, which matches none
// of the modes expected below.
mode_t modeDe(const QString& chemin)
{
    struct stat etat = {};
    return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : 0;
}

// A file that cannot be opened and an empty one both give an empty array. Tests that need to tell
// them apart must check existence another way.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Puts raw bytes in place without the library's lock or checks, so a test can set up damaged or
// foreign content. The QFile closes, and so flushes, when the function returns; the code under
// test then sees the whole content.
bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           fichier.write(contenu) == contenu.size();
}
} // namespace

// QtTest runs init() and cleanup() around each test function and again around each data row, so no
// row sees the files, modes or environment left by the one before. Each *_data() slot fills the
// table for the slot of the same name.
class TestReglagesClasse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void analyse_data();
    void analyse();
    void surLeDisque_data();
    void surLeDisque();
    void fichierDUnAutreCompteDansUnDepot();
    void precedence_data();
    void precedence();
    void dossierNommeParQuorvelIni();
    void ecritureNeuve_data();
    void ecritureNeuve();
    void ecritureGardeLesAutresLignes();
    void ecritureSurUnFichierPresent_data();
    void ecritureSurUnFichierPresent();
    void ecritureAttendLeVerrou();
    void ecritureSansDossier_data();
    void ecritureSansDossier();
    void lecteurNeVoitJamaisDeFichierDechire();
    void verificateurDitLaSource_data();
    void verificateurDitLaSource();

private:
    QString chemin(const QString& nom) const { return m_racine->filePath(nom); }
    QString dossier() const { return chemin(QStringLiteral("scores")); }
    // The path comes from the library itself, so the tests write and read exactly where the code
    // under test looks. Tests with a fetched column also called classe must write this->classe()
    // to reach this method.
    QString classe() const { return CheminReglagesClasse(dossier()); }

    // Held by pointer so that each row gets a new folder; destroying the object deletes the tree
    // and whatever the test left in it.
    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestReglagesClasse::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    // compte stands for the account's settings folder, etc for the system's, and scores is the
    // folder whose class file is tested. No settings file exists yet, so a test starts from
    // "absent" everywhere.
    for (const char* nom : {"compte", "etc", "scores"})
        QVERIFY(QDir(m_racine->path()).mkdir(QString::fromLatin1(nom)));
    // Both variables must be set before any call that reads settings. They direct the lookup of
    // the account's and the system's quorvel.ini into the temporary tree, which keeps the results
    // independent of the machine running the tests.
    qputenv("QUORVEL_WINDIR", chemin(QStringLiteral("compte")).toUtf8());
    qputenv("QUORVEL_ETC", chemin(QStringLiteral("etc")).toUtf8());
}

// QtTest calls this after a failed or skipped row as well, so the variables never go on pointing
// at a deleted folder.
void TestReglagesClasse::cleanup()
{
    qunsetenv("QUORVEL_WINDIR");
    qunsetenv("QUORVEL_ETC");
    m_racine.reset();
}

void TestReglagesClasse::analyse_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<int>("coaching");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("lecture");
    QTest::addColumn<QString>("raison");
    const QString rien;
    QTest::newRow("complet") << QByteArray("[Cartilo]\r\nCoach=1\r\nNiveau=2\r\nMode=lire\r\n")
                             << true << 1 << 2 << 1 << rien;
    QTest::newRow("casse, espaces, fins de ligne Unix")
        << QByteArray("; commentaire\n[cartilo]\n coach = 0 \nNIVEAU= 3\nmode=MARQUER\n") << true
        << 0 << 3 << 0 << rien;
    // The three bytes of the mark come before the bracket; unless they are skipped, the first line
    // would not be recognised as the section header.
    QTest::newRow("marque d'ordre UTF-8") << QByteArray("\xEF\xBB\xBF[Cartilo]\nCoach=1\n") << true
                                          << 1 << NonRegle << NonRegle << rien;
    QTest::newRow("section seule")
        << QByteArray("[Cartilo]\r\n") << true << NonRegle << NonRegle << NonRegle << rien;
    QTest::newRow("clés vides") << QByteArray("[Cartilo]\nCoach=\nNiveau=\nMode=\n") << true
                                << NonRegle << NonRegle << NonRegle << rien;
    // Niveau=9 would make the whole file ignored if it stood under [Cartilo]. Here the file is
    // still read and the level stays unset, so keys are only judged inside their own section.
    QTest::newRow("clés d'une autre section")
        << QByteArray("[Cartilo]\nCoach=1\n[Autre]\nNiveau=9\n") << true << 1 << NonRegle
        << NonRegle << rien;
    QTest::newRow("vide") << QByteArray() << false << NonRegle << NonRegle << NonRegle
                          << QStringLiteral("pas de section [Cartilo]");
    QTest::newRow("étranger") << QByteArray("[Installation]\nScores=/srv\nCoach=1\n") << false
                              << NonRegle << NonRegle << NonRegle
                              << QStringLiteral("ce n'est pas un fichier de réglages de Cartilo");
    // The length has to be given, because the constructor would otherwise stop at the first null
    // byte and leave a valid file. 22 is 10 bytes for the section line, 8 for the Coach line, the
    // 3 nulls written out and the literal's own terminator.
    QTest::newRow("binaire") << QByteArray("[Cartilo]\nCoach=1\n\0\0\0", 22) << false << NonRegle
                             << NonRegle << NonRegle << QStringLiteral("octets nuls");
    QTest::newRow("coach inconnu")
        << QByteArray("[Cartilo]\nCoach=oui\n") << false << NonRegle << NonRegle << NonRegle
        << QStringLiteral("la valeur « oui » de Coach n'est pas 0 ou 1");
    QTest::newRow("niveau 0") << QByteArray("[Cartilo]\nNiveau=0\n") << false << NonRegle
                              << NonRegle << NonRegle << QStringLiteral("un niveau de 1 à 4");
    QTest::newRow("niveau 5") << QByteArray("[Cartilo]\nNiveau=5\n") << false << NonRegle
                              << NonRegle << NonRegle << QStringLiteral("un niveau de 1 à 4");
    // As a number 04 would be 4 and within range, but it is refused: the written form of the value
    // counts, not just what it converts to.
    QTest::newRow("niveau 04") << QByteArray("[Cartilo]\nNiveau=04\n") << false << NonRegle
                               << NonRegle << NonRegle << QStringLiteral("un niveau de 1 à 4");
    QTest::newRow("mode inconnu") << QByteArray("[Cartilo]\nMode=écrire\n") << false << NonRegle
                                  << NonRegle << NonRegle << QStringLiteral("de Mode");
    // The reason must show the escape character as the four visible characters \x1b and cut the
    // run of 100 x with an ellipsis. Printed raw, the sequence would change the colour of the
    // terminal showing the message.
    QTest::newRow("valeur longue et échappée")
        << QByteArray("[Cartilo]\nMode=\x1b[31m") + QByteArray(100, 'x') + "\n"
        << false << NonRegle << NonRegle << NonRegle
        << QStringLiteral("« \\x1b[31mxxxxxxxxxxxxxxxxxxx… »");
}

// Every key is checked: one bad value and the file says nothing at all.
void TestReglagesClasse::analyse()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, lu);
    QFETCH(int, coaching);
    QFETCH(int, niveau);
    QFETCH(int, lecture);
    QFETCH(QString, raison);
    // Works on bytes alone, with no file involved. The values are compared for ignored files too:
    // the "binaire" row contains a correct Coach=1 and must still come out with all three options
    // unset.
    const TLectureReglagesClasse lecture_ = AnalyserReglagesClasse(contenu);
    QCOMPARE(lecture_.etat, lu ? TEtatReglagesClasse::Lu : TEtatReglagesClasse::Ignore);
    QCOMPARE(enEntier(lecture_.valeurs.coaching), coaching);
    QCOMPARE(enEntier(lecture_.valeurs.niveau), niveau);
    QCOMPARE(enEntier(lecture_.valeurs.lecture), lecture);
    // An empty expected reason needs its own branch, since contains() with an empty string is true
    // for any text and would check nothing.
    if (!raison.isEmpty())
        QVERIFY2(lecture_.raison.contains(raison), qPrintable(lecture_.raison));
    else
        QVERIFY(lecture_.raison.isEmpty());
}

void TestReglagesClasse::surLeDisque_data()
{
    QTest::addColumn<QString>("genre");
    // The state travels as an int, so the enum need not be declared to Qt's metatype system to be
    // used as a column.
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("raison");
    QTest::newRow("absent") << "absent" << int(TEtatReglagesClasse::Absent) << QString();
    QTest::newRow("fichier") << "fichier" << int(TEtatReglagesClasse::Lu) << QString();
    QTest::newRow("lien") << "lien" << int(TEtatReglagesClasse::Ignore)
                          << "ce n'est pas un fichier ordinaire";
    QTest::newRow("dossier") << "dossier" << int(TEtatReglagesClasse::Ignore)
                             << "ce n'est pas un fichier ordinaire";
    QTest::newRow("FIFO sans écrivain")
        << "fifo" << int(TEtatReglagesClasse::Ignore) << "ce n'est pas un fichier ordinaire";
    QTest::newRow("énorme") << "enorme" << int(TEtatReglagesClasse::Ignore)
                            << "il est trop grand pour un fichier de réglages (1048576 octets";
    QTest::newRow("illisible") << "illisible" << int(TEtatReglagesClasse::Ignore)
                               << "il ne peut pas être lu";
}

// Whatever has the name, Cartilo's start goes on: never through a link, never waiting on a FIFO,
// never reading more than a settings file.
void TestReglagesClasse::surLeDisque()
{
    QFETCH(QString, genre);
    QFETCH(int, etat);
    QFETCH(QString, raison);
    const QByteArray valide = "[Cartilo]\r\nCoach=1\r\n";
    const QByteArray nom = QFile::encodeName(classe());
    // The "illisible" row starts as the same valid file and loses its permissions further down.
    // "absent" matches no branch, so nothing is created for it.
    if (genre == QLatin1String("fichier") || genre == QLatin1String("illisible")) {
        QVERIFY(ecrire(classe(), valide));
    } else if (genre == QLatin1String("lien")) {
        // The link leads to a valid file on purpose: a reader that followed it would report Lu
        // with coaching on, and the row would fail.
        QVERIFY(ecrire(chemin(QStringLiteral("ailleurs.ini")), valide));
        QVERIFY(QFile::link(chemin(QStringLiteral("ailleurs.ini")), classe()));
    } else if (genre == QLatin1String("dossier")) {
        QVERIFY(QDir().mkdir(classe()));
    } else if (genre == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so
        // a reader that opened it that way would hang the test instead of failing it.
        QCOMPARE(::mkfifo(nom.constData(), 0644), 0);
    } else if (genre == QLatin1String("enorme")) {
        // Pads the 20 valid bytes with 1048556 semicolons to reach exactly 1048576. The padding is
        // one long comment line, so size is the only ground for refusing the file, and the reason
        // can quote the exact figure.
        QVERIFY(ecrire(classe(), valide + QByteArray(qsizetype(1024) * 1024 - valide.size(), ';')));
    }
    if (genre == QLatin1String("illisible")) {
        // Permission bits do not stop root from reading, so the row would find a readable file and
        // prove nothing.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QCOMPARE(::chmod(nom.constData(), 0), 0);
    }
    const TLectureReglagesClasse lecture = LireReglagesClasse(dossier());
    QCOMPARE(int(lecture.etat), etat);
    QVERIFY2(lecture.raison.startsWith(raison), qPrintable(lecture.raison));
    // Coach=1 is in the content of every regular file made here, yet it may only come through when
    // the state is Lu.
    QCOMPARE(enEntier(lecture.valeurs.coaching),
             lecture.etat == TEtatReglagesClasse::Lu ? 1 : NonRegle);
}

// In a folder every account may create files in, a pupil's own cartilo.ini sets nothing for the
// class.
void TestReglagesClasse::fichierDUnAutreCompteDansUnDepot()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another account needs root");
    const QByteArray nom = QFile::encodeName(classe());
    QVERIFY(ecrire(classe(), "[Cartilo]\nCoach=1\n"));
    constexpr uid_t personne = 65534;
    // The file now belongs to an account other than root, who owns the folder and runs the test.
    // The content stays valid, so only ownership and the folder's mode can explain what follows.
    QCOMPARE(::chown(nom.constData(), personne, personne), 0);
    // 01773 lets the group and all others create files, and the sticky bit keeps them from
    // removing one another's.
    QCOMPARE(::chmod(QFile::encodeName(dossier()).constData(), 01773), 0);
    TLectureReglagesClasse lecture = LireReglagesClasse(dossier());
    QCOMPARE(lecture.etat, TEtatReglagesClasse::Ignore);
    QVERIFY2(lecture.raison.startsWith(QStringLiteral("il appartient au compte")),
             qPrintable(lecture.raison));
    // The merged settings must agree with the reader: the file says Coach=1, but coaching falls
    // back to its default, off.
    QVERIFY(!LireReglagesCartilo(dossier()).coaching);
    // Where only the folder's owner and group may create files, they are the ones who set it.
    QCOMPARE(::chmod(QFile::encodeName(dossier()).constData(), 0775), 0);
    // Same file and same owner as before; only the folder's mode has changed. The owner alone is
    // therefore not what gets a class file ignored.
    lecture = LireReglagesClasse(dossier());
    QCOMPARE(lecture.etat, TEtatReglagesClasse::Lu);
}

void TestReglagesClasse::precedence_data()
{
    // An empty array in one of these three columns means that the file is not created at all, not
    // that it is created empty.
    QTest::addColumn<QByteArray>("compte");
    QTest::addColumn<QByteArray>("classe");
    QTest::addColumn<QByteArray>("systeme");
    // Expected: coaching, level, reading mode, then the sources as C (account), K (class),
    // S (system), D (default) for the three keys.
    QTest::addColumn<bool>("coaching");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("lecture");
    QTest::addColumn<QString>("sources");
    const QByteArray rien;
    // The two full files differ only in the level, 2 against 3, so the sources column is needed to
    // tell which one supplied the other two keys.
    const QByteArray classeTout = "[Cartilo]\r\nCoach=1\r\nNiveau=2\r\nMode=lire\r\n";
    const QByteArray systemeTout = "[Cartilo]\nCoach=1\nNiveau=3\nMode=lire\n";
    QTest::newRow("aucun fichier") << rien << rien << rien << false << 4 << false << "DDD";
    QTest::newRow("classe seule") << rien << classeTout << rien << true << 2 << true << "KKK";
    QTest::newRow("système seul") << rien << rien << systemeTout << true << 3 << true << "SSS";
    QTest::newRow("classe avant système")
        << rien << QByteArray("[Cartilo]\nCoach=0\nNiveau=1\nMode=marquer\n") << systemeTout
        << false << 1 << false << "KKK";
    QTest::newRow("compte avant classe")
        << QByteArray("[Cartilo]\nCoach=0\nNiveau=4\nMode=marquer\n") << classeTout << systemeTout
        << false << 4 << false << "CCC";
    // Three files each supply one key. The system's Coach=0 loses to the class's Coach=1, while
    // its Mode is used because neither of the others sets it: true, 1, true, from K, C and S.
    QTest::newRow("clé par clé") << QByteArray("[Cartilo]\nNiveau=1\n")
                                 << QByteArray("[Cartilo]\nCoach=1\n")
                                 << QByteArray("[Cartilo]\nMode=lire\nCoach=0\n") << true << 1
                                 << true << "KCS";
    QTest::newRow("clé vide du compte") << QByteArray("[Cartilo]\nCoach=\nNiveau=\n") << classeTout
                                        << rien << true << 2 << true << "KKK";
    // The account's file is read more leniently than the class file. An unknown Coach there counts
    // as "no" and still wins over the class, whereas in a class file the same value would discard
    // the whole file.
    QTest::newRow("coach inconnu du compte : non")
        << QByteArray("[Cartilo]\nCoach=oui\n") << classeTout << rien << false << 2 << true
        << "CKK";
    // In the account's file an invalid level or mode only drops that key, and the class file
    // supplies it.
    QTest::newRow("niveau hors limites du compte ignoré")
        << QByteArray("[Cartilo]\nNiveau=7\nMode=peindre\n") << classeTout << rien << true << 2
        << true << "KKK";
    // Niveau=9 discards the class file as a whole, including its valid Coach=1, so all three keys
    // come from the system's file.
    QTest::newRow("classe abîmée : le système")
        << rien << QByteArray("[Cartilo]\nCoach=1\nNiveau=9\n") << systemeTout << true << 3 << true
        << "SSS";
    QTest::newRow("classe étrangère : les défauts")
        << rien << QByteArray("Coach=1\nNiveau=2\n") << rien << false << 4 << false << "DDD";
}

// Each key from the account's quorvel.ini, else the class file, else the system's, else its
// default.
void TestReglagesClasse::precedence()
{
    QFETCH(QByteArray, compte);
    QFETCH(QByteArray, classe);
    QFETCH(QByteArray, systeme);
    QFETCH(bool, coaching);
    QFETCH(int, niveau);
    QFETCH(bool, lecture);
    QFETCH(QString, sources);
    if (!compte.isEmpty())
        QVERIFY(ecrire(chemin(QStringLiteral("compte/quorvel.ini")), compte));
    if (!classe.isEmpty())
        QVERIFY(ecrire(this->classe(), classe));
    if (!systeme.isEmpty())
        QVERIFY(ecrire(chemin(QStringLiteral("etc/quorvel.ini")), systeme));
    const TReglagesCartilo reglages = LireReglagesCartilo(dossier());
    QCOMPARE(reglages.coaching, coaching);
    QCOMPARE(reglages.niveau, niveau);
    QCOMPARE(reglages.lecture, lecture);
    // Defaut leaves the switch through break and gets the letter D after it, so the lambda returns
    // on every path.
    const auto lettre = [](TSourceReglage source) {
        switch (source) {
        case TSourceReglage::Compte:
            return QLatin1Char('C');
        case TSourceReglage::Classe:
            return QLatin1Char('K');
        case TSourceReglage::Systeme:
            return QLatin1Char('S');
        case TSourceReglage::Defaut:
            break;
        }
        return QLatin1Char('D');
    };
    // Starting from an empty QString makes each + append a character. The order coaching, level,
    // mode must match that of the sources column.
    QCOMPARE(QString() + lettre(reglages.sourceCoaching) + lettre(reglages.sourceNiveau) +
                 lettre(reglages.sourceMode),
             sources);
}

// Cartilo finds the class file in the folder the ini files name, as it will record there.
void TestReglagesClasse::dossierNommeParQuorvelIni()
{
    QVERIFY(ecrire(chemin(QStringLiteral("etc/quorvel.ini")),
                   "[Installation]\nScores=" + dossier().toUtf8() + "\n"));
    // Called without a folder, the reader has to find it through the Scores key. Checking the
    // default first shows that the values read afterwards come from the class file written in
    // between.
    QCOMPARE(LireReglagesCartilo().coaching, false);
    // The fields are coaching, level and reading mode. All three differ from the defaults of off,
    // 4 and marquer, so a class file that was not found could not pass.
    EcrireReglagesClasse(dossier(), {true, 2, true});
    const TReglagesCartilo reglages = LireReglagesCartilo();
    QVERIFY(reglages.coaching);
    QCOMPARE(reglages.niveau, 2);
    QVERIFY(reglages.lecture);
}

void TestReglagesClasse::ecritureNeuve_data()
{
    QTest::addColumn<int>("modeDossier");
    QTest::addColumn<int>("modeFichier");
    // Never more than its folder gives a pupil file, but readable by whoever may enter.
    QTest::newRow("dossier privé") << 0700 << 0604;
    QTest::newRow("dossier ouvert") << 0755 << 0644;
    QTest::newRow("dossier du groupe") << 0770 << 0664;
    // The folder's sticky and write bits do not pass to the file: 01733 gives 0604, the same as a
    // private 0700 folder.
    QTest::newRow("dossier de dépôt") << 01733 << 0604;
}

void TestReglagesClasse::ecritureNeuve()
{
    QFETCH(int, modeDossier);
    QFETCH(int, modeFichier);
    QCOMPARE(::chmod(QFile::encodeName(dossier()).constData(), mode_t(modeDossier)), 0);
    // With this mask a file created as 0644 would end up 0600, so the expected modes are only
    // reached if the writer sets them explicitly. The mask belongs to the whole process and is put
    // back right after the write.
    const mode_t masque = ::umask(077);
    EcrireReglagesClasse(dossier(), {true, 1, false});
    ::umask(masque);
    QCOMPARE(int(modeDe(classe())), modeFichier);
    const QByteArray contenu = lire(classe());
    // The family's style: code page 850 (é is 0x82), Windows ends of line.
    QVERIFY(contenu.startsWith("; R\x82glages de la classe pour Cartilo"));
    QVERIFY(contenu.endsWith("[Cartilo]\r\nCoach=1\r\nNiveau=1\r\nMode=marquer\r\n"));
    // Reads the file back through the library, so the writer's code page, line ends and key
    // spelling are checked against its own parser.
    const TLectureReglagesClasse relue = LireReglagesClasse(dossier());
    QCOMPARE(relue.etat, TEtatReglagesClasse::Lu);
    QVERIFY(relue.valeurs == TValeursCartilo({true, 1, false}));
    // Nothing left beside it: no temporary file, no lock folder.
    QCOMPARE(QDir(dossier()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("cartilo.ini")});
}

// Comments, other keys and sections of the file are kept byte for byte.
void TestReglagesClasse::ecritureGardeLesAutresLignes()
{
    const QByteArray avant = "; notre classe\r\n[Cartilo]\r\nCoach=0\r\nAutre=x\r\n\r\n"
                             "[Plus tard]\r\nCle=1\r\n";
    QVERIFY(ecrire(classe(), avant));
    QCOMPARE(::chmod(QFile::encodeName(classe()).constData(), 0640), 0);
    // Coach is changed on its own line, whereas the missing Niveau and Mode go after the last key
    // of [Cartilo], before the blank line. Appended at the end of the file, they would fall under
    // [Plus tard] and no longer count.
    EcrireReglagesClasse(dossier(), {true, 3, true});
    QCOMPARE(lire(classe()), QByteArray("; notre classe\r\n[Cartilo]\r\nCoach=1\r\nAutre=x\r\n"
                                        "Niveau=3\r\nMode=lire\r\n\r\n[Plus tard]\r\nCle=1\r\n"));
    // A replaced file keeps its mode.
    QCOMPARE(int(modeDe(classe())), 0640);
}

void TestReglagesClasse::ecritureSurUnFichierPresent_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<bool>("remplace");
    QTest::addColumn<QString>("raison");
    QTest::newRow("abîmé") << QByteArray("[Cartilo]\nCoach=7\nNiveau=12\n") << true << QString();
    // The parser ignores a file with null bytes, but the writer must not treat it as foreign, or
    // the class could never save its settings again after such a crash.
    QTest::newRow("vidé par une panne") << QByteArray(64, '\0') << true << QString();
    QTest::newRow("vide") << QByteArray() << true << QString();
    QTest::newRow("étranger") << QByteArray("[Installation]\nScores=/srv\n") << false
                              << "n'est pas un fichier de réglages de Cartilo";
    // This one has the right section and would be Cartilo's by its content; its 8010 bytes alone
    // make the writer refuse it.
    QTest::newRow("trop grand") << QByteArray("[Cartilo]\n") + QByteArray(8000, ';') << false
                                << "trop grand";
}

// A file that crashed or was damaged is replaced; someone else's is left as it is, and said.
void TestReglagesClasse::ecritureSurUnFichierPresent()
{
    QFETCH(QByteArray, avant);
    QFETCH(bool, remplace);
    QFETCH(QString, raison);
    QVERIFY(ecrire(classe(), avant));
    QString message;
    // The writer reports failure only by throwing, so an empty message afterwards stands for
    // success.
    try {
        EcrireReglagesClasse(dossier(), {true, 4, false});
    } catch (const ErreurFichier& erreur) {
        message = erreur.Message();
    }
    if (remplace) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QVERIFY(LireReglagesClasse(dossier()).valeurs == TValeursCartilo({true, 4, false}));
    } else {
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'écrire les réglages de la "
                                                   "classe « ")) &&
                     message.contains(raison),
                 qPrintable(message));
        QCOMPARE(lire(classe()), avant);
    }
}

// Another writer holds the file's lock folder (another machine): the write waits, then gives up
// with a French message and the file unchanged.
void TestReglagesClasse::ecritureAttendLeVerrou()
{
    EcrireReglagesClasse(dossier(), {false, 4, false});
    const QByteArray avant = lire(classe());
    // Nothing removes this folder during the test, so the writer can only end by giving up. If it
    // waited without limit, the test would hang.
    QVERIFY(QDir().mkdir(classe() + QStringLiteral(".lck")));
    QString message;
    try {
        EcrireReglagesClasse(dossier(), {true, 2, true});
    } catch (const ErreurFichier& erreur) {
        message = erreur.Message();
    }
    QVERIFY2(message.contains(QStringLiteral("cartilo.ini")), qPrintable(message));
    QCOMPARE(lire(classe()), avant);
    // A reader does not wait for it.
    QCOMPARE(LireReglagesClasse(dossier()).etat, TEtatReglagesClasse::Lu);
}

void TestReglagesClasse::ecritureSansDossier_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("raison");
    QTest::newRow("aucun dossier") << QString() << "aucun dossier des scores n'est ouvert";
    QTest::newRow("dossier absent") << "absent"
                                    << "le dossier des scores n'existe pas";
}

// No folder, or one that is not there: a French message, and nothing written anywhere.
void TestReglagesClasse::ecritureSansDossier()
{
    QFETCH(QString, nom);
    QFETCH(QString, raison);
    // chemin() with an empty name would give the temporary root, which exists, so the "no folder
    // open" case has to pass an empty path itself.
    const QString dossierEcrit = nom.isEmpty() ? QString() : chemin(nom);
    const QString avant = QDir::currentPath();
    // A file name built on an empty path would be relative to the current folder. Moving into the
    // empty scores folder makes such a stray write land where the check below finds it.
    QVERIFY(QDir::setCurrent(dossier()));
    QString message;
    try {
        EcrireReglagesClasse(dossierEcrit, {true, 1, false});
    } catch (const ErreurFichier& erreur) {
        message = erreur.Message();
    }
    // Restored before the first check that can fail: a failing QVERIFY returns at once and would
    // leave the process in a folder that cleanup() deletes.
    QVERIFY(QDir::setCurrent(avant));
    QVERIFY2(message.contains(raison), qPrintable(message));
    QVERIFY(QDir(dossier()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The writer must not create the missing folder in order to save into it.
    QVERIFY(nom.isEmpty() || !QFileInfo::exists(chemin(nom)));
}

// While the teacher saves again and again, every start of Cartilo reads the old file or the new
// one, whole.
void TestReglagesClasse::lecteurNeVoitJamaisDeFichierDechire()
{
    // The two sets differ in all three fields, so a mixture of old and new, such as {true, 4,
    // true}, equals neither and is counted as bad.
    const TValeursCartilo un{true, 1, true};
    const TValeursCartilo deux{false, 4, false};
    // Written before the thread starts, so that a file already exists at the first read and Absent
    // always counts as an error.
    EcrireReglagesClasse(dossier(), un);
    std::atomic<bool> fini{false};
    QString echec;
    std::thread ecrivain([&] {
        // An exception leaving a thread's function ends the program, so the message is kept for
        // the main thread. fini is set after the catch; a failed write therefore still ends the
        // reading loop.
        try {
            for (int i = 0; i < 200; ++i)
                EcrireReglagesClasse(dossier(), i % 2 ? un : deux);
        } catch (const ErreurFichier& erreur) {
            echec = erreur.Message();
        }
        fini = true;
    });
    int lectures = 0;
    int mauvaises = 0;
    while (!fini) {
        const TLectureReglagesClasse lecture = LireReglagesClasse(dossier());
        ++lectures;
        if (lecture.etat != TEtatReglagesClasse::Lu ||
            (lecture.valeurs != un && lecture.valeurs != deux))
            ++mauvaises;
    }
    // Must come before the checks: a QVERIFY that returned while the thread was still joinable
    // would terminate the program. It also makes reading echec free of a race.
    ecrivain.join();
    QVERIFY2(echec.isEmpty(), qPrintable(echec));
    // Without at least one read, a count of zero bad ones would prove nothing.
    QVERIFY(lectures > 0);
    QCOMPARE(mauvaises, 0);
}

void TestReglagesClasse::verificateurDitLaSource_data()
{
    QTest::addColumn<QByteArray>("classe");
    QTest::addColumn<QStringList>("dits");
    QTest::newRow("sans fichier de la classe")
        << QByteArray()
        << QStringList{"cartilo.ini — absent", "[Cartilo] Coach = 0   (valeur par défaut)",
                       "[Cartilo] Niveau = 4   (valeur par défaut)",
                       "[Cartilo] Mode = marquer   (valeur par défaut)"};
    // Each key has a different origin here: Coach from the account, Niveau=2 from the class ahead
    // of the system's 3, and Mode from the system because the class file leaves it out.
    QTest::newRow("fichier de la classe")
        << QByteArray("[Cartilo]\nCoach=1\nNiveau=2\n")
        << QStringList{"cartilo.ini — lu", "[Cartilo] Coach = 1   (fichier du compte)",
                       "[Cartilo] Niveau = 2   (fichier de la classe)",
                       "[Cartilo] Mode = lire   (fichier du système)"};
    QTest::newRow("fichier étranger")
        << QByteArray("<html>")
        << QStringList{"cartilo.ini — ignoré : ce n'est pas un fichier de réglages",
                       "Attention :", "Enregistrez les réglages de la classe dans cartilo-bilan",
                       "[Cartilo] Niveau = 4   (valeur par défaut)"};
}

void TestReglagesClasse::verificateurDitLaSource()
{
    QFETCH(QByteArray, classe);
    QFETCH(QStringList, dits);
    // The account's file always names the folder, since the verifier is given no path. It only
    // sets Coach in the row whose class file has Coach=1; in the others the three keys must come
    // out as defaults.
    QVERIFY(ecrire(
        chemin(QStringLiteral("compte/quorvel.ini")),
        "[Installation]\nScores=" + dossier().toUtf8() +
            (dits.size() > 1 && classe.contains("Coach=1") ? "\n[Cartilo]\nCoach=1\n" : "\n")));
    QVERIFY(ecrire(chemin(QStringLiteral("etc/quorvel.ini")),
                   classe.contains("Coach=1") ? "[Cartilo]\nMode=lire\nNiveau=3\n" : ""));
    if (!classe.isEmpty())
        QVERIFY(ecrire(this->classe(), classe));
    QString texte;
    QTextStream sortie(&texte);
    // The report goes into a string, and each expected fragment is looked for anywhere in it, so
    // the order of the lines is not checked.
    VerifierInstallation(sortie);
    for (const QString& dit : dits)
        QVERIFY2(texte.contains(dit), qPrintable(dit + QStringLiteral(" in:\n") + texte));
}

// Runs on a QCoreApplication, so the tests need no display. The .moc include below is required
// because a Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestReglagesClasse)
#include "tst_scores_reglages.moc"
