// SPDX-License-Identifier: GPL-3.0-or-later
// The score keeper: its score, the pupil's identification at start and the recording of scores.
#include "OutilsDialogues.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <memory>
#include <scores/dialogs/CodeElev.h>
#include <scores/dialogs/Quorscor.h>
#include <scores/dialogs/Scores.h>
#include <scores/store/DossierScores.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierIni.h>
#include <scores/store/FichierScores.h>
#include <sys/wait.h>
#include <unistd.h>

// Whether an identification dialog was built while it lives: its controls are added to it.
class TGuetteurDialogue : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the main thread, so the
    // dialog is noticed without the test holding a pointer to it.
    TGuetteurDialogue() { qApp->installEventFilter(this); }
    ~TGuetteurDialogue() override { qApp->removeEventFilter(this); }
    bool Construit() const { return m_construit; }

protected:
    // The class is matched by its meta-object name on whatever event reaches the object. The flag
    // only ever goes from false to true, so it still tells the truth after the dialog is
    // destroyed. Returning false lets the event go on to its receiver.
    bool eventFilter(QObject* objet, QEvent*) override
    {
        m_construit = m_construit || objet->inherits("TCodeEleveForm");
        return false;
    }

private:
    bool m_construit = false;
};

namespace {
// The first line of the folder's problem as the unprivileged user "nobody" (65534) sees it.
QString ProblemeCommePersonne(const QString& dossier)
{
    // The child works on a copy of the memory, so its answer can only come back through this pipe,
    // as UTF-8 bytes.
    int tube[2];
    if (pipe(tube) != 0)
        return QStringLiteral("(pipe)");
    // The change of user happens in a child because a process that gives up root this way cannot
    // take it back, and the remaining tests still run in the parent.
    const pid_t enfant = fork();
    if (enfant == 0) {
        close(tube[0]);
        constexpr uid_t personne = 65534;
        // The group goes first: once the user is no longer root, the process may not change its
        // group. The child leaves with _exit throughout, so the parent's exit handlers and static
        // destructors do not run a second time in the copy.
        if (setgid(personne) != 0 || setuid(personne) != 0)
            _exit(2);
        const std::optional<QString> probleme = TQuorScore::ProblemeDossierScores(dossier);
        // No problem is sent as zero bytes, which the parent returns as an empty string. Otherwise
        // only the text before the first line break is sent, so it can be compared with the
        // message's opening words.
        const QByteArray ligne = probleme ? probleme->section(u'\n', 0, 0).toUtf8() : "";
        // A short or failed write gives exit code 3, which the parent turns into "(child failed)"
        // instead of accepting a cut text.
        const bool ecrit = write(tube[1], ligne.constData(), size_t(ligne.size())) == ligne.size();
        _exit(ecrit ? 0 : 3);
    }
    // The parent has to close its own copy of the writing end: while one stays open, the read
    // below never meets the end of the data and would block for good.
    close(tube[1]);
    QByteArray lu;
    char morceau[256];
    // Bytes are gathered in blocks of up to 256 and decoded only at the end, so an accented letter
    // split between two blocks is still read correctly.
    for (ssize_t n; (n = read(tube[0], morceau, sizeof morceau)) > 0;)
        lu.append(morceau, n);
    close(tube[0]);
    int etat = 0;
    // Waiting comes after reading, so the child can never be stuck on a full pipe while the parent
    // waits for its exit.
    waitpid(enfant, &etat, 0);
    return WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? QString::fromUtf8(lu)
                                                     : QStringLiteral("(child failed)");
}
} // namespace

// Tests of one keeper working on a test scores folder, with its messages captured and its request
// to end the program counted. Helpers write pupil files; each test then drives the keeper and
// checks the files, the messages and the dialogs.
class TestGardienScores : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the keeper goes first, then the message recorder
    // whose function it was given, and the folders last.
    std::unique_ptr<TDossiersDeTest> m_dossiers;
    std::unique_ptr<TMessagesDeTest> m_messages;
    std::unique_ptr<TQuorScore> m_gardien;
    // Counts the calls to the callback given to setTerminer, which stands in for really quitting.
    int m_finsDemandees = 0;

    // Writes the pupil's .sco file: the pupil's record first, then the score lines. Without lines
    // the file is exactly TFicheEleve::taille bytes long, which other tests use to show that
    // nothing was added.
    void ecrirePupille(const QString& code, const TFicheEleve& fiche,
                       const QList<TLigneScore>& lignes = {})
    {
        m_dossiers->ecrire(code + QStringLiteral(".sco"), fichierScores(fiche, lignes));
    }
    // Identifies the pupil named on the command line, without any dialog.
    void identifierDupont()
    {
        // The file has to exist before Identifier runs: a code from the command line is accepted
        // only when its file can be read and gives a family name.
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        m_gardien->setArguments({QStringLiteral("/2"), QStringLiteral("DUPONT")});
        QVERIFY(m_gardien->Identifier());
    }
    // The program name as a score line stores it, cut to 8 characters: TST_SCORES_KEEPER becomes
    // TST_SCOR.
    QString programme() const { return m_gardien->Programme().left(8); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no score,
    // pupil or message passes from one row to the next.
    void init()
    {
        m_dossiers = std::make_unique<TDossiersDeTest>();
        m_messages = std::make_unique<TMessagesDeTest>();
        m_gardien = std::make_unique<TQuorScore>();
        m_gardien->setFonctionMessage(m_messages->fonction());
        // With an empty list no pupil is named until a test sets its own arguments.
        m_gardien->setArguments({});
        m_finsDemandees = 0;
        m_gardien->setTerminer([this] { ++m_finsDemandees; });
        m_gardien->setTheme(QStringLiteral("REPERAGE"));
    }

    void programmeNamesTheExecutable_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("programme");
        QTest::newRow("Linux, no extension") << "/usr/bin/cartilo"
                                             << "CARTILO";
        QTest::newRow("Windows") << "C:/QUORVEL/CARTILO.EXE"
                                 << "CARTILO";
        QTest::newRow("lower-case extension") << "C:/Quorvel/cartilo.exe"
                                              << "CARTILO";
        // The name is cut at its first full stop, not its last: carti.lo.bin gives CARTI, not
        // CARTI.LO.
        QTest::newRow("first full stop") << "/opt/carti.lo.bin"
                                         << "CARTI";
        // The folder is dropped before the full stop is looked for; otherwise the one in v1.2
        // would cut the path there.
        QTest::newRow("full stop in the folder") << "/opt/v1.2/cartilo"
                                                 << "CARTILO";
    }
    void programmeNamesTheExecutable()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, programme);
        QCOMPARE(TQuorScore::NomProgramme(chemin), programme);
    }

    void startsEmpty()
    {
        QCOMPARE(m_gardien->Note(), 0);
        // Without a path given, the name comes from the running executable, so renaming this test
        // program breaks this line.
        QCOMPARE(m_gardien->Programme(), QStringLiteral("TST_SCORES_KEEPER"));
        // The folder stays empty until an identification looks it up or setDossierScores gives it.
        QVERIFY(m_gardien->DossierScores().isEmpty());
        QVERIFY(m_gardien->CodeEleve().isEmpty());
        QVERIFY(m_gardien->Nom().isEmpty());
        // Building the keeper does not touch the ini file.
        QCOMPARE(TFichierIni(CheminFichierIni()).LireTexte("Installation", "Scores", {}),
                 QDir::toNativeSeparators(m_dossiers->dossierScores()));
    }

    void noteIsClamped_data()
    {
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("signaux");
        QTest::newRow("in range") << 45 << 45 << 1;
        // 130 is brought down to 100, which differs from the starting 0, so one signal is sent.
        QTest::newRow("above 100") << 130 << 100 << 1;
        // -5 is brought up to 0, which the keeper already holds, so no signal is sent: the
        // comparison is made on the clamped value, not on the one passed in.
        QTest::newRow("negative") << -5 << 0 << 0;
        QTest::newRow("same value") << 0 << 0 << 0;
        QTest::newRow("bounds") << 100 << 100 << 1;
    }
    void noteIsClamped()
    {
        QFETCH(int, valeur);
        QFETCH(int, note);
        QFETCH(int, signaux);
        // The spy is connected before the change, since it records only the signals sent after its
        // creation.
        QSignalSpy changements(m_gardien.get(), &TQuorScore::NoteChangee);
        m_gardien->setNote(valeur);
        QCOMPARE(m_gardien->Note(), note);
        QCOMPARE(changements.size(), signaux);
    }

    // A scores folder that cannot keep the scores is said once, at the first identification,
    // naming the folder and the ini file; the pupil still plays.
    void unusableScoresFolderIsSaidAtIdentification_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("debut");
        QTest::newRow("missing") << "absent"
                                 << "Le dossier des scores n'existe pas :";
        // The folder name carries a terminal escape sequence, opened by ESC and closed by BEL. It
        // starts with "absent" like the row above, so the same branch below handles it.
        QTest::newRow("missing, control characters in its name")
            << "absent\x1b]0;pirate\x07"
            << "Le dossier des scores n'existe pas :";
        QTest::newRow("a file") << "fichier"
                                << "Le dossier des scores n'est pas un dossier :";
        QTest::newRow("read-only") << "lecture seule"
                                   << "Le dossier des scores ne peut pas être modifié :";
        // An empty opening means that no message at all is expected.
        QTest::newRow("usable") << "bon" << QString();
    }
    void unusableScoresFolderIsSaidAtIdentification()
    {
        QFETCH(QString, cas);
        QFETCH(QString, debut);
        QString dossier = m_dossiers->dossierScores();
        if (cas.startsWith(QLatin1String("absent")))
            dossier = QDir(dossier).filePath(cas);
        if (cas == QLatin1String("fichier")) {
            m_dossiers->ecrire(QStringLiteral("NOTES.TXT"), "notes");
            dossier = m_dossiers->Chemin(QStringLiteral("NOTES.TXT"));
        }
        // Gives the folder its write permission back however the test ends, including the early
        // returns of a failed QVERIFY, so that its contents can be removed afterwards.
        const auto retablir = qScopeGuard([this] {
            QFile::setPermissions(m_dossiers->dossierScores(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (cas == QLatin1String("lecture seule")) {
            // Group and others keep the right to read and enter, because the child running as
            // "nobody" reaches the folder as one of the others: only writing must be refused, not
            // access.
            QVERIFY(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup |
                                                       QFile::ReadOther | QFile::ExeOther));
            // Under root this row ends here: only the first line of the problem is compared, and
            // the checks on the message box below are not run.
            if (geteuid() == 0) {
                // Root writes in any folder: the check runs in a child as the user "nobody".
                QCOMPARE(ProblemeCommePersonne(dossier), debut);
                return;
            }
        }
        // The keeper learns its folder from the ini file during Identifier, so the entry has to be
        // written before that call.
        TFichierIni(CheminFichierIni())
            .EcrireTexte("Installation", "Scores", QDir::toNativeSeparators(dossier));
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        m_gardien->setArguments({QStringLiteral("DUPONT")});
        // Named on the command line, the pupil is accepted without the dialog where the file can
        // be read; elsewhere the dialog asks and is cancelled.
        const bool lisible = cas == QLatin1String("bon") || cas == QLatin1String("lecture seule");
        // The reaction is set up before Identifier because the modal dialog blocks that call until
        // it is closed.
        if (!lisible)
            quandModal<TCodeEleveForm>([](TCodeEleveForm* d) { d->reject(); });
        QCOMPARE(m_gardien->Identifier(), lisible);
        if (debut.isEmpty()) {
            QVERIFY(m_messages->recus().isEmpty());
            return;
        }
        QCOMPARE(m_messages->recus().size(), 1);
        const TMessage& message = m_messages->recus().first();
        QVERIFY2(message.texte.startsWith(debut), qPrintable(message.texte));
        // The folder's name is shown with its control characters made visible.
        const QString visible = QDir::toNativeSeparators(dossier)
                                    .replace(QLatin1Char('\x1b'), QStringLiteral("\\x1b"))
                                    .replace(QLatin1Char('\x07'), QStringLiteral("\\x07"));
        // The name must appear with each control character spelt out, for instance ESC as the four
        // characters \x1b, and the next check makes sure that the raw characters are gone.
        QVERIFY2(message.texte.contains(QStringLiteral("« %1 »").arg(visible)),
                 qPrintable(message.texte));
        QVERIFY(!message.texte.contains(QChar(0x1b)) && !message.texte.contains(QChar(0x07)));
        QVERIFY(message.texte.contains(QDir::toNativeSeparators(CheminFichierIni())));
        QVERIFY(
            message.texte.contains(QStringLiteral("Tes scores ne pourront pas être enregistrés.")));
        QCOMPARE(message.titre, QStringLiteral("Dossier des scores"));
        QCOMPARE(message.icone, QMessageBox::Warning);
        // Said once: a second identification in the same run does not repeat it.
        quandModal<TCodeEleveForm>([](TCodeEleveForm* d) { d->reject(); });
        // The result is of no interest here: only the number of messages matters, and it must stay
        // at 1.
        m_gardien->Identifier();
        QCOMPARE(m_messages->recus().size(), 1);
    }

    void commandLineNamesThePupil_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialogueMontre");
        QTest::addColumn<QString>("codeDansLaBoite");
        // The level switch is passed over and the .SCO extension is dropped to give the code.
        QTest::newRow("score file") << QStringList{"/2", "DUPONT.SCO"} << false << "";
        // Case is ignored when the file is looked up: dupont.sco finds DUPONT.sco. The code may
        // keep the case that was typed, hence the toUpper in the check below.
        QTest::newRow("lower-case extension") << QStringList{"dupont.sco"} << false << "";
        QTest::newRow("plain code") << QStringList{"/-1", "DUPONT"} << false << "";
        // An argument with a folder in it is not taken as a code, even though its file name
        // matches an existing pupil.
        QTest::newRow("path") << QStringList{"C:\\NOTES\\DUPONT.SCO"} << true << "";
        QTest::newRow("configuration") << QStringList{"DUPONT.CFG"} << true << "";
        QTest::newRow("level switch only") << QStringList{"/2"} << true << "";
        // No file exists for this code, so the dialog opens with an empty box.
        QTest::newRow("unknown code") << QStringList{"MARTIN"} << true << "";
        // The file exists but its record has no family name. That is not enough to accept the
        // pupil, yet the code is put in the dialog's box for completion.
        QTest::newRow("first name only") << QStringList{"SANSNOM"} << true << "SANSNOM";
    }
    void commandLineNamesThePupil()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialogueMontre);
        QFETCH(QString, codeDansLaBoite);
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        ecrirePupille(QStringLiteral("SANSNOM"), ficheDe("", "Léa", "CM2"));
        m_gardien->setArguments(arguments);
        bool montre = false;
        QString boite;
        if (dialogueMontre)
            quandModal<TCodeEleveForm>([&](TCodeEleveForm* dialogue) {
                montre = true;
                boite = dialogue->TexteCode();
                QTest::mouseClick(enfant<QPushButton>(dialogue, "BitBtnAnnuler"), Qt::LeftButton);
            });
        // Created just before the call, so it reports only a dialog built by Identifier. It also
        // catches one that is built but never shown, which the modal reaction could not see.
        const TGuetteurDialogue guetteur;
        const bool identifie = m_gardien->Identifier();
        QCOMPARE(identifie, !dialogueMontre);
        QCOMPARE(montre, dialogueMontre);
        // A pupil known from the command line costs no dialog at all.
        QCOMPARE(guetteur.Construit(), dialogueMontre);
        QCOMPARE(boite, codeDansLaBoite);
        if (identifie) {
            QCOMPARE(m_gardien->CodeEleve().toUpper(), QStringLiteral("DUPONT"));
            QCOMPARE(m_gardien->Nom(), QStringLiteral("DUPONT"));
            QCOMPARE(m_gardien->Prenom(), QStringLiteral("Zoé"));
            QCOMPARE(m_gardien->Classe(), QStringLiteral("CM1"));
        }
        // Cancelling ends the program only when nobody is known.
        QCOMPARE(m_finsDemandees, m_gardien->CodeEleve().isEmpty() ? 1 : 0);
    }

    void identificationLooksTheFolderUp()
    {
        QFile ini(CheminFichierIni());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const QString dossier = QDir::toNativeSeparators(m_dossiers->dossierScores());
        // The folder is written with a separator at its end, while the check below expects it
        // without: the keeper removes it when it looks the folder up.
        ini.write(
            ("[Installation]\r\nScores=" + dossier + QDir::separator() + "\r\n").toLocal8Bit());
        ini.close();
        identifierDupont();
        QCOMPARE(m_gardien->DossierScores(), dossier);
    }

    // The folder of every account: the account's own file is not written, and a folder that
    // cannot keep the scores is blamed on the file that names it.
    void folderOfTheSystemFileStaysThere()
    {
        const QTemporaryDir etc;
        QVERIFY(etc.isValid());
        // Set before CheminFichierIniSysteme is called, so that the system file is written in the
        // temporary folder. The guard removes the variable so that later tests do not see it.
        qputenv("QUORVEL_ETC", etc.path().toLocal8Bit());
        const auto retablir = qScopeGuard([] { qunsetenv("QUORVEL_ETC"); });
        QFile ini(CheminFichierIni());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The account's file exists but names no scores folder, so the lookup has to go on to the
        // system file.
        ini.write("[Cartilo]\r\nCoach=1\r\n");
        ini.close();
        const QString absent = QDir(m_dossiers->dossierScores()).filePath(QStringLiteral("absent"));
        QFile systeme(CheminFichierIniSysteme());
        QVERIFY(systeme.open(QIODevice::WriteOnly));
        systeme.write("[Installation]\nScores=" + QDir::toNativeSeparators(absent).toLocal8Bit() +
                      "\n");
        systeme.close();
        quandModal<TCodeEleveForm>([](TCodeEleveForm* d) { d->reject(); });
        m_gardien->Identifier();
        QCOMPARE(m_gardien->DossierScores(), QDir::toNativeSeparators(absent));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The comparison is byte for byte: adding the folder found elsewhere, or merely rewriting
        // the line ends, would fail it.
        QCOMPARE(ini.readAll(), QByteArray("[Cartilo]\r\nCoach=1\r\n"));
        QCOMPARE(m_messages->recus().size(), 1);
        const QString texte = m_messages->recus().first().texte;
        QVERIFY2(texte.contains(QDir::toNativeSeparators(CheminFichierIniSysteme())),
                 qPrintable(texte));
        QVERIFY(!texte.contains(QDir::toNativeSeparators(CheminFichierIni())));
    }

    void secondIdentificationAlwaysAsks()
    {
        identifierDupont();
        bool montre = false;
        QString boite;
        // The arguments still name DUPONT, but they serve for the first identification only. This
        // time the dialog opens with the current code in its box, and cancelling it keeps the
        // pupil and does not end the program.
        quandModal<TCodeEleveForm>([&](TCodeEleveForm* dialogue) {
            montre = true;
            boite = dialogue->TexteCode();
            QTest::keyClick(dialogue, Qt::Key_Escape);
        });
        QVERIFY(!m_gardien->Identifier());
        QVERIFY(montre);
        QCOMPARE(boite, QStringLiteral("DUPONT"));
        QCOMPARE(m_gardien->Nom(), QStringLiteral("DUPONT"));
        QCOMPARE(m_finsDemandees, 0);
    }

    void recordingTwiceKeepsOneLine()
    {
        identifierDupont();
        // Only the first 8 characters of the theme key the line.
        m_gardien->setTheme(QStringLiteral("REPERAGE12"));
        m_gardien->setNote(40);
        m_gardien->EnregistrerScore();
        m_gardien->setNote(70);
        m_gardien->EnregistrerScore();
        const QByteArray fichier = m_dossiers->lire(QStringLiteral("DUPONT.sco"));
        // The exact size shows that the second recording updated the line of the same theme and
        // program instead of adding another.
        QCOMPARE(fichier.size(), TFicheEleve::taille + TLigneScore::taille);
        const TLigneScore ligne = TLigneScore::DepuisOctets(fichier.mid(TFicheEleve::taille));
        QCOMPARE(ligne.Theme.Octets(), QByteArray("REPERAGE"));
        QCOMPARE(ligne.Programme.Octets(), programme().toLatin1());
        QCOMPARE(ligne.NbEssais, quint16(2));
        QCOMPARE(ligne.Resultat, quint16(70));

        // 45 is set but not recorded, which separates the current score from the 70 held in the
        // file.
        m_gardien->setNote(45);
        m_gardien->AfficherScore();
        QCOMPARE(m_messages->recus().size(), 1);
        const TMessage& message = m_messages->recus().first();
        QCOMPARE(message.texte,
                 QStringLiteral("45 : score actuel\n2 : nombre d'essais\n70 : score inscrit"));
        QCOMPARE(message.titre, QStringLiteral("Etat du Score"));
        QCOMPARE(message.icone, QMessageBox::NoIcon);
        QCOMPARE(message.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void recordingCountStopsAtItsLargestValue()
    {
        identifierDupont();
        // The file is replaced after the identification, and the keeper works from this new
        // content when it records. The count already holds 65535, the largest value of a quint16,
        // where one more would wrap round to 0.
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"),
                      {ligneDe("REPERAGE", programme(), 65535, 10)});
        m_gardien->setNote(20);
        m_gardien->EnregistrerScore();
        const QByteArray fichier = m_dossiers->lire(QStringLiteral("DUPONT.sco"));
        const TLigneScore ligne = TLigneScore::DepuisOctets(fichier.mid(TFicheEleve::taille));
        QCOMPARE(ligne.NbEssais, quint16(65535));
        // The score is still updated when the count can no longer rise.
        QCOMPARE(ligne.Resultat, quint16(20));
    }

    void nobodyIdentifiedWritesNothing()
    {
        // The folder is given by hand because no identification has looked it up. What prevents
        // the writing is then the absence of a pupil, not the absence of a folder.
        m_gardien->setDossierScores(m_dossiers->dossierScores());
        ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        m_gardien->setNote(80);
        m_gardien->EnregistrerScore();
        m_gardien->AfficherScore();
        QCOMPARE(m_messages->textes(),
                 QStringList("80 : score actuel\n0 : nombre d'essais\n0 : score inscrit"));
        // The folder's list shows that no new file was created; the size checked next shows that
        // no line was added to the existing one.
        QCOMPARE(QDir(m_dossiers->dossierScores()).entryList(QDir::Files),
                 QStringList("DUPONT.sco"));
        QCOMPARE(m_dossiers->lire(QStringLiteral("DUPONT.sco")).size(), TFicheEleve::taille);
    }

    void recordingARunReachesBothFiles_data()
    {
        QTest::addColumn<bool>("inscrit");
        QTest::addColumn<bool>("journalDossier");
        QTest::addColumn<bool>("scoreEnregistre");
        QTest::addColumn<bool>("journalEcrit");
        QTest::newRow("both") << true << false << true << true;
        // The score line stays; the journal's failure is said, not thrown.
        QTest::newRow("journal a folder") << true << true << true << false;
        // No score file, no journal either.
        QTest::newRow("nobody identified") << false << false << false << false;
    }

    void recordingARunReachesBothFiles()
    {
        QFETCH(bool, inscrit);
        QFETCH(bool, journalDossier);
        QFETCH(bool, scoreEnregistre);
        QFETCH(bool, journalEcrit);
        if (inscrit) {
            identifierDupont();
        } else {
            m_gardien->setDossierScores(m_dossiers->dossierScores());
            ecrirePupille(QStringLiteral("DUPONT"), ficheDe("DUPONT", "Zoé", "CM1"));
        }
        const QString journal = m_dossiers->Chemin(QStringLiteral("DUPONT.jnl"));
        // A folder standing at the journal's path makes it impossible to open that path as a file
        // for writing.
        if (journalDossier)
            QVERIFY(QDir().mkdir(journal));
        // Nine characters, one more than a score line keeps: the journal must carry the shortened
        // CARTI2Lu, as the score line does.
        m_gardien->setTheme(QStringLiteral("CARTI2Lu+"));
        m_gardien->setNote(85);
        // Theme and score are left unset on purpose, since the keeper supplies both when it
        // records the run. They are filled in below only to build the expected line.
        TLigneJournal ligne;
        ligne.horodatage = QDateTime(QDate(2026, 12, 24), QTime(16, 40));
        ligne.lecture = true;
        ligne.niveau = 2;
        ligne.questions = {{2.5, -6, 1, false, {}}};

        const TEnregistrementPartie issue = m_gardien->EnregistrerPartie(ligne);

        QCOMPARE(issue.scoreEnregistre, scoreEnregistre);
        QCOMPARE(issue.journalEcrit, journalEcrit);
        const QByteArray fichier = m_dossiers->lire(QStringLiteral("DUPONT.sco"));
        QCOMPARE(fichier.size(), TFicheEleve::taille + (scoreEnregistre ? TLigneScore::taille : 0));
        const TLectureJournal lu = LireJournal(journal);
        // Reading a journal that is absent, or that is a folder, gives no lines rather than an
        // exception.
        QCOMPARE(lu.lignes.size(), journalEcrit ? 1 : 0);
        if (journalEcrit) {
            // The score line's theme and the keeper's score.
            ligne.theme = QStringLiteral("CARTI2Lu");
            ligne.score = 85;
            QCOMPARE(lu.lignes[0].theme, ligne.theme);
            // Comparing the formatted texts covers the fields that go into the journal in a single
            // check.
            QCOMPARE(FormaterLigneJournal(lu.lignes[0]), FormaterLigneJournal(ligne));
        }
        // A failed journal is reported through the returned value only; the keeper shows no
        // message of its own.
        QVERIFY(m_messages->recus().isEmpty());
    }

    void scoresViewShowsThePupilsLines()
    {
        identifierDupont();
        m_gardien->setNote(55);
        m_gardien->EnregistrerScore();
        QString legende;
        QPoint centre;
        // Caption and position are read while the view is open, as it may no longer exist once
        // VoirScores returns. Accepting it is what lets that blocking call return.
        quandModal<TScoresEleveForm>([&](TScoresEleveForm* vue) {
            legende = vue->windowTitle();
            centre = vue->geometry().center();
            vue->accept();
        });
        m_gardien->VoirScores();
        QCOMPARE(legende, QStringLiteral("Scores    \" DUPONT  Zoé  CM1 \""));
        // Its owner, the identification dialog, is never shown: the view still opens mid-screen.
        const QPoint milieu = QGuiApplication::primaryScreen()->availableGeometry().center();
        // A few pixels are allowed for rounding and placement: an offset of 2 across and 2 down
        // gives 4 and still passes.
        QVERIFY2((centre - milieu).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
    }

    void damagedFileGoesToTheCaller()
    {
        identifierDupont();
        // The file is damaged after the identification, so the pupil is known and each call below
        // meets the error while reading the scores.
        m_dossiers->ecrire(QStringLiteral("DUPONT.sco"), QByteArray(30, 'x'));
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, m_gardien->EnregistrerScore());
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, m_gardien->EnregistrerPartie({}));
        // The score is recorded before the journal, so an exception there leaves no journal
        // behind.
        QVERIFY(!QFileInfo::exists(m_dossiers->Chemin(QStringLiteral("DUPONT.jnl"))));
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, m_gardien->AfficherScore());
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, m_gardien->VoirScores());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // This list includes hidden widgets too, so it also shows that no unseen dialog was left
        // behind by the exceptions.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(m_messages->recus().isEmpty());
    }

    void damagedFileOnTheCommandLineGoesToTheCaller()
    {
        m_dossiers->ecrire(QStringLiteral("ABIME.sco"), QByteArray(30, 'x'));
        m_gardien->setArguments({QStringLiteral("ABIME")});
        // The error leaves Identifier as an exception; a damaged file is not treated as an unknown
        // code, which would open the dialog.
        QVERIFY_THROWS_EXCEPTION(ErreurFichier, m_gardien->Identifier());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        // Nothing was asked yet, so the next identification still takes the command line.
        ecrirePupille(QStringLiteral("ABIME"), ficheDe("DUPONT", "Zoé", "CM1"));
        QVERIFY(m_gardien->Identifier());
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included below, after the full class definition.
CARTILO_TEST_MAIN_QUORVEL(TestGardienScores)
#include "tst_scores_keeper.moc"
