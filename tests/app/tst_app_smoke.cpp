// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as a teacher starts it for a registered pupil (a reading run of level
// 1, the pupil's code on the command line), on a virtual X display of its own with a window
// manager, and played by keys as a pupil plays it: start, answer the first question until the run
// moves on, quit through the closing rule. The pupil's score file then holds the run's score.
//
// The display is Xvfb (which picks a free display number itself, so parallel runs never race),
// the window manager openbox and the keys come from xdotool, all installed by scripts/deps.sh.
// Every step waits for the window it expects (by its title), never for a fixed time.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <scores/store/Enregistrements.h>
#include <scores/store/FichierScores.h>

namespace {

constexpr int AttenteMax = 20000; // ms for any window or the program's end
constexpr int Pas = 50;           // ms between two looks at the display
const QString Code = QStringLiteral("DUPONT");

QString Outil(const QString& nom)
{
    return QStandardPaths::findExecutable(nom);
}

} // namespace

class TestAppSmoke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void partieJoueeEtNoteEnregistree();

private:
    QProcessEnvironment Environnement() const;
    // Runs xdotool on the display; its standard output.
    QString Xdotool(const QStringList& arguments, bool* reussi = nullptr) const;
    // The program's visible windows whose titles match.
    QStringList Fenetres(const QString& titre) const;
    // The first visible window of the program whose title matches, within AttenteMax.
    QString AttendreFenetre(const QString& titre) const;
    // Answers a message box with a key and waits until it is gone.
    bool Repondre(const QString& boite, const QString& touche) const;
    // Brings a window of the program forward, then sends it keys.
    void Touches(const QString& fenetre, const QStringList& touches) const;
    void Taper(const QString& fenetre, const QString& texte) const;

    QProcess m_affichage;
    QProcess m_gestionnaire;
    QString m_display;
    QTemporaryDir m_dossier;
    qint64 m_pid = 0;
};

QProcessEnvironment TestAppSmoke::Environnement() const
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("DISPLAY"), m_display);
    environnement.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environnement.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environnement.remove(QStringLiteral("XAUTHORITY"));
    // Nothing of the user's own folders is read or written.
    environnement.insert(QStringLiteral("HOME"), m_dossier.path());
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dossier.filePath("config"));
    environnement.insert(QStringLiteral("XDG_DATA_HOME"), m_dossier.filePath("data"));
    environnement.insert(QStringLiteral("XDG_CACHE_HOME"), m_dossier.filePath("cache"));
    environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dossier.filePath("runtime"));
    environnement.insert(QStringLiteral("QUORVEL_WINDIR"), m_dossier.filePath("windows"));
    return environnement;
}

void TestAppSmoke::initTestCase()
{
    for (const QString& outil :
         {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool")}) {
        if (Outil(outil).isEmpty())
            QSKIP(qPrintable(outil + QStringLiteral(" is missing: run scripts/deps.sh")));
    }
    QVERIFY(m_dossier.isValid());
    QDir(m_dossier.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(m_dossier.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Xvfb writes the display number it chose to the file descriptor given: its standard output.
    m_affichage.start(Outil(QStringLiteral("Xvfb")),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x800x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY2(m_affichage.waitForStarted(), "Xvfb does not start");
    QElapsedTimer chrono;
    chrono.start();
    while (!m_affichage.canReadLine() && chrono.elapsed() < AttenteMax)
        m_affichage.waitForReadyRead(Pas);
    const QString numero = QString::fromLatin1(m_affichage.readLine()).trimmed();
    QVERIFY2(!numero.isEmpty(), "Xvfb gave no display number");
    m_display = QLatin1Char(':') + numero;

    m_gestionnaire.setProcessEnvironment(Environnement());
    m_gestionnaire.start(Outil(QStringLiteral("openbox")), {});
    QVERIFY2(m_gestionnaire.waitForStarted(), "openbox does not start");
    // The window manager is there once it publishes the desktops.
    bool pret = false;
    for (chrono.restart(); !pret && chrono.elapsed() < AttenteMax; QTest::qWait(Pas))
        Xdotool({QStringLiteral("get_num_desktops")}, &pret);
    QVERIFY2(pret, "openbox does not manage the display");
}

void TestAppSmoke::cleanupTestCase()
{
    for (QProcess* processus : {&m_gestionnaire, &m_affichage}) {
        if (processus->state() == QProcess::NotRunning)
            continue;
        processus->terminate();
        if (!processus->waitForFinished(5000))
            processus->kill();
        processus->waitForFinished();
    }
}

QString TestAppSmoke::Xdotool(const QStringList& arguments, bool* reussi) const
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environnement());
    xdotool.start(Outil(QStringLiteral("xdotool")), arguments);
    const bool fini = xdotool.waitForFinished(AttenteMax);
    if (reussi)
        *reussi = fini && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QStringList TestAppSmoke::Fenetres(const QString& titre) const
{
    // --all: the window must be the program's and have that title.
    const QString fenetres =
        Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--pid"), QString::number(m_pid), QStringLiteral("--name"), titre});
    return fenetres.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestAppSmoke::AttendreFenetre(const QString& titre) const
{
    QElapsedTimer chrono;
    chrono.start();
    do {
        const QStringList fenetres = Fenetres(titre);
        if (!fenetres.isEmpty())
            return fenetres.first();
        QTest::qWait(Pas);
    } while (chrono.elapsed() < AttenteMax);
    return {};
}

bool TestAppSmoke::Repondre(const QString& boite, const QString& touche) const
{
    Touches(boite, {touche});
    QElapsedTimer chrono;
    chrono.start();
    do {
        if (!Fenetres(QStringLiteral(".")).contains(boite))
            return true;
        QTest::qWait(Pas);
    } while (chrono.elapsed() < AttenteMax);
    return false;
}

void TestAppSmoke::Touches(const QString& fenetre, const QStringList& touches) const
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + touches);
}

void TestAppSmoke::Taper(const QString& fenetre, const QString& texte) const
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    Xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), texte});
}

void TestAppSmoke::partieJoueeEtNoteEnregistree()
{
    // The family's ini file names the scores folder, which holds the pupil's file.
    const QString windows = m_dossier.filePath("windows");
    const QString scores = m_dossier.filePath("scores");
    QVERIFY(QDir().mkpath(windows));
    QVERIFY(QDir().mkpath(scores));
    QFile ini(QDir(windows).filePath(QStringLiteral("quorvel.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Installation]\r\nScores=" + QFile::encodeName(scores) + "\r\n");
    ini.close();
    TFicheEleve fiche;
    fiche.Nom = "DUPONT";
    fiche.Prenom = "Jean";
    fiche.Classe = "CM2";
    QVERIFY(CreerFiche(scores, Code, fiche));
    QCOMPARE(LireLignes(scores, Code)->lignes.size(), 0);

    QProcess cartilo;
    cartilo.setProcessEnvironment(Environnement());
    cartilo.setProcessChannelMode(QProcess::ForwardedChannels);
    cartilo.start(QStringLiteral(CARTILO_EXECUTABLE), {QStringLiteral("/-1"), Code});
    QVERIFY2(cartilo.waitForStarted(), CARTILO_EXECUTABLE);
    m_pid = cartilo.processId();
    const auto arreter = qScopeGuard([&] {
        if (cartilo.state() != QProcess::NotRunning) {
            cartilo.kill();
            cartilo.waitForFinished();
        }
    });

    // The pupil is known: the window comes without the identification; Alt+C starts the run.
    const QString fenetre = AttendreFenetre(QStringLiteral("^Cartilo"));
    QVERIFY2(!fenetre.isEmpty(), "no main window");
    Touches(fenetre, {QStringLiteral("alt+c")});

    // A reading question of level 1, whose point has positive coordinates: the answer box has
    // the focus. Each wrong pair costs 4 of the question's 20 points; the sixth has none left,
    // and the question is skipped.
    for (int essai = 1; essai <= 6; ++essai) {
        Touches(fenetre, {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        Taper(fenetre, QStringLiteral("(-1;-1)"));
        Touches(fenetre, {QStringLiteral("Return")});
        const QString erreur = AttendreFenetre(QStringLiteral("^Erreur"));
        QVERIFY2(!erreur.isEmpty(), qPrintable(QStringLiteral("no answer to try %1").arg(essai)));
        QVERIFY(Repondre(erreur, QStringLiteral("Return")));
    }
    const QString passee = AttendreFenetre(QStringLiteral("^Tentatives"));
    QVERIFY2(!passee.isEmpty(), "the first question is not skipped");
    QVERIFY(Repondre(passee, QStringLiteral("Return")));

    // Quitting before the end asks first ("Oui" is Alt+O), then records the score and shows it.
    Touches(fenetre, {QStringLiteral("alt+q")});
    const QString question = AttendreFenetre(QStringLiteral("^Quitter"));
    QVERIFY2(!question.isEmpty(), "no confirmation");
    QVERIFY(Repondre(question, QStringLiteral("alt+o")));
    const QString info = AttendreFenetre(QStringLiteral("^Info score"));
    QVERIFY2(!info.isEmpty(), "no score message");
    Touches(info, {QStringLiteral("Return")});
    QVERIFY2(cartilo.waitForFinished(AttenteMax), "the program does not end");
    QCOMPARE(cartilo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cartilo.exitCode(), 0);

    const std::optional<TLignesLues> lues = LireLignes(scores, Code);
    QVERIFY(lues);
    QCOMPARE(lues->lignes.size(), 1);
    const TLigneScore& ligne = lues->lignes.first();
    QCOMPARE(ligne.Theme.Octets(), QByteArray("CARTI1Lu"));
    QCOMPARE(ligne.NbEssais, quint16(1));
}

QTEST_GUILESS_MAIN(TestAppSmoke)
#include "tst_app_smoke.moc"
