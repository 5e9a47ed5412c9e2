// SPDX-License-Identifier: GPL-3.0-or-later
#include "SansPrivileges.h"

#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <scores/store/ErreurFichier.h>
#include <scores/store/VerrouFichier.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using TType = TVerrouFichier::TType;

Q_DECLARE_METATYPE(TVerrouFichier::TType)

namespace {
// What stands at the lock folder's name before we lock.
enum class TEntreeVerrou
{
    Fichier,
    Lien,
    // A folder left behind that holds something: nobody's lock folder is ever filled.
    DossierPlein,
};

QByteArray nomSysteme(const QString& chemin)
{
    return QFile::encodeName(chemin);
}

// Gives the entry `decalage` seconds from now as its modification time, the link itself for a
// link.
bool dater(const QString& chemin, qint64 decalage)
{
    const std::time_t quand = std::time(nullptr) + std::time_t(decalage);
    const timespec temps[2] = {{quand, 0}, {quand, 0}};
    return ::utimensat(AT_FDCWD, nomSysteme(chemin).constData(), temps, AT_SYMLINK_NOFOLLOW) == 0;
}

// Tries an exclusive lock for a short while: whether it was had, and the message if not.
std::pair<bool, QString> essayerVerrou(int fd, const QString& chemin, bool* tientFichier = nullptr)
{
    try {
        const TVerrouFichier verrou(fd, chemin, TType::Exclusif, 100ms);
        if (tientFichier)
            *tientFichier = verrou.TientDossierVerrou();
        return {true, {}};
    } catch (const ErreurFichier& erreur) {
        return {false, erreur.Message()};
    }
}

// Another process holding a lock on the file until it is told to let go, as another program of
// the family would: locks of one process never stop that process itself.
class TAutreProgramme
{
public:
    TAutreProgramme(const QString& chemin, TType type)
    {
        int versParent[2];
        int versEnfant[2];
        if (::pipe(versParent) != 0 || ::pipe(versEnfant) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(versParent[0]);
            ::close(versEnfant[1]);
            const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR);
            char pret = 0;
            try {
                const TVerrouFichier verrou(fd, chemin, type, 0ms);
                pret = 1;
                if (::write(versParent[1], &pret, 1) == 1) {
                    // Holds the lock until the parent closes its end.
                    [[maybe_unused]] const auto fin = ::read(versEnfant[0], &pret, 1);
                }
            } catch (const ErreurFichier&) {
                [[maybe_unused]] const auto ecrit = ::write(versParent[1], &pret, 1);
            }
            ::_exit(0);
        }
        ::close(versParent[1]);
        ::close(versEnfant[0]);
        m_liberer = versEnfant[1];
        char pret = 0;
        m_tient = ::read(versParent[0], &pret, 1) == 1 && pret == 1;
        ::close(versParent[0]);
    }

    ~TAutreProgramme() { lacher(); }

    bool tient() const { return m_tient; }

    void lacher()
    {
        if (m_liberer >= 0)
            ::close(m_liberer);
        m_liberer = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_liberer = -1;
    bool m_tient = false;
};
} // namespace

Q_DECLARE_METATYPE(TEntreeVerrou)

class TestScoresVerrou : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void locksMeetAsTheirTypesSay_data();
    void locksMeetAsTheirTypesSay();
    void waitsForTheOtherProgramToLetGo();
    void releasedWhenDestroyed();
    void writerHoldsAPrivateEmptyLockFolder_data();
    void writerHoldsAPrivateEmptyLockFolder();
    void lockFileOfAnotherMachineMakesAWriterWait();
    void lockFileLeftBehindIsStaleAfterItsAge_data();
    void lockFileLeftBehindIsStaleAfterItsAge();
    void whatIsNoLockFolderIsPassedOverAndKept_data();
    void whatIsNoLockFolderIsPassedOverAndKept();
    void lockFileOfAnotherAccountInADropFolder_data();
    void lockFileOfAnotherAccountInADropFolder();

private:
    QString verrou() const { return TVerrouDossier::Chemin(m_chemin); }

    std::unique_ptr<QTemporaryDir> m_racine;
    QString m_chemin;
    int m_fd = -1;
};

void TestScoresVerrou::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    m_chemin = m_racine->filePath(QStringLiteral("DUPONT.sco"));
    m_fd = ::open(QFile::encodeName(m_chemin).constData(), O_RDWR | O_CREAT, 0644);
    QVERIFY(m_fd >= 0);
}

void TestScoresVerrou::cleanup()
{
    ::close(m_fd);
    m_fd = -1;
}

void TestScoresVerrou::locksMeetAsTheirTypesSay_data()
{
    QTest::addColumn<TType>("autre");
    QTest::addColumn<TType>("nous");
    QTest::addColumn<bool>("obtenu");
    QTest::newRow("writer, writer") << TType::Exclusif << TType::Exclusif << false;
    QTest::newRow("writer, reader") << TType::Exclusif << TType::Partage << false;
    QTest::newRow("reader, writer") << TType::Partage << TType::Exclusif << false;
    QTest::newRow("reader, reader") << TType::Partage << TType::Partage << true;
}

void TestScoresVerrou::locksMeetAsTheirTypesSay()
{
    QFETCH(TType, autre);
    QFETCH(TType, nous);
    QFETCH(bool, obtenu);
    TAutreProgramme programme(m_chemin, autre);
    QVERIFY(programme.tient());
    try {
        const TVerrouFichier verrou(m_fd, m_chemin, nous, 50ms);
        QVERIFY(verrou.EstPose());
        QVERIFY(obtenu);
    } catch (const ErreurFichier& erreur) {
        QVERIFY2(!obtenu, qPrintable(erreur.Message()));
        QVERIFY2(erreur.Message().contains(QDir::toNativeSeparators(m_chemin)),
                 qPrintable(erreur.Message()));
        QVERIFY2(erreur.Message().contains(QStringLiteral("occupé par un autre programme")),
                 qPrintable(erreur.Message()));
    }
}

void TestScoresVerrou::waitsForTheOtherProgramToLetGo()
{
    TAutreProgramme programme(m_chemin, TType::Exclusif);
    QVERIFY(programme.tient());
    // The other program lets go while we wait.
    std::thread lacher([&programme] {
        std::this_thread::sleep_for(100ms);
        programme.lacher();
    });
    bool obtenu = false;
    try {
        const TVerrouFichier verrou(m_fd, m_chemin, TType::Exclusif, 30s);
        obtenu = verrou.EstPose();
    } catch (const ErreurFichier&) {
    }
    lacher.join();
    QVERIFY(obtenu);
}

void TestScoresVerrou::releasedWhenDestroyed()
{
    {
        const TVerrouFichier verrou(m_fd, m_chemin);
    }
    TAutreProgramme programme(m_chemin, TType::Exclusif);
    QVERIFY(programme.tient());
}

void TestScoresVerrou::writerHoldsAPrivateEmptyLockFolder_data()
{
    QTest::addColumn<TType>("type");
    QTest::addColumn<bool>("dossierVerrou");
    QTest::newRow("writer") << TType::Exclusif << true;
    // Readers change nothing: the fcntl lock is enough for them.
    QTest::newRow("reader") << TType::Partage << false;
}

void TestScoresVerrou::writerHoldsAPrivateEmptyLockFolder()
{
    QFETCH(TType, type);
    QFETCH(bool, dossierVerrou);
    QCOMPARE(verrou(), m_chemin + QStringLiteral(".lck"));
    {
        const TVerrouFichier tenu(m_fd, m_chemin, type);
        QCOMPARE(tenu.TientDossierVerrou(), dossierVerrou);
        struct stat etat = {};
        QCOMPARE(::lstat(nomSysteme(verrou()).constData(), &etat) == 0, dossierVerrou);
        if (dossierVerrou) {
            QVERIFY(S_ISDIR(etat.st_mode));
            // Nobody else may look into it, and there is nothing in it: no name, no machine.
            QCOMPARE(etat.st_mode & 0077, mode_t(0));
            QVERIFY(QDir(verrou()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot));
        }
    }
    QVERIFY(!QFile::exists(verrou()));
}

void TestScoresVerrou::lockFileOfAnotherMachineMakesAWriterWait()
{
    // Another machine's lock folder, through a client whose fcntl locks never reach us.
    QVERIFY(QDir().mkdir(verrou()));
    const auto [obtenu, message] = essayerVerrou(m_fd, m_chemin);
    QVERIFY(!obtenu);
    QVERIFY2(message.contains(QStringLiteral("occupé par un autre programme depuis plus de 1 "
                                             "secondes")),
             qPrintable(message));
    QVERIFY(QFile::exists(verrou()));

    // It lets go while we wait: the lock is ours, and so is the next lock folder.
    std::thread lacher([this] {
        std::this_thread::sleep_for(100ms);
        QDir().rmdir(verrou());
    });
    bool tientFichier = false;
    bool obtenuEnsuite = false;
    try {
        const TVerrouFichier tenu(m_fd, m_chemin, TType::Exclusif, 30s);
        tientFichier = tenu.TientDossierVerrou();
        obtenuEnsuite = true;
    } catch (const ErreurFichier&) {
    }
    lacher.join();
    QVERIFY(obtenuEnsuite);
    QVERIFY(tientFichier);
    QVERIFY(!QFile::exists(verrou()));
}

void TestScoresVerrou::lockFileLeftBehindIsStaleAfterItsAge_data()
{
    const qint64 age = TVerrouDossier::ageAbandonne.count();
    QTest::addColumn<qint64>("decalage");
    QTest::addColumn<bool>("abandonne");
    QTest::newRow("just made") << qint64(0) << false;
    QTest::newRow("younger than the limit") << -(age - 10) << false;
    QTest::newRow("older than the limit") << -(age + 10) << true;
    // A clock a little ahead of ours (the server's) still makes it young.
    QTest::newRow("a little ahead") << age - 10 << false;
    // So far ahead that no clock can tell its age: it must not block for ever.
    QTest::newRow("far ahead") << age + 10 << true;
}

void TestScoresVerrou::lockFileLeftBehindIsStaleAfterItsAge()
{
    QFETCH(qint64, decalage);
    QFETCH(bool, abandonne);
    QVERIFY(QDir().mkdir(verrou()));
    QVERIFY(dater(verrou(), decalage));
    bool tientFichier = false;
    const auto [obtenu, message] = essayerVerrou(m_fd, m_chemin, &tientFichier);
    QVERIFY2(obtenu == abandonne, qPrintable(message));
    // A stale one is removed and ours takes its place, then goes with our lock; a live one stays.
    QCOMPARE(tientFichier, abandonne);
    QCOMPARE(QFile::exists(verrou()), !abandonne);
}

void TestScoresVerrou::whatIsNoLockFolderIsPassedOverAndKept_data()
{
    QTest::addColumn<TEntreeVerrou>("entree");
    QTest::newRow("file") << TEntreeVerrou::Fichier;
    QTest::newRow("link") << TEntreeVerrou::Lien;
    QTest::newRow("old folder holding a file") << TEntreeVerrou::DossierPlein;
}

void TestScoresVerrou::whatIsNoLockFolderIsPassedOverAndKept()
{
    QFETCH(TEntreeVerrou, entree);
    const QString cible = m_racine->filePath(QStringLiteral("cible"));
    if (entree == TEntreeVerrou::Fichier) {
        QFile fichier(verrou());
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        // However old: it is not a lock of ours.
        QVERIFY(dater(verrou(), -(TVerrouDossier::ageAbandonne.count() + 10)));
    } else if (entree == TEntreeVerrou::Lien) {
        QVERIFY(QFile::link(cible, verrou()));
    } else {
        QVERIFY(QDir().mkdir(verrou()));
        QFile dedans(verrou() + QStringLiteral("/notes.txt"));
        QVERIFY(dedans.open(QIODevice::WriteOnly));
        dedans.close();
        QVERIFY(dater(verrou(), -(TVerrouDossier::ageAbandonne.count() + 10)));
    }
    bool tientFichier = true;
    const auto [obtenu, message] = essayerVerrou(m_fd, m_chemin, &tientFichier);
    QVERIFY2(obtenu, qPrintable(message));
    QVERIFY(!tientFichier);
    struct stat etat = {};
    QVERIFY(::lstat(nomSysteme(verrou()).constData(), &etat) == 0);
    QCOMPARE(S_ISREG(etat.st_mode), entree == TEntreeVerrou::Fichier);
    QCOMPARE(S_ISLNK(etat.st_mode), entree == TEntreeVerrou::Lien);
    QCOMPARE(S_ISDIR(etat.st_mode), entree == TEntreeVerrou::DossierPlein);
    QVERIFY(!QFile::exists(cible));
}

void TestScoresVerrou::lockFileOfAnotherAccountInADropFolder_data()
{
    QTest::addColumn<bool>("abandonne");
    QTest::newRow("left behind") << true;
    QTest::newRow("held") << false;
}

// A drop folder: pupils may enter it and create files, not list it, and in a sticky folder only
// a file's owner may remove it. Another account's lock folder can be neither read nor removed.
void TestScoresVerrou::lockFileOfAnotherAccountInADropFolder()
{
    QFETCH(bool, abandonne);
    if (!SansPrivileges::estRoot())
        QSKIP("needs root, to leave a lock folder of another account");
    constexpr mode_t dossierDepot = 03773;
    const QString depot = m_racine->filePath(QStringLiteral("depot"));
    QVERIFY(QDir().mkdir(depot));
    QVERIFY(::chmod(nomSysteme(depot).constData(), dossierDepot) == 0);
    QVERIFY(::chmod(nomSysteme(m_racine->path()).constData(), 0755) == 0);
    const QString eleve = depot + QStringLiteral("/DUPONT.sco");
    const QString autre = TVerrouDossier::Chemin(eleve);
    QFile fichier(eleve);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    QVERIFY(::chmod(nomSysteme(eleve).constData(), 0600) == 0);
    QVERIFY(::mkdir(nomSysteme(autre).constData(), 0700) == 0);
    // The pupil's file is the pupil's.
    QVERIFY(::chown(nomSysteme(eleve).constData(), SansPrivileges::utilisateurSansDroits,
                    SansPrivileges::utilisateurSansDroits) == 0);
    // The lock folder is root's.
    QVERIFY(dater(autre, abandonne ? -(TVerrouDossier::ageAbandonne.count() + 10) : 0));
    const auto partie = [&]() -> QString {
        const int fd = ::open(nomSysteme(eleve).constData(), O_RDWR);
        EXIGER(fd >= 0);
        bool tientFichier = true;
        const auto [obtenu, message] = essayerVerrou(fd, eleve, &tientFichier);
        ::close(fd);
        // Left behind: passed over at once, since it may not be removed; held: a busy
        // message once the wait is over, never a wait without end.
        EXIGER(obtenu == abandonne);
        EXIGER(!tientFichier || !obtenu);
        EXIGER(abandonne || message.contains(QStringLiteral("occupé")));
        return QString();
    };
    VERIFIER_SANS_PRIVILEGES(partie, depot);
    QVERIFY(QFile::exists(autre));
    QVERIFY(!QFile::exists(autre + QStringLiteral(".lck")));
}

QTEST_GUILESS_MAIN(TestScoresVerrou)
#include "tst_scores_verrou.moc"
