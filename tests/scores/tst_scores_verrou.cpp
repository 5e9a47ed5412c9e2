// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErreurFichier.h"
#include "VerrouFichier.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using TType = TVerrouFichier::TType;

Q_DECLARE_METATYPE(TVerrouFichier::TType)

namespace {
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

private:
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
        QVERIFY(verrou.estPose());
        QVERIFY(obtenu);
    } catch (const ErreurFichier& erreur) {
        QVERIFY2(!obtenu, qPrintable(erreur.message()));
        QVERIFY2(erreur.message().contains(QDir::toNativeSeparators(m_chemin)),
                 qPrintable(erreur.message()));
        QVERIFY2(erreur.message().contains(QStringLiteral("occupé par un autre programme")),
                 qPrintable(erreur.message()));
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
        obtenu = verrou.estPose();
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

QTEST_GUILESS_MAIN(TestScoresVerrou)
#include "tst_scores_verrou.moc"
