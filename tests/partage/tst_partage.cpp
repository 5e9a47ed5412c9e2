// SPDX-License-Identifier: GPL-3.0-or-later
// The store on a school's share: a Samba server on 127.0.0.1 reached by two classroom machines
// through smbnetfs, a client that keeps its locks to itself (scripts/partage.sh). Runs as root
// only, as CI does; skips with the reason otherwise.
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/LecteurClasse.h>
#include <memory>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <unistd.h>

namespace {
constexpr int enregistrementsParPoste = 24;
// Calls of one recorded run (score line and journal line) once the journal exists.
constexpr int appelsMaxParEnregistrement = 25;
constexpr int attenteProgrammeMs = 120000;

QString outilManquant()
{
    const QStringList chemins = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                 QStringLiteral("/sbin"), QStringLiteral("/bin")};
    for (const char* outil : {"smbd", "smbnetfs", "fusermount3", "unshare", "nsenter", "ip"}) {
        QString nom = QString::fromLatin1(outil);
        if (QStandardPaths::findExecutable(nom).isEmpty() &&
            QStandardPaths::findExecutable(nom, chemins).isEmpty())
            return nom;
    }
    return {};
}

TFicheEleve ficheDupont()
{
    TFicheEleve fiche;
    fiche.Nom.Affecter("DUPONT");
    fiche.Prenom.Affecter("Lea");
    fiche.Classe.Affecter("CM1");
    return fiche;
}

// The system calls of each run in an strace log, cut at the driver's marks.
QList<QStringList> appelsParEnregistrement(const QString& journal)
{
    QFile fichier(journal);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> tours;
    bool dedans = false;
    while (!fichier.atEnd()) {
        const QString ligne = QString::fromUtf8(fichier.readLine()).trimmed();
        if (ligne.contains(QLatin1String("cartilo-enregistrement-debut"))) {
            tours.append(QStringList());
            dedans = true;
        } else if (ligne.contains(QLatin1String("cartilo-enregistrement-fin"))) {
            dedans = false;
        } else if (dedans && !ligne.contains(QLatin1String("resumed>")) &&
                   !ligne.contains(QLatin1String("+++ exited"))) {
            // A call another thread interrupted is logged twice: its second half is not counted.
            tours.last().append(ligne);
        }
    }
    return tours;
}
} // namespace

class TestPartage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void twoMachinesRecordingForOnePupilLoseNothing_data();
    void twoMachinesRecordingForOnePupilLoseNothing();
    void recordingMakesFewCallsAndListsNoFolder();
    void overviewKeepsItsReadsInFlightOnTheShare();

private:
    QString serveur() const { return m_rig->filePath(QStringLiteral("serveur")); }
    QProcess*
    lancer(const QString& programme, const QStringList& arguments,
           const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment());
    void partage(const QStringList& arguments, QString* sortie = nullptr);

    std::unique_ptr<QTemporaryDir> m_rig;
    QStringList m_postes;
    QList<std::shared_ptr<QProcess>> m_processus;
    QString m_code;
    int m_eleves = 0;
};

void TestPartage::partage(const QStringList& arguments, QString* sortie)
{
    QProcess script;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("CARTILO_RALENTIR"), QStringLiteral(CARTILO_RALENTIR));
    script.setProcessEnvironment(environnement);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(CARTILO_PARTAGE_SH), arguments);
    QVERIFY(script.waitForFinished(attenteProgrammeMs));
    QCOMPARE(script.exitCode(), 0);
    if (sortie)
        *sortie = QString::fromUtf8(script.readAllStandardOutput());
}

void TestPartage::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("The share tests need root (a Samba server, a network namespace and FUSE mounts): "
              "run them as root, as CI does.");
    if (QStringLiteral(CARTILO_RALENTIR).isEmpty())
        QSKIP("The delaying passthrough was not built (libfuse3-dev is missing): run "
              "scripts/deps.sh --partage, then build again.");
    if (const QString manquant = outilManquant(); !manquant.isEmpty())
        QSKIP(qPrintable(manquant + QStringLiteral(" is missing: run scripts/deps.sh --partage.")));
    m_rig = std::make_unique<QTemporaryDir>();
    QVERIFY(m_rig->isValid());
    QString sortie;
    // Taken down by itself should this test be killed.
    partage({QStringLiteral("monter"), m_rig->path(), QStringLiteral("--garde"),
             QString::number(QCoreApplication::applicationPid())},
            &sortie);
    m_postes = sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(m_postes.size(), 2);
}

void TestPartage::cleanupTestCase()
{
    if (m_rig)
        partage({QStringLiteral("demonter"), m_rig->path()});
}

void TestPartage::init()
{
    m_processus.clear();
    // A pupil of its own for each test: a file removed on the server behind the clients' backs
    // would still be in their caches.
    m_code = QString::fromLatin1(QTest::currentTestFunction()).left(1).toUpper() +
             QStringLiteral("ELEVE") + QString::number(++m_eleves);
    QVERIFY(CreerFiche(m_postes[0], m_code, ficheDupont()));
}

QProcess* TestPartage::lancer(const QString& programme, const QStringList& arguments,
                              const QProcessEnvironment& environnement)
{
    auto processus = std::make_shared<QProcess>();
    processus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processus->setProcessEnvironment(environnement);
    processus->start(programme, arguments);
    m_processus.append(processus);
    return processus.get();
}

void TestPartage::twoMachinesRecordingForOnePupilLoseNothing_data()
{
    QTest::addColumn<bool>("passage");
    // smbnetfs itself, with the attributes it keeps for a second.
    QTest::newRow("smbnetfs") << false;
    // And through the passthrough above it, as the delayed measures run.
    QTest::newRow("smbnetfs and the passthrough") << true;
}

void TestPartage::twoMachinesRecordingForOnePupilLoseNothing()
{
    QFETCH(bool, passage);
    QStringList postes = m_postes;
    if (!passage)
        for (int poste = 0; poste < 2; ++poste)
            postes[poste] =
                m_rig->filePath(QStringLiteral("smb%1/127.0.0.1/cartilo").arg(poste + 1));
    const QString depart = m_rig->filePath(QStringLiteral("depart"));
    QFile::remove(depart);
    for (int poste = 0; poste < 2; ++poste)
        QVERIFY(lancer(QStringLiteral(CARTILO_ENREGISTREUR),
                       {postes[poste], m_code, QString::number(enregistrementsParPoste),
                        QStringLiteral("--niveau"), QString::number(poste + 1),
                        QStringLiteral("--depart"), depart})
                    ->waitForStarted());
    // Both machines start recording at the same moment.
    QFile signal(depart);
    QVERIFY(signal.open(QIODevice::WriteOnly));
    signal.close();
    for (const auto& processus : std::as_const(m_processus)) {
        QVERIFY(processus->waitForFinished(attenteProgrammeMs));
        QCOMPARE(processus->exitCode(), 0);
    }

    // Read on the server's own disk.
    const auto lues = LireLignes(serveur(), m_code);
    QVERIFY(lues);
    QCOMPARE(lues->lignes.size(), 1);
    QCOMPARE(lues->lignes[0].NbEssais, quint16(2 * enregistrementsParPoste));
    const TLectureJournal journal =
        LireJournal(QDir(serveur()).filePath(m_code + QStringLiteral(".jnl")));
    QCOMPARE(journal.etat, TLectureJournal::TEtat::Lu);
    QVERIFY(journal.abimees.isEmpty());
    QSet<QPair<int, int>> tours;
    for (const TLigneJournal& ligne : journal.lignes)
        tours.insert({ligne.niveau, ligne.score});
    QCOMPARE(journal.lignes.size(), 2 * enregistrementsParPoste);
    QCOMPARE(tours.size(), 2 * enregistrementsParPoste);
}

void TestPartage::recordingMakesFewCallsAndListsNoFolder()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is missing: run scripts/deps.sh --partage.");
    const QString trace = m_rig->filePath(QStringLiteral("trace"));
    // The leak checker of a sanitized build cannot work under a tracer.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    const QString optionsAsan = environnement.value(QStringLiteral("ASAN_OPTIONS"));
    environnement.insert(QStringLiteral("ASAN_OPTIONS"),
                         optionsAsan + QLatin1String(optionsAsan.isEmpty() ? "" : ":") +
                             QStringLiteral("detect_leaks=0"));
    QProcess* processus =
        lancer(strace,
               {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=file,desc"),
                QStringLiteral("-o"), trace, QStringLiteral(CARTILO_ENREGISTREUR), m_postes[0],
                m_code, QStringLiteral("3")},
               environnement);
    QVERIFY(processus->waitForFinished(attenteProgrammeMs));
    QCOMPARE(processus->exitCode(), 0);
    const QList<QStringList> tours = appelsParEnregistrement(trace);
    QCOMPARE(tours.size(), 3);
    // No run lists the folder, not even the first, which creates the journal; the others are a
    // run as every later one.
    for (qsizetype tour = 0; tour < tours.size(); ++tour) {
        for (const QString& appel : std::as_const(tours[tour]))
            QVERIFY2(!appel.contains(QLatin1String("getdents")) &&
                         !appel.contains(QLatin1String("O_DIRECTORY")),
                     qPrintable(QStringLiteral("a recording lists a folder: ") + appel));
        if (tour > 0)
            QVERIFY2(tours[tour].size() <= appelsMaxParEnregistrement,
                     qPrintable(tours[tour].join(QLatin1Char('\n'))));
    }
}

// A share answers each call after a round trip: the overview reading a class there keeps many
// reads in flight, however few processors the teacher's machine has.
void TestPartage::overviewKeepsItsReadsInFlightOnTheShare()
{
    for (const QString& poste : std::as_const(m_postes))
        QCOMPARE(TLecteurClasse::lecturesEnVolPour(poste), TLecteurClasse::LecturesEnVol);
}

QTEST_GUILESS_MAIN(TestPartage)
#include "tst_partage.moc"
