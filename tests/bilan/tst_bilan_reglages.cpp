// SPDX-License-Identifier: GPL-3.0-or-later
// The class's settings from the overview's window, driven as a teacher would (clicks, keys), and
// two machines on one scores folder: the teacher turns coaching on in cartilo-bilan, and Cartilo
// started for a pupil's account shows it. Writes the dialog's screenshots to
// <build>/tests/bilan/captures/; on a real display (xcb) the whole screen is taken.
#include "ClasseFixture.h"
#include "FixtureFenetre.h"
#include "TestFont.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <bilan/window/DialogueReglages.h>
#include <bilan/window/FenetreBilan.h>
#include <commun/Apparence.h>
#include <functional>
#include <memory>
#include <scores/store/FichierScores.h>
#include <scores/store/ReglagesClasse.h>

namespace {
// The one pupil of the shared scores folder: TDeuxPostes creates the record under this code, and
// the tests pass the same code to Cartilo as its argument.
const QString CodeEleve = QStringLiteral("ZOE");

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. A comparison with non-empty content fails in both cases.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// WriteOnly truncates, so earlier content is replaced. Without the Text flag the bytes go out as
// given, and a "\r\n" in a test's data stays exactly that on disk.
bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// Looks through all descendants by type and object name. A missing child ends the whole program
// through qFatal, since a reference has no null to return. The result lives only as long as its
// parent keeps the child.
template <typename T> T& enfant(QWidget& parent, const char* nom)
{
    auto* trouve = parent.findChild<T*>(QLatin1String(nom));
    if (!trouve)
        qFatal("no child %s", nom);
    return *trouve;
}

// Two accounts' Quorvel folders, each with a quorvel.ini naming one shared scores folder, and a
// pupil registered there.
class TDeuxPostes
{
public:
    TDeuxPostes()
    {
        // The folders come first: opening a file for writing does not create the folder it lies
        // in.
        for (const char* nom : {"prof", "eleve", "scores"})
            QVERIFY(QDir(m_racine.path()).mkdir(QString::fromLatin1(nom)));
        // Each account has its own quorvel.ini, but both name the same Scores path. That shared
        // path is the only link between the two machines.
        for (const char* compte : {"prof", "eleve"})
            QVERIFY(ecrire(m_racine.filePath(QString::fromLatin1(compte) + "/quorvel.ini"),
                           "[Installation]\r\nScores=" + scores().toUtf8() + "\r\n"));
        // Cartilo is started with this pupil's code, so the record has to be in the shared folder
        // before any window opens.
        TFicheEleve fiche;
        fiche.Nom = QByteArray("MARTIN");
        fiche.Prenom = QByteArray("Zoe");
        fiche.Classe = QByteArray("CM1");
        QVERIFY(CreerFiche(scores(), CodeEleve, fiche));
    }
    // The variable goes before m_racine, which is destroyed after this body and removes the
    // folder, so the environment never names a deleted folder.
    ~TDeuxPostes() { qunsetenv("QUORVEL_WINDIR"); }

    QString scores() const { return m_racine.filePath(QStringLiteral("scores")); }
    // The machine of `compte` ("prof" or "eleve") from now on.
    void poste(const char* compte) const
    {
        // The environment belongs to the whole process, and a child process inherits it. A window
        // meant for the other machine must therefore be opened after this call.
        qputenv("QUORVEL_WINDIR", m_racine.filePath(QString::fromLatin1(compte)).toUtf8());
    }

private:
    QTemporaryDir m_racine;
};

// The notices Cartilo shows the pupil after a far miss on the first question of the level list's
// first choice, started from the start button.
QStringList BoitesApresUnEssaiManque(TForm1& fenetre, TRepondeur& repondeur)
{
    // A constant in place of chance makes each run draw the same question, so the click below is
    // the same miss every time.
    fenetre.Exercice().DefinirHasard([] { return 0.0; });
    fenetre.Controles().BitBtn4->click();
    TQuorPlan& plan = *fenetre.Controles().QuorPlan1;
    qint16 px = 0;
    qint16 py = 0;
    // The click is given in the plan's own units and converted to pixels, so it means the point
    // (5, 5) whatever the size of the widget. The coaching test looks for these two numbers in the
    // notice.
    plan.PointVersPixel(5.0, 5.0, px, py);
    QTest::mouseClick(&plan, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    // The texts are copied before the window closes, so a question raised by closing is not among
    // them. The answer to such a question has to be set before close() is called.
    QStringList textes = repondeur.Textes();
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre.close();
    return textes;
}
} // namespace

// init gives each test a new pair of accounts. A test puts the teacher's gestures in
// m_dansLeDialogue, opens the window with ouvrir and triggers the settings action; what came of it
// is then read from m_resultat, m_messages and the class file.
class TestBilanReglages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dialogueMontreLeFichier_data();
    void dialogueMontreLeFichier();
    void enregistreParClicsEtTouches();
    void annulerNEcritRien();
    void fichierEtrangerLaisseLeDialogueOuvert();
    void niveauxCommeLaListeDeCartilo();
    void deuxPostesPartagentLeCoaching();
    void listeDesNiveauxDuPoste_data();
    void listeDesNiveauxDuPoste();
    void ligneDeCommande_data();
    void ligneDeCommande();
    void screenshots_data();
    void screenshots();

private:
    TFenetreBilan& ouvrir(const QString& dossier);

    std::unique_ptr<TDeuxPostes> m_postes;
    // Released before m_postes, whose temporary folder holds the scores that most tests open it
    // on.
    std::unique_ptr<TFenetreBilan> m_fenetre;
    // The messages the window wanted to show, in order, kept here instead of opening a box that
    // would wait for a click.
    QList<TMessage> m_messages;
    // -1 is neither Rejected (0) nor Accepted (1), so a dialog that never ran fails a comparison
    // with either.
    int m_resultat = -1;
    // What the teacher does in the window's dialog.
    std::function<void(QDialog&)> m_dansLeDialogue;
};

void TestBilanReglages::initTestCase()
{
    PreparerApparence(*qApp);
    // Set after PreparerApparence, so that this font is the one in force when the windows are
    // built.
    QApplication::setFont(fixedTestFont(9));
}

// Qt Test calls this before each data row too, so no row sees a class file written by another. The
// teacher's account is the starting point; tests of the pupil's side switch to "eleve" themselves.
void TestBilanReglages::init()
{
    m_postes = std::make_unique<TDeuxPostes>();
    m_postes->poste("prof");
    m_messages.clear();
    m_resultat = -1;
    // Calling an empty std::function throws, so a test that sets no gesture still needs one that
    // does nothing.
    m_dansLeDialogue = [](QDialog&) {};
}

void TestBilanReglages::cleanup()
{
    m_fenetre.reset();
    m_postes.reset();
}

// Opens the overview with its three dialog hooks replaced: the folder choice answers an empty
// path, messages are recorded and answered Ok, and dialogs are driven by m_dansLeDialogue. That
// member is read when a dialog runs, so a test may set it after this call, as long as it comes
// before the trigger. The returned reference is valid until the next call or cleanup.
TFenetreBilan& TestBilanReglages::ouvrir(const QString& dossier)
{
    TDialoguesBilan dialogues;
    dialogues.choisirDossier = [](QWidget*, const QString&) { return QString(); };
    dialogues.message = [this](QWidget*, const TMessage& message) {
        m_messages << message;
        return QMessageBox::Ok;
    };
    // The dialog is shown with show() instead of exec(), so no nested event loop blocks and the
    // gestures run in line, one after the other.
    dialogues.executer = [this](QDialog& dialogue) {
        dialogue.show();
        dialogue.activateWindow();
        // On failure QVERIFY expands to a bare return, which does not compile in a lambda
        // returning int; hence the inner lambda returning nothing. Its failure is recorded, but
        // the gestures below still run.
        [&dialogue] { QVERIFY(QTest::qWaitForWindowActive(&dialogue)); }();
        m_dansLeDialogue(dialogue);
        // Read after the gestures, since accept() and reject() are what set it.
        m_resultat = dialogue.result();
        return dialogue.result();
    };
    m_fenetre = std::make_unique<TFenetreBilan>(dossier, dialogues);
    m_fenetre->resize(1200, 700);
    m_fenetre->show();
    return *m_fenetre;
}

// "entree" is the index in the level list, counted from 0: Niveau=1 gives 0, Niveau=3 gives 2, and
// the default level 4 gives 3. "avis" is only a part of the expected notice; empty means that
// there must be none.
void TestBilanReglages::dialogueMontreLeFichier_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("coach");
    QTest::addColumn<int>("entree");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("avis");
    QTest::newRow("pas de fichier") << QByteArray() << false << 3 << false << QString();
    QTest::newRow("fichier de la classe")
        << QByteArray("[Cartilo]\r\nCoach=1\r\nNiveau=1\r\nMode=lire\r\n") << true << 0 << true
        << QString();
    // Keys missing from a valid file take their defaults one by one: the level is read, coaching
    // stays off and the mode stays marking.
    QTest::newRow("en partie") << QByteArray("[Cartilo]\r\nNiveau=3\r\n") << false << 2 << false
                               << QString();
    QTest::newRow("étranger") << QByteArray("<html></html>") << false << 3 << false
                              << "est ignoré : ce n'est pas un fichier de réglages de Cartilo";
    // One bad value discards the whole file: Coach=1 is valid by itself, yet the box is expected
    // unticked, with the level back at index 3.
    QTest::newRow("abîmé") << QByteArray("[Cartilo]\r\nCoach=1\r\nNiveau=8\r\n") << false << 3
                           << false << "est ignoré : il est abîmé : la valeur « 8 » de Niveau";
}

// The dialog opens on what Cartilo would take from the class file; an ignored file is said, with
// why.
void TestBilanReglages::dialogueMontreLeFichier()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, coach);
    QFETCH(int, entree);
    QFETCH(bool, lire);
    QFETCH(QString, avis);
    // Empty content stands for no file at all, not for an empty file.
    if (!contenu.isEmpty())
        QVERIFY(ecrire(CheminReglagesClasse(m_postes->scores()), contenu));
    // Built directly, without the overview's window, because only the state it opens in matters
    // here.
    TDialogueReglages dialogue(m_postes->scores(),
                               [](QWidget*, const TMessage&) { return QMessageBox::Ok; });
    QCOMPARE(enfant<QCheckBox>(dialogue, "CaseCoach").isChecked(), coach);
    QCOMPARE(enfant<QComboBox>(dialogue, "ComboNiveau").currentIndex(), entree);
    QCOMPARE(enfant<QRadioButton>(dialogue, "RadioLire").isChecked(), lire);
    // Both buttons are checked, so that a dialog with neither mode selected fails as well.
    QCOMPARE(enfant<QRadioButton>(dialogue, "RadioMarquer").isChecked(), !lire);
    if (avis.isEmpty())
        QVERIFY(dialogue.avis().isEmpty());
    else
        QVERIFY2(dialogue.avis().contains(avis), qPrintable(dialogue.avis()));
}

// From the window's «Élèves» menu: coaching ticked by a click, the level chosen by keys, the
// reading mode by its mnemonic, saved with Enter.
void TestBilanReglages::enregistreParClicsEtTouches()
{
    TFenetreBilan& fenetre = ouvrir(m_postes->scores());
    m_dansLeDialogue = [](QDialog& dialogue) {
        auto& coach = enfant<QCheckBox>(dialogue, "CaseCoach");
        // Clicks near the left edge at mid-height, where the box itself is drawn; the widget can
        // be wider than the part that reacts to a click.
        QTest::mouseClick(&coach, Qt::LeftButton, Qt::NoModifier, QPoint(8, coach.height() / 2));
        auto& niveau = enfant<QComboBox>(dialogue, "ComboNiveau");
        // Alt+N must bring the focus to the level list. The arrow keys below are sent straight to
        // the list, so only the focus check proves that the mnemonic works.
        QTest::keyClick(&dialogue, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &niveau);
        // With no class file the list starts at index 3, level 4. Two steps up lead to index 1,
        // level 2, the value read back from the file below.
        QTest::keyClick(&niveau, Qt::Key_Up);
        QTest::keyClick(&niveau, Qt::Key_Up);
        QTest::keyClick(&dialogue, Qt::Key_L, Qt::AltModifier);
        // A mnemonic clicks its button a moment later, as the button shows the press.
        QTRY_VERIFY(enfant<QRadioButton>(dialogue, "RadioLire").isChecked());
        // Sent to whichever widget has the focus, as a real key would be, so that saving with
        // Enter is tested from where the teacher's keys have led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The dialog runs inside trigger(): the gestures are over and the result is known when the
    // next line reads it.
    enfant<QAction>(fenetre, "ActionReglages").trigger();
    QCOMPARE(m_resultat, int(QDialog::Accepted));
    QVERIFY(m_messages.isEmpty());
    const TLectureReglagesClasse lecture = LireReglagesClasse(m_postes->scores());
    QCOMPARE(lecture.etat, TEtatReglagesClasse::Lu);
    // Coaching on, level 2, reading mode: the three values changed by the gestures, each different
    // from its default.
    QVERIFY(lecture.valeurs == TValeursCartilo({true, 2, true}));
    QVERIFY(fenetre.statusBar()->currentMessage().startsWith(
        QStringLiteral("Réglages de la classe enregistrés : ")));
    // The overview lists no unreadable file for it.
    const auto& illisibles = enfant<QTreeWidget>(fenetre, "ListeIllisibles");
    QCOMPARE(illisibles.topLevelItemCount(), 0);
}

void TestBilanReglages::annulerNEcritRien()
{
    TFenetreBilan& fenetre = ouvrir(m_postes->scores());
    m_dansLeDialogue = [](QDialog& dialogue) {
        // A change is made first, so that Escape has something to discard.
        QTest::mouseClick(&enfant<QCheckBox>(dialogue, "CaseCoach"), Qt::LeftButton);
        QTest::keyClick(&dialogue, Qt::Key_Escape);
    };
    enfant<QAction>(fenetre, "ActionReglages").trigger();
    QCOMPARE(m_resultat, int(QDialog::Rejected));
    // No file at all may appear, not even one that holds the defaults.
    QVERIFY(!QFileInfo::exists(CheminReglagesClasse(m_postes->scores())));
}

// Someone else's file of that name is never replaced: the teacher is told why, the dialog stays.
void TestBilanReglages::fichierEtrangerLaisseLeDialogueOuvert()
{
    const QString chemin = CheminReglagesClasse(m_postes->scores());
    const QByteArray etranger = "[Autre programme]\nCle=1\n";
    QVERIFY(ecrire(chemin, etranger));
    TFenetreBilan& fenetre = ouvrir(m_postes->scores());
    bool ouvertApres = false;
    m_dansLeDialogue = [&ouvertApres](QDialog& dialogue) {
        // The notice is already there on opening, before any attempt to save. isHidden tells
        // whether the label itself was hidden, whatever the state of its parents.
        QVERIFY(!enfant<QLabel>(dialogue, "LabelAvis").isHidden());
        QTest::mouseClick(&enfant<QPushButton>(dialogue, "BoutonEnregistrer"), Qt::LeftButton);
        // Noted between the click on save and the reject() that ends the dialog, as afterwards it
        // is closed in either case.
        ouvertApres = dialogue.isVisible();
        dialogue.reject();
    };
    enfant<QAction>(fenetre, "ActionReglages").trigger();
    QVERIFY(ouvertApres);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].titre, QStringLiteral("Réglages de la classe"));
    QVERIFY2(m_messages[0].texte.contains(
                 QStringLiteral("n'est pas un fichier de réglages de Cartilo ; il est laissé tel "
                                "quel")),
             qPrintable(m_messages[0].texte));
    // Compared byte for byte: a file rewritten with the same keys but other line endings would
    // fail.
    QCOMPARE(lire(chemin), etranger);
}

// The dialog's levels are the entries of Cartilo's level list, in its order.
void TestBilanReglages::niveauxCommeLaListeDeCartilo()
{
    // Cartilo's form is set up on a bare widget from its Ui class, which gives its level list
    // without a pupil or an exercise.
    QWidget fenetre;
    Ui::TForm1 controles;
    controles.setupUi(&fenetre);
    TDialogueReglages dialogue(m_postes->scores(),
                               [](QWidget*, const TMessage&) { return QMessageBox::Ok; });
    const auto& niveaux = enfant<QComboBox>(dialogue, "ComboNiveau");
    // Equal counts come first, so that the loop over one list covers the other and cannot read
    // past its end.
    QCOMPARE(niveaux.count(), controles.ComboBox1->count());
    for (int i = 0; i < niveaux.count(); ++i)
        QCOMPARE(niveaux.itemText(i), controles.ComboBox1->itemText(i));
}

// Two accounts share one scores folder: once the teacher turns coaching on and picks level 2
// in reading mode, Cartilo started on the pupil's machine offers level 2 in reading mode first
// and explains a miss; before, it did neither.
void TestBilanReglages::deuxPostesPartagentLeCoaching()
{
    m_postes->poste("eleve");
    {
        // Declared before the window, so it is destroyed after it and can still answer while the
        // window goes. The block ends this first Cartilo before the teacher's turn.
        TRepondeur repondeur;
        auto avant = OuvrirFenetre({CodeEleve});
        // Index 3 is level 4, the default when the class has no settings file.
        QCOMPARE(avant->Controles().ComboBox1->currentIndex(), 3);
        QVERIFY(avant->Controles().RadioButton1->isChecked());
        const QStringList boites = BoitesApresUnEssaiManque(*avant, repondeur);
        QVERIFY(!boites.isEmpty());
        QVERIFY2(!boites.first().contains(QStringLiteral("Tu as cliqué")),
                 qPrintable(boites.first()));
    }

    m_postes->poste("prof");
    TFenetreBilan& fenetre = ouvrir(m_postes->scores());
    m_dansLeDialogue = [](QDialog& dialogue) {
        QTest::mouseClick(&enfant<QCheckBox>(dialogue, "CaseCoach"), Qt::LeftButton);
        auto& niveau = enfant<QComboBox>(dialogue, "ComboNiveau");
        niveau.setFocus();
        // Home goes to index 0 and Down to index 1, level 2, wherever the list stood before.
        QTest::keyClick(&niveau, Qt::Key_Home);
        QTest::keyClick(&niveau, Qt::Key_Down);
        QTest::mouseClick(&enfant<QPushButton>(dialogue, "BoutonEnregistrer"), Qt::LeftButton);
    };
    enfant<QAction>(fenetre, "ActionReglages").trigger();
    QCOMPARE(m_resultat, int(QDialog::Accepted));
    // The teacher's window is gone before the pupil's starts, so the settings can only have
    // travelled through the shared folder.
    m_fenetre.reset();

    m_postes->poste("eleve");
    TRepondeur repondeur;
    auto apres = OuvrirFenetre({CodeEleve});
    QVERIFY(apres->Exercice().Coaching());
    QCOMPARE(apres->Controles().ComboBox1->currentText(), QStringLiteral("2- décimaux positifs"));
    // RadioButton1 is the marking mode. The teacher's gestures left the mode alone, so it comes
    // out at its default next to the chosen level.
    QVERIFY(apres->Controles().RadioButton1->isChecked());
    const QStringList boites = BoitesApresUnEssaiManque(*apres, repondeur);
    QVERIFY(!boites.isEmpty());
    // The leading newline requires the explanation to start a line of its own inside the first
    // notice. The point is the one clicked by BoitesApresUnEssaiManque.
    QVERIFY2(boites.first().contains(QStringLiteral("\nTu as cliqué au point ( 5 ; 5 ).")),
             qPrintable(boites.first()));
}

void TestBilanReglages::listeDesNiveauxDuPoste_data()
{
    QTest::addColumn<QByteArray>("classe");
    QTest::addColumn<QByteArray>("compte");
    QTest::addColumn<QString>("niveau");
    // The level list's entry and mode, or "" when the list is not shown at all.
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("lire");
    const QByteArray classe = "[Cartilo]\r\nNiveau=1\r\nMode=lire\r\n";
    QTest::newRow("sans fichier de la classe")
        << QByteArray() << QByteArray() << QString() << "4- décimaux relatifs" << false;
    QTest::newRow("fichier de la classe")
        << classe << QByteArray() << QString() << "1- entiers positifs" << true;
    // The account wins key by key, not file by file: its Mode=marquer replaces the class's "lire",
    // while Niveau=1 still comes from the class.
    QTest::newRow("le compte l'emporte") << classe << QByteArray("[Cartilo]\r\nMode=marquer\r\n")
                                         << QString() << "1- entiers positifs" << false;
    // "ecrire" is no known mode, so the valid Niveau=1 beside it is dropped too and the list opens
    // on level 4.
    QTest::newRow("fichier abîmé : comme sans")
        << QByteArray("[Cartilo]\r\nNiveau=1\r\nMode=ecrire\r\n") << QByteArray() << QString()
        << "4- décimaux relatifs" << false;
    // With the list hidden there is no entry or mode to compare, so the last value of this row is
    // not used.
    QTest::newRow("niveau de la ligne de commande")
        << classe << QByteArray() << QStringLiteral("/3") << QString() << false;
}

// The pupil's start: the level list offers the class's choice, unless the account's own file
// says otherwise; a level on the command line hides the list as before.
void TestBilanReglages::listeDesNiveauxDuPoste()
{
    QFETCH(QByteArray, classe);
    QFETCH(QByteArray, compte);
    QFETCH(QString, niveau);
    QFETCH(QString, entree);
    QFETCH(bool, lire);
    if (!classe.isEmpty())
        QVERIFY(ecrire(CheminReglagesClasse(m_postes->scores()), classe));
    m_postes->poste("eleve");
    if (!compte.isEmpty()) {
        // Appended, because the file already holds the Scores line that leads to the shared
        // folder. The path comes from the environment, hence after poste("eleve"). The file is
        // closed at the end of the block, before Cartilo reads it.
        QFile ini(QString::fromLocal8Bit(qgetenv("QUORVEL_WINDIR")) + "/quorvel.ini");
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(compte);
    }
    TRepondeur repondeur;
    QStringList arguments{CodeEleve};
    if (!niveau.isEmpty())
        arguments.prepend(niveau);
    auto fenetre = OuvrirFenetre(arguments);
    const Ui::TForm1& controles = fenetre->Controles();
    QCOMPARE(!controles.Panel8->isHidden(), !entree.isEmpty());
    if (!entree.isEmpty()) {
        QCOMPARE(controles.ComboBox1->currentText(), entree);
        QCOMPARE(controles.RadioButton2->isChecked(), lire);
        QCOMPARE(controles.RadioButton1->isChecked(), !lire);
    }
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->close();
}

void TestBilanReglages::ligneDeCommande_data()
{
    // "avant" is the class file before the run, empty for none. "sortie" is the exact standard
    // output, with %1 for the scores folder; "erreurs" is a part of the error output, and empty
    // means that nothing may be written there. The status is 0 for success, 1 for a refused write
    // and 2 for a bad option value.
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<QString>("erreurs");
    const QString ligne1 = QStringLiteral("Réglages de la classe : %1/cartilo.ini — ");
    QTest::newRow("afficher sans fichier")
        << QByteArray() << QStringList() << 0
        << ligne1 + "absent\nCoach = non (par défaut)\nNiveau = 4 (par défaut)\n"
                    "Mode = marquer (par défaut)\n"
        << QString();
    QTest::newRow("régler") << QByteArray()
                            << QStringList{"--coach", "oui", "--niveau", "2", "--mode", "lire"} << 0
                            << ligne1 + "lu\nCoach = oui\nNiveau = 2\nMode = lire\n"
                            << QString();
    // Only the key given is changed: Coach goes from 1 to "non" and Niveau stays 3. Mode was never
    // set and is still shown as a default.
    QTest::newRow("régler une clé, garder les autres")
        << QByteArray("[Cartilo]\r\nCoach=1\r\nNiveau=3\r\n") << QStringList{"--coach", "non"} << 0
        << ligne1 + "lu\nCoach = non\nNiveau = 3\nMode = marquer (par défaut)\n"
        << QString();
    QTest::newRow("fichier étranger : rien d'écrit")
        << QByteArray("<html>") << QStringList{"--coach", "oui"} << 1 << QString()
        << "cartilo-bilan : Impossible d'écrire les réglages de la classe « ";
    // Showing a foreign file is no error: the status is 0, the reason is printed and the defaults
    // follow. Only writing over it fails.
    QTest::newRow("fichier étranger : affiché ignoré")
        << QByteArray("<html>") << QStringList() << 0
        << ligne1 + "ignoré : ce n'est pas un fichier de réglages de Cartilo (il n'a pas de "
                    "section [Cartilo])\nCoach = non (par défaut)\nNiveau = 4 (par défaut)\n"
                    "Mode = marquer (par défaut)\n"
        << QString();
    QTest::newRow("coach inconnu") << QByteArray() << QStringList{"--coach", "peut-etre"} << 2
                                   << QString() << "le coach est « oui » ou « non »";
}

// cartilo-bilan --reglages as a process without a display, as an administrator's script runs it.
void TestBilanReglages::ligneDeCommande()
{
    QFETCH(QByteArray, avant);
    QFETCH(QStringList, options);
    QFETCH(int, statut);
    QFETCH(QString, sortie);
    QFETCH(QString, erreurs);
    const QString fichier = CheminReglagesClasse(m_postes->scores());
    if (!avant.isEmpty())
        QVERIFY(ecrire(fichier, avant));
    QProcess bilan;
    bilan.setProgram(QStringLiteral(CARTILO_BILAN_EXECUTABLE));
    // The options come between --reglages and the folder; with no option the command only shows
    // the settings.
    bilan.setArguments(QStringList{"--reglages"} + options + QStringList{m_postes->scores()});
    bilan.start();
    QVERIFY(bilan.waitForFinished(30000));
    QCOMPARE(bilan.exitCode(), statut);
    QCOMPARE(QString::fromLocal8Bit(bilan.readAllStandardOutput()), sortie.arg(m_postes->scores()));
    const QString texteErreurs = QString::fromLocal8Bit(bilan.readAllStandardError());
    QVERIFY2(erreurs.isEmpty() ? texteErreurs.isEmpty() : texteErreurs.contains(erreurs),
             qPrintable(texteErreurs));
    // A run that fails must leave the existing file exactly as it was.
    if (statut != 0 && !avant.isEmpty())
        QCOMPARE(lire(fichier), avant);
}

void TestBilanReglages::screenshots_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("800x600") << QSize(800, 600);
}

void TestBilanReglages::screenshots()
{
    QFETCH(QSize, ecran);
    const bool surEcran = QGuiApplication::platformName() == QLatin1String("xcb");
    // A real display has one size, which replaces the row's, so both rows then take the same
    // picture under the same file name.
    if (surEcran)
        ecran = QGuiApplication::primaryScreen()->size();
    // The test class, as the other pictures of the overview show it.
    const TClasseFixture classe;
    QVERIFY(ecrire(CheminReglagesClasse(classe.dossier()), "[Cartilo]\r\nCoach=1\r\n"));
    TFenetreBilan& fenetre = ouvrir(classe.dossier());
    fenetre.dimensionnerPour(QRect(QPoint(), ecran));
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
    const QDir captures(QStringLiteral(CARTILO_CAPTURES_DIR));
    // The locals are captured by reference, which holds because trigger() below runs this before
    // the function returns.
    m_dansLeDialogue = [&](QDialog& dialogue) {
        dialogue.resize(dialogue.size().boundedTo(ecran));
        // Once the window manager has placed it: over the window's middle, as Qt places it.
        QTest::qWait(surEcran ? 400 : 20);
        // Moves the top left corner so that the two centres meet: with the window's centre at
        // (960, 540), a dialog of 400 by 300 has its own at (199, 149) and goes to (761, 391).
        dialogue.move(fenetre.geometry().center() - dialogue.rect().center());
        QTest::qWait(surEcran ? 400 : 20);
        // frameGeometry includes the title bar and borders, so the whole dialog has to fit, not
        // just its content.
        QVERIFY(QRect(QPoint(), ecran).contains(dialogue.frameGeometry()));
        // A button narrower than its size hint would cut its label.
        for (const QPushButton* bouton : dialogue.findChildren<QPushButton*>())
            QVERIFY2(bouton->width() >= bouton->sizeHint().width(), qPrintable(bouton->text()));
        // Without a real display only the dialog itself can be pictured.
        const QPixmap image =
            surEcran ? QGuiApplication::primaryScreen()->grabWindow(0) : dialogue.grab();
        QVERIFY(image.save(captures.filePath(
            QStringLiteral("bilan-reglages-%1x%2.png").arg(ecran.width()).arg(ecran.height()))));
        dialogue.reject();
    };
    enfant<QAction>(fenetre, "ActionReglages").trigger();
}

// Provides the QApplication that the widgets need and that initTestCase reaches through qApp.
QTEST_MAIN(TestBilanReglages)
#include "tst_bilan_reglages.moc"
