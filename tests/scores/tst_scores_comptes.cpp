// SPDX-License-Identifier: GPL-3.0-or-later
// A class on a shared drop-box folder, with real accounts: two pupils and a teacher, made with
// useradd for the test and removed after it. The folder is the one an administrator sets up
//   install -d -o root -g PROFS -m 3773 FOLDER
// and named by the system-wide quorvel.ini. Each account runs the store's operations through
// aide_comptes, and cartilo-bilan --csv, with setpriv. Needs root (CI runs as root).
#include "ExecutionSansAffichage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The leading 3 sets the setgid bit, which gives new files the folder's group, and the sticky bit,
// which lets only a file's owner, the folder's owner or root rename or delete it. The last 3 gives
// other accounts write and traverse without read: they can create files and open a name they know,
// but not list the folder.
constexpr mode_t modeDepot = 03773;
// Owner and group may read and write, others nothing. As the group is the teachers', a classmate
// falls under "others".
constexpr mode_t modeFichierAttendu = 0660;
constexpr int delaiCommandeMs = 60000;

// The ids must be filled in by creerCompte before the account is used, because the zeros they
// start with are root's.
struct TCompte
{
    QString nom;
    uid_t uid = 0;
    gid_t gid = 0;
};

// A snapshot of one file, taken before and after an operation to prove that nothing touched it.
// The inode tells a replaced file from an untouched one even when bytes, owner and mode are the
// same.
struct TEtatFichier
{
    QByteArray contenu;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    bool operator==(const TEtatFichier& autre) const
    {
        return contenu == autre.contenu && uid == autre.uid && gid == autre.gid &&
               mode == autre.mode && inode == autre.inode;
    }
};

// A file that does not exist gives the default state, with no bytes and zeros everywhere. lstat
// does not follow links, so a link put in the file's place would show its own inode and mode.
TEtatFichier etatDe(const QString& chemin)
{
    TEtatFichier etat;
    struct stat infos = {};
    if (::lstat(QFile::encodeName(chemin).constData(), &infos) != 0)
        return etat;
    QFile fichier(chemin);
    if (fichier.open(QIODevice::ReadOnly))
        etat.contenu = fichier.readAll();
    etat.uid = infos.st_uid;
    etat.gid = infos.st_gid;
    // Drops the file type and keeps the permissions with the setuid, setgid and sticky bits, so
    // that the value compares directly with modeFichierAttendu.
    etat.mode = infos.st_mode & 07777;
    etat.inode = infos.st_ino;
    return etat;
}

// Runs a system command as root; its output is shown when it fails.
bool executerCommeRoot(const QString& programme, const QStringList& arguments)
{
    QProcess processus;
    processus.setProcessChannelMode(QProcess::MergedChannels);
    processus.start(programme, arguments);
    // A false return covers both a program that did not start and one that outlasted the delay.
    // The exit status is tested before the code because the code means nothing after a crash.
    if (!processus.waitForFinished(delaiCommandeMs) ||
        processus.exitStatus() != QProcess::NormalExit || processus.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(programme), qPrintable(arguments.join(u' ')),
                 processus.readAll().constData());
        return false;
    }
    return true;
}
} // namespace

// Qt Test runs the slots in the order they are declared, and they share one drop box. The first
// test makes the pupils' files that the others use, the second removes Bruno's journal and has him
// make it again, and the merge comes last because it adds files that would upset the earlier
// counts.
class TestComptes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void eachPupilRegistersAndRecordsOwnFiles();
    void pupilCannotReadAlterReplaceOrDeleteAClassmatesFiles();
    void classmatesCodeIsRefusedAtIdentification();
    void teacherSeesTheWholeClass();
    void checkTellsEachAccountWhatItMayDo();
    void onlyTheAdministratorMergesInADropBox();

private:
    bool creerCompte(TCompte& compte, const QStringList& options);
    TExecution executer(const TCompte& compte, const QString& programme,
                        const QStringList& arguments) const;
    TExecution aide(const TCompte& compte, const QStringList& arguments) const
    {
        return executer(compte, m_aide, arguments);
    }
    // Runs a shell command line as the account; true when it succeeded.
    bool reussitEnShell(const TCompte& compte, const QString& commande) const
    {
        return executer(compte, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commande})
                   .statut == 0;
    }
    QString dansLeDepot(const QString& nom) const { return QDir(m_depot).filePath(nom); }
    QString dossierDuCompte(const TCompte& compte) const
    {
        return m_racine->filePath(QStringLiteral("comptes/") + compte.nom);
    }
    // Hidden entries are included so that a temporary file left behind by an operation shows up in
    // a comparison, and sorting by name makes two lists comparable.
    QStringList entreesDuDepot() const
    {
        return QDir(m_depot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }

    // Created only once the checks in initTestCase have passed, so a skipped run makes no folder.
    // It is deleted with the test object, after the accounts have been removed.
    std::unique_ptr<QTemporaryDir> m_racine;
    QString m_groupeProfs;
    TCompte m_alice;
    TCompte m_bruno;
    TCompte m_prof;
    // The accounts that useradd really made; cleanup deletes these and no others.
    QList<TCompte> m_crees;
    bool m_groupeCree = false;
    QString m_depot;
    QString m_aide;
    QString m_bilan;
};

// Makes the system account, fills in the ids of compte and prepares its folder. Must run as root;
// false means a step failed, and the account may exist by then.
bool TestComptes::creerCompte(TCompte& compte, const QStringList& options)
{
    if (!executerCommeRoot(QStringLiteral("useradd"),
                           options + QStringList{QStringLiteral("--no-create-home"),
                                                 QStringLiteral("--shell"),
                                                 QStringLiteral("/usr/sbin/nologin"), compte.nom}))
        return false;
    // Recorded before the lookup, so that cleanup removes the account even if a later step fails.
    // The entry is overwritten with the full ids below.
    m_crees << compte;
    // The result points to storage that the next lookup may overwrite, so the ids are copied at
    // once.
    const passwd* infos = ::getpwnam(compte.nom.toLocal8Bit().constData());
    if (!infos)
        return false;
    compte.uid = infos->pw_uid;
    compte.gid = infos->pw_gid;
    m_crees.last() = compte;
    // The account's own Quorvel folder, which it may write, and its home for Qt's caches.
    const QString dossier = dossierDuCompte(compte);
    // The folder is created by root, then handed to the account and closed to everyone else. Each
    // step runs only if the one before it succeeded.
    return QDir().mkpath(dossier) &&
           ::chown(QFile::encodeName(dossier).constData(), compte.uid, compte.gid) == 0 &&
           ::chmod(QFile::encodeName(dossier).constData(), 0700) == 0;
}

void TestComptes::initTestCase()
{
    // A skip here keeps the test functions from running, but cleanupTestCase still runs; with no
    // account listed and no group flagged, it then does nothing.
    if (::geteuid() != 0)
        QSKIP("needs root: it makes pupil and teacher accounts with useradd and runs the store as "
              "each of them (CI runs as root)");
    for (const char* outil : {"useradd", "userdel", "groupadd", "groupdel", "setpriv"})
        if (QStandardPaths::findExecutable(QLatin1String(outil),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                            QStringLiteral("/sbin"), QStringLiteral("/bin")})
                .isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(outil))));
    // Under /tmp, which every account may traverse, whatever folder holds the build.
    m_racine = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/cartilo-comptes-XXXXXX"));
    QVERIFY(m_racine->isValid());
    // QTemporaryDir makes its folder for its owner alone, here root. Without this the accounts
    // could not reach the programs, their own folders or the drop box.
    QVERIFY(::chmod(QFile::encodeName(m_racine->path()).constData(), 0755) == 0);

    // Names no real account has, one set per run, so that two runs at once do not meet.
    const QString suffixe = QString::number(::getpid());
    m_groupeProfs = QStringLiteral("cqprofs") + suffixe;
    m_alice.nom = QStringLiteral("cqalice") + suffixe;
    m_bruno.nom = QStringLiteral("cqbruno") + suffixe;
    m_prof.nom = QStringLiteral("cqprof") + suffixe;
    QVERIFY(executerCommeRoot(QStringLiteral("groupadd"), {m_groupeProfs}));
    // Set only after groupadd succeeded, so that cleanup never deletes a group this run did not
    // make.
    m_groupeCree = true;
    QVERIFY(creerCompte(m_alice, {QStringLiteral("--user-group")}));
    QVERIFY(creerCompte(m_bruno, {QStringLiteral("--user-group")}));
    // The teacher's primary group is the account's own, like the pupils'. The teachers' group is a
    // supplementary one, which takes effect through --init-groups in executer.
    QVERIFY(creerCompte(
        m_prof, {QStringLiteral("--user-group"), QStringLiteral("--groups"), m_groupeProfs}));
    // Read again for the chown below, before this test calls getgrnam another time, since that
    // call may overwrite the result.
    const group* profs = ::getgrnam(m_groupeProfs.toLocal8Bit().constData());
    QVERIFY(profs);

    // The programs the accounts run, copied where they can reach them.
    const QString programmes = m_racine->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(programmes));
    m_aide = QDir(programmes).filePath(QStringLiteral("aide_comptes"));
    m_bilan = QDir(programmes).filePath(QStringLiteral("cartilo-bilan"));
    QVERIFY(QFile::copy(QStringLiteral(CARTILO_AIDE_COMPTES), m_aide));
    QVERIFY(QFile::copy(QStringLiteral(CARTILO_BILAN), m_bilan));
    // Sets the modes outright, so that the accounts can run the copies whatever the umask and the
    // modes in the build folder.
    for (const QString& chemin : {programmes, m_aide, m_bilan})
        QVERIFY(::chmod(QFile::encodeName(chemin).constData(), 0755) == 0);

    // The drop box, named by the system-wide file only.
    m_depot = m_racine->filePath(QStringLiteral("srv/scores"));
    QVERIFY(QDir().mkpath(m_depot));
    QVERIFY(::chmod(QFile::encodeName(m_racine->filePath(QStringLiteral("srv"))).constData(),
                    0755) == 0);
    // Root owns the folder, not the teacher, because the owner of a sticky folder may remove other
    // people's files from it. The teachers get their rights through the group.
    QVERIFY(::chown(QFile::encodeName(m_depot).constData(), 0, profs->gr_gid) == 0);
    // mkpath applies the umask and sets neither the setgid nor the sticky bit, so the whole mode
    // is given here.
    QVERIFY(::chmod(QFile::encodeName(m_depot).constData(), modeDepot) == 0);
    QVERIFY(QDir().mkpath(m_racine->filePath(QStringLiteral("etc"))));
    // The file is closed, and so written out, when this function returns, before any account's
    // program reads it.
    QFile systeme(m_racine->filePath(QStringLiteral("etc/quorvel.ini")));
    QVERIFY(systeme.open(QIODevice::WriteOnly));
    systeme.write("[Installation]\nScores=" + QFile::encodeName(m_depot) + "\n");
}

// Also runs when initTestCase stopped halfway, which is why it relies on what was recorded as made
// and not on the names.
void TestComptes::cleanupTestCase()
{
    for (const TCompte& compte : std::as_const(m_crees))
        executerCommeRoot(QStringLiteral("userdel"), {compte.nom});
    if (m_groupeCree)
        executerCommeRoot(QStringLiteral("groupdel"), {m_groupeProfs});
}

// Runs a program under the account's user, group and supplementary groups, with the settings
// pointed at the test's folders. The process starts as root and setpriv gives that up before the
// program runs.
TExecution TestComptes::executer(const TCompte& compte, const QString& programme,
                                 const QStringList& arguments) const
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // Each account has its own folder here, while QUORVEL_ETC below is the same for all of them
    // and leads to the drop box.
    environnement.insert(QStringLiteral("QUORVEL_WINDIR"), dossierDuCompte(compte));
    environnement.insert(QStringLiteral("QUORVEL_ETC"), m_racine->filePath(QStringLiteral("etc")));
    // Otherwise the program would inherit the HOME of root, where a pupil's account cannot write.
    environnement.insert(QStringLiteral("HOME"), dossierDuCompte(compte));
    environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossierDuCompte(compte));
    // Lets a Qt program with a graphical part start without a display.
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A fixed UTF-8 locale, so that the accented messages the tests look for do not depend on the
    // machine's settings.
    environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess processus;
    processus.setProcessEnvironment(environnement);
    processus.setWorkingDirectory(m_racine->path());
    // --init-groups replaces root's supplementary groups with the account's own; without it the
    // teacher would lack the group that opens the folder. The "--" ends setpriv's options, so that
    // arguments such as --csv reach the program.
    processus.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=%1").arg(compte.uid),
                                QStringLiteral("--regid=%1").arg(compte.gid),
                                QStringLiteral("--init-groups"), QStringLiteral("--"), programme} +
                        arguments);
    return AttendreExecution(processus, delaiCommandeMs);
}

void TestComptes::eachPupilRegistersAndRecordsOwnFiles()
{
    struct TInscription
    {
        const TCompte& compte;
        QString code;
        QString nom;
    };
    for (const TInscription& eleve :
         {TInscription{m_alice, QStringLiteral("ALICE"), QStringLiteral("MARTIN")},
          TInscription{m_bruno, QStringLiteral("BRUNO"), QStringLiteral("BERNARD")}}) {
        QCOMPARE(aide(eleve.compte, {QStringLiteral("inscrire"), eleve.code, eleve.nom,
                                     QStringLiteral("Élève"), QStringLiteral("CM2")})
                     .statut,
                 0);
        for (const QString& note : {QStringLiteral("40"), QStringLiteral("90")}) {
            const TExecution noter =
                aide(eleve.compte, {QStringLiteral("noter"), eleve.code, "CARTI1", note});
            QVERIFY2(noter.statut == 0, qPrintable(noter.erreurs));
        }
        QCOMPARE(aide(eleve.compte, {QStringLiteral("lire"), eleve.code}).sortie.trimmed(),
                 eleve.nom);
        for (const QString& extension : {QStringLiteral(".sco"), QStringLiteral(".jnl")}) {
            const TEtatFichier etat = etatDe(dansLeDepot(eleve.code + extension));
            QCOMPARE(etat.uid, eleve.compte.uid);
            // The pupil is not in this group: the file can only get it from the folder's setgid
            // bit or from the program asking for it.
            QCOMPARE(etat.gid, ::getgrnam(m_groupeProfs.toLocal8Bit().constData())->gr_gid);
            QCOMPARE(etat.mode, modeFichierAttendu);
        }
        // Registered again by its owner: replaced in the sticky folder, owner and mode kept.
        const TEtatFichier avant = etatDe(dansLeDepot(eleve.code + QStringLiteral(".sco")));
        QCOMPARE(aide(eleve.compte, {QStringLiteral("inscrire"), eleve.code, eleve.nom,
                                     QStringLiteral("Élève"), QStringLiteral("CM1")})
                     .statut,
                 0);
        const TEtatFichier apres = etatDe(dansLeDepot(eleve.code + QStringLiteral(".sco")));
        // A new inode proves that another file took the old one's place instead of being
        // rewritten. The sticky bit allows this because the pupil owns the old file.
        QVERIFY(apres.inode != avant.inode);
        QCOMPARE(apres.uid, avant.uid);
        QCOMPARE(apres.mode, avant.mode);
        // The size is written as qsizetype because QCOMPARE wants both sides to have the same
        // type.
        QCOMPARE(apres.contenu.size(), qsizetype(53));
        QCOMPARE(aide(eleve.compte, {QStringLiteral("noter"), eleve.code, "CARTI1", "76"}).statut,
                 0);
        // The folder came from the system-wide file: the account's own file was never written.
        QVERIFY(!QFileInfo::exists(QDir(dossierDuCompte(eleve.compte)).filePath("quorvel.ini")));
    }
    // Exactly one score file and one journal for each pupil: any lock or temporary file left by
    // the runs above would fail here.
    QCOMPARE(entreesDuDepot(), (QStringList{"ALICE.jnl", "ALICE.sco", "BRUNO.jnl", "BRUNO.sco"}));
}

void TestComptes::pupilCannotReadAlterReplaceOrDeleteAClassmatesFiles()
{
    // Removed by root so that the end of this test can tell whether Alice's refused recording
    // created a journal for Bruno.
    QVERIFY(QFile::remove(dansLeDepot(QStringLiteral("BRUNO.jnl"))));
    const TEtatFichier avant = etatDe(dansLeDepot(QStringLiteral("BRUNO.sco")));
    const QStringList entrees = entreesDuDepot();

    // A file she may not read gives the same answer as one that does not exist.
    QCOMPARE(aide(m_alice, {QStringLiteral("lire"), QStringLiteral("BRUNO")}).sortie.trimmed(),
             QStringLiteral("(absent)"));
    QCOMPARE(
        aide(m_alice, {QStringLiteral("noter"), QStringLiteral("BRUNO"), "CARTI1", "100"}).statut,
        1);
    QCOMPARE(
        aide(m_alice, {QStringLiteral("inscrire"), QStringLiteral("BRUNO"), "X", "Y", "Z"}).statut,
        1);
    const QString bruno = dansLeDepot(QStringLiteral("BRUNO.sco"));
    const QString alice = dansLeDepot(QStringLiteral("ALICE.sco"));
    // These commands go around the store, so only the system's permissions can stop them. The
    // first three fail on the file's mode and the next three on the sticky bit, while listing
    // fails because other accounts have no read right on the folder. The copy to .nouveau can
    // succeed; it is the mv over Bruno's file that must not.
    const struct
    {
        const char* quoi;
        QString commande;
    } tentatives[] = {
        {"read", QStringLiteral("cat %1").arg(bruno)},
        {"alter", QStringLiteral("printf x >> %1").arg(bruno)},
        {"truncate", QStringLiteral(": > %1").arg(bruno)},
        {"replace", QStringLiteral("cp %1 %2.nouveau && mv -f %2.nouveau %2").arg(alice, bruno)},
        {"replace by a link", QStringLiteral("ln -sf %1 %2").arg(alice, bruno)},
        {"delete", QStringLiteral("rm -f %1").arg(bruno)},
        {"list the folder", QStringLiteral("ls %1").arg(m_depot)},
    };
    // The script's status must be a failure. Even rm -f gives one here, because -f only excuses a
    // file that is missing.
    for (const auto& tentative : tentatives)
        QVERIFY2(!reussitEnShell(m_alice, tentative.commande), tentative.quoi);
    // A failed copy may have left its own file behind: it is Alice's, not Bruno's.
    QFile::remove(dansLeDepot(QStringLiteral("BRUNO.sco.nouveau")));
    QCOMPARE(etatDe(bruno), avant);
    QCOMPARE(entreesDuDepot(), entrees);
    // Nor does a recording for Bruno's code put a journal beside his file.
    QVERIFY(!QFileInfo::exists(dansLeDepot(QStringLiteral("BRUNO.jnl"))));
    // Proves that Bruno himself can still record, and brings back his journal, which the later
    // count of four files needs.
    QCOMPARE(
        aide(m_bruno, {QStringLiteral("noter"), QStringLiteral("BRUNO"), "CARTI1", "80"}).statut,
        0);
    QCOMPARE(etatDe(dansLeDepot(QStringLiteral("BRUNO.jnl"))).uid, m_bruno.uid);
}

void TestComptes::classmatesCodeIsRefusedAtIdentification()
{
    const TEtatFichier avant = etatDe(dansLeDepot(QStringLiteral("BRUNO.sco")));
    const QStringList entrees = entreesDuDepot();
    // Typed in small letters while the file is BRUNO.sco: the code has to be recognised whatever
    // its case, and the message repeats it as typed.
    const TExecution autre = aide(m_alice, {QStringLiteral("identifier"), QStringLiteral("bruno")});
    // The status is 0 even for a refusal; the verdict is the last word of the output, "accepte" or
    // "refuse".
    QCOMPARE(autre.statut, 0);
    QVERIFY2(autre.sortie.contains(QStringLiteral("message Identification Quorvel : \n  CODE "
                                                  "DÉJÀ PRIS !")),
             qPrintable(autre.sortie));
    QVERIFY(autre.sortie.contains(QStringLiteral("« bruno » existe,\n  mais elle appartient à un "
                                                 "autre compte")));
    QVERIFY(autre.sortie.contains(QStringLiteral("demande à ton enseignant")));
    QVERIFY(!autre.sortie.contains(QStringLiteral("CODE INCONNU")));
    QVERIFY(autre.sortie.trimmed().endsWith(QStringLiteral("refuse")));
    QCOMPARE(etatDe(dansLeDepot(QStringLiteral("BRUNO.sco"))), avant);
    QCOMPARE(entreesDuDepot(), entrees);
    // The pupil's own code is accepted; an unknown one still offers a registration.
    QCOMPARE(
        aide(m_alice, {QStringLiteral("identifier"), QStringLiteral("ALICE")}).sortie.trimmed(),
        QStringLiteral("accepte"));
    QVERIFY(aide(m_alice, {QStringLiteral("identifier"), QStringLiteral("NOUVEAU")})
                .sortie.contains(QStringLiteral("CODE INCONNU")));
    // Her own file, made read-only: hers, but not to be registered again either.
    const QByteArray sienne = QFile::encodeName(dansLeDepot(QStringLiteral("ALICE.sco")));
    QVERIFY(::chmod(sienne.constData(), 0440) == 0);
    const TExecution protegee =
        aide(m_alice, {QStringLiteral("identifier"), QStringLiteral("ALICE")});
    // Restored before the checks, because a failed QVERIFY leaves the function at once and Alice's
    // file would stay read-only for the tests that follow.
    QVERIFY(::chmod(sienne.constData(), modeFichierAttendu) == 0);
    QVERIFY2(protegee.sortie.contains(QStringLiteral("FICHE PROTÉGÉE !")),
             qPrintable(protegee.sortie));
    QVERIFY(protegee.sortie.trimmed().endsWith(QStringLiteral("refuse")));
}

void TestComptes::teacherSeesTheWholeClass()
{
    const TExecution prof = executer(m_prof, m_bilan, {QStringLiteral("--csv")});
    QVERIFY2(prof.statut == 0, qPrintable(prof.erreurs));
    const QStringList lignes = prof.sortie.split(u'\n', Qt::SkipEmptyParts);
    // One line of headings and one for each of the two pupils.
    QCOMPARE(lignes.size(), 3);
    // BERNARD comes before MARTIN although the codes run the other way, ALICE before BRUNO, so a
    // list sorted by code would fail.
    QVERIFY2(lignes[1].contains(QStringLiteral("BERNARD")) && lignes[1].contains("BRUNO"),
             qPrintable(prof.sortie));
    QVERIFY(lignes[2].contains(QStringLiteral("MARTIN")) && lignes[2].contains("ALICE"));
    QVERIFY2(prof.erreurs.isEmpty(), qPrintable(prof.erreurs));
    // A pupil may not list the folder: the class stays hidden, and the overview says why.
    const TExecution eleve = executer(m_alice, m_bilan, {QStringLiteral("--csv")});
    QCOMPARE(eleve.statut, 1);
    QVERIFY(!eleve.sortie.contains(QStringLiteral("BERNARD")));
    QVERIFY(!eleve.erreurs.isEmpty());
}

void TestComptes::checkTellsEachAccountWhatItMayDo()
{
    // Compared again at the end: the check may try things out in the folder but must leave nothing
    // there.
    const QStringList entrees = entreesDuDepot();
    const TExecution eleve = aide(m_alice, {QStringLiteral("verifier")});
    QVERIFY2(eleve.statut == 0, qPrintable(eleve.sortie));
    // The two answers about the folder follow from its mode: a pupil has write and traverse rights
    // but no read right, hence "non" for listing and "oui" for writing.
    for (const QString& dit :
         {QStringLiteral("« Scores » du fichier du système"),
          QStringLiteral("le quorvel.ini du compte n'est pas modifié"),
          QStringLiteral("on peut le lister : non"), QStringLiteral("on peut y écrire : oui"),
          QStringLiteral("pris et relâché"),
          QStringLiteral("-rw-rw---- (0660), groupe ") + m_groupeProfs +
              QStringLiteral(" : privées")})
        QVERIFY2(eleve.sortie.contains(dit),
                 qPrintable(dit + QStringLiteral(" in\n") + eleve.sortie));
    QVERIFY2(!eleve.sortie.contains(QStringLiteral("Attention")), qPrintable(eleve.sortie));
    const TExecution prof = aide(m_prof, {QStringLiteral("verifier")});
    QCOMPARE(prof.statut, 0);
    QVERIFY(prof.sortie.contains(QStringLiteral("on peut le lister : oui")));
    // Two score files and two journals. None counts as open to all accounts because their mode,
    // 0660, gives others nothing.
    QVERIFY(prof.sortie.contains(
        QStringLiteral("fiches et journaux présents : 4, dont 0 ouverts à tous les comptes")));
    QCOMPARE(entreesDuDepot(), entrees);
}

// A typo gave Alice a second file. In the sticky drop box only a file's owner and root may move
// it: the teacher is refused with who can do it; root merges, and the journal it makes is Alice's,
// so that her next run is recorded in it.
void TestComptes::onlyTheAdministratorMergesInADropBox()
{
    for (const QString& code : {QStringLiteral("ALIC"), QStringLiteral("ALICX")})
        QCOMPARE(aide(m_alice, {QStringLiteral("inscrire"), code, QStringLiteral("MARTIN"),
                                QStringLiteral("Élève"), QStringLiteral("CM2")})
                     .statut,
                 0);
    // Only ALICX gets a score here, so the 60 can reach ALIC's journal only through the merge.
    QCOMPARE(
        aide(m_alice, {QStringLiteral("noter"), QStringLiteral("ALICX"), "CARTI1", "60"}).statut,
        0);
    // The code to keep comes first and the one to absorb second: after the merge ALICX.sco is gone
    // and ALIC carries on.
    const QStringList fusion = {QStringLiteral("--fusionner"), QStringLiteral("ALIC"),
                                QStringLiteral("ALICX")};
    const TExecution prof = executer(m_prof, m_bilan, fusion);
    QCOMPARE(prof.statut, 1);
    QVERIFY2(prof.erreurs.contains(QStringLiteral("demandez à l'administrateur")),
             qPrintable(prof.erreurs));
    QVERIFY(QFileInfo::exists(dansLeDepot(QStringLiteral("ALICX.sco"))));

    // Built by hand with root's ids and not through creerCompte, so it never enters m_crees and
    // cleanup never runs userdel on root. That is also why its folder has to be made here.
    TCompte administrateur{QStringLiteral("root"), 0, 0};
    QVERIFY(QDir().mkpath(dossierDuCompte(administrateur)));
    const TExecution root = executer(administrateur, m_bilan, fusion);
    QVERIFY2(root.statut == 0, qPrintable(root.erreurs));
    QVERIFY(!QFileInfo::exists(dansLeDepot(QStringLiteral("ALICX.sco"))));
    // A file created by root would normally belong to root, so the owner has to be set on purpose.
    // With root as owner, mode 0660 would shut Alice out of her own journal.
    QCOMPARE(etatDe(dansLeDepot(QStringLiteral("ALIC.jnl"))).uid, m_alice.uid);
    QCOMPARE(etatDe(dansLeDepot(QStringLiteral("ALIC.jnl"))).mode, modeFichierAttendu);
    const TExecution noter =
        aide(m_alice, {QStringLiteral("noter"), QStringLiteral("ALIC"), "CARTI1", "90"});
    QVERIFY2(noter.statut == 0, qPrintable(noter.erreurs));
    // Two recordings were made, 60 under ALICX before the merge and 90 under ALIC after it; losing
    // the first would leave fewer line ends.
    QCOMPARE(etatDe(dansLeDepot(QStringLiteral("ALIC.jnl"))).contenu.count('\n'), 3);
}

QTEST_GUILESS_MAIN(TestComptes)
#include "tst_scores_comptes.moc"
