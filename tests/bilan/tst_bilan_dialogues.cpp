// SPDX-License-Identifier: GPL-3.0-or-later
// The import's preview and the code cards, driven from the overview's window as a teacher would:
// the list chosen, a proposed code changed by keys, «Créer les fiches» clicked, cards for the
// pupils selected. Writes the dialogs' screenshots to <build>/tests/bilan/captures/; on a real
// display (xcb) the whole screen is taken, window manager included.
#include "ClasseFixture.h"
#include "TestFont.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <bilan/model/FiltreClasse.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/SuiviDossier.h>
#include <bilan/window/DialogueCartes.h>
#include <bilan/window/DialogueCorrection.h>
#include <bilan/window/DialogueImport.h>
#include <bilan/window/FenetreBilan.h>
#include <commun/Apparence.h>
#include <functional>
#include <memory>
#include <scores/store/FichierScores.h>

namespace {
// Far more than a reading of the test class takes.
constexpr int attenteLectureMs = 10000;

// Full path of a sample pupil list in the folder the build gives as CARTILO_LISTES.
QString liste(const QString& nom)
{
    return QStringLiteral(CARTILO_LISTES) + QLatin1Char('/') + nom;
}

QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Finds the button by object name at any depth and sends it a real mouse click. A disabled button
// would swallow the click silently, hence the check first. When the check fails, QVERIFY2 leaves
// this helper alone: the test is marked as failed, but its caller goes on.
void cliquer(QWidget& parent, const char* nom)
{
    auto* bouton = parent.findChild<QPushButton*>(QLatin1String(nom));
    QVERIFY2(bouton && bouton->isEnabled(), nom);
    QTest::mouseClick(bouton, Qt::LeftButton);
}

// Row of the first exact match, case included, or -1. Rows count from 0 and serve the tests as
// indexes into plan().lignes() as well.
int rangeeDe(const QTableWidget& table, const QString& code)
{
    for (int i = 0; i < table.rowCount(); ++i)
        if (table.item(i, TDialogueImport::ColonneCode)->text() == code)
            return i;
    return -1;
}

// Every button shows its whole text.
void verifierBoutons(const QWidget& fenetre)
{
    // Hidden buttons are skipped, as layouts do not size them. A button narrower than its size
    // hint would have its text cut, which is most likely at 800x600 or with long French labels.
    for (const QPushButton* bouton : fenetre.findChildren<QPushButton*>())
        if (bouton->isVisible())
            QVERIFY2(bouton->width() >= bouton->sizeHint().width(), qPrintable(bouton->text()));
}
} // namespace

// The window gets its dialogs as functions, so a test answers them through members: it sets
// m_liste, m_pdf, m_reponse or m_dansLeDialogue, calls ouvrir(), then triggers an action. The
// script runs inside trigger(), so when that returns the dialog is done with and files can be
// checked on disk. What the window shows may come later, since it reads the folder on another
// thread; QTRY macros wait for that.
class TestBilanDialogues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fileDialogSpeaksFrench();

    void importsAListFromTheWindow();
    void changesAProposedCodeByKeys();
    void cancelWritesNothing();
    void cardsForTheSelectedPupils();
    void cardsForThePupilsShown();
    void correctsAPupilAfterConfirmation_data();
    void correctsAPupilAfterConfirmation();
    void renamesAClassAfterConfirmation();
    void screenshots_data();
    void screenshots();

private:
    TFenetreBilan& ouvrir();
    // Looks the table up in the current window, so ouvrir() must have been called in the same
    // test.
    QTableView& table() const { return *m_fenetre->findChild<QTableView*>("TableClasse"); }

    std::unique_ptr<TClasseFixture> m_classe;
    std::unique_ptr<QTemporaryDir> m_sorties;
    std::unique_ptr<TFenetreBilan> m_fenetre;
    // This path and m_pdf are not reset by init(): a test that imports a list or saves a PDF sets
    // its own before triggering the action.
    QString m_liste;
    QString m_pdf;
    QList<TMessage> m_messages;
    // The button the teacher would press. It is given back only to messages that offer it; the
    // others get Ok.
    QMessageBox::StandardButton m_reponse = QMessageBox::Ok;
    // What the teacher does in the window's dialog; its result is the dialog's.
    std::function<void(QDialog&)> m_dansLeDialogue;
};

void TestBilanDialogues::initTestCase()
{
    // Done once, before a window exists, so that the windows made later share the same look and
    // font. Button widths and screenshots depend on both.
    PreparerApparence(*qApp);
    QApplication::setFont(fixedTestFont(9));
}

void TestBilanDialogues::init()
{
    m_classe = std::make_unique<TClasseFixture>();
    QVERIFY(m_classe->pret());
    m_sorties = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_reponse = QMessageBox::Ok;
    // By default a dialog is shown and left alone. Its result then stays 0, which is
    // QDialog::Rejected, as if the teacher had closed it.
    m_dansLeDialogue = [](QDialog&) {};
}

void TestBilanDialogues::cleanup()
{
    // The window goes before init() replaces the fixture, so that it is not still reading or
    // following a class folder that is being replaced.
    m_fenetre.reset();
}

// Opens the window on the fixture's folder with scripted dialogs and returns once the first
// reading is over. The functions capture this and look at the members when called, so a test may
// still change m_dansLeDialogue or m_reponse after opening.
TFenetreBilan& TestBilanDialogues::ouvrir()
{
    TDialoguesBilan dialogues;
    dialogues.choisirDossier = [](QWidget*, const QString&) { return QString(); };
    dialogues.choisirFichier = [this](QWidget*, const QString&, const QString&, const QString&) {
        return m_pdf;
    };
    // Refuses the printer, so that no test prints.
    dialogues.choisirImprimante = [](QWidget*, QPrinter&) { return false; };
    dialogues.message = [this](QWidget*, const TMessage& message) {
        m_messages << message;
        // For example, with m_reponse at Yes, a Yes/No question gets Yes, while a plain notice
        // that has just an Ok button gets Ok.
        return message.boutons.testFlag(m_reponse) ? m_reponse : QMessageBox::Ok;
    };
    dialogues.choisirListe = [this](QWidget*) { return m_liste; };
    // Takes the place of a modal exec(): the dialog is shown, pending events get 10 ms, the script
    // acts on it, and the result is read straight away. A script that clicks an accepting button
    // thus gives 1, and one that presses Escape gives 0.
    dialogues.executer = [this](QDialog& dialogue) {
        dialogue.show();
        QTest::qWait(10);
        m_dansLeDialogue(dialogue);
        return dialogue.result();
    };
    m_fenetre = std::make_unique<TFenetreBilan>(m_classe->dossier(), dialogues);
    m_fenetre->resize(1200, 700);
    // Runs the event loop until the reading ends or the time is up. A QVERIFY cannot be used in a
    // function that returns a reference, because it returns without a value on failure; a timeout
    // is therefore reported as a warning.
    m_fenetre->show();
    // The class is read off the window's thread.
    if (!QTest::qWaitFor([this] { return !m_fenetre->suivi().EnLecture(); }, attenteLectureMs))
        qWarning("the class was not read");
    return *m_fenetre;
}

void TestBilanDialogues::importsAListFromTheWindow()
{
    m_liste = liste("base-eleves.csv");
    TFenetreBilan& fenetre = ouvrir();
    const int avant = fenetre.modele().rowCount();
    // Starts at a value no plan can give, so a script that was not run at all fails the later
    // comparison with 4.
    int nouveaux = -1;
    m_dansLeDialogue = [&](QDialog& dialogue) {
        auto& import = static_cast<TDialogueImport&>(dialogue);
        nouveaux = import.plan().nombre(TActionImport::Nouveau);
        const auto* tableau = dialogue.findChild<QTableWidget*>("TableImport");
        // Five lines of the list make five rows, the unreadable one at index 2 included. The other
        // four are new pupils, which is why 4 files are announced and the table grows by 4.
        QCOMPARE(tableau->rowCount(), 5);
        QCOMPARE(tableau->item(2, TDialogueImport::ColonneAction)->text(), "ligne illisible");
        QVERIFY(tableau->item(1, TDialogueImport::ColonneRemarque)
                    ->text()
                    .contains("nom coupé en « DE LA ROCHEFOUCAULD- »"));
        cliquer(dialogue, "BoutonCreer");
    };
    fenetre.findChild<QAction*>("ActionImporter")->trigger();
    QCOMPARE(nouveaux, 4);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].texte, "4 fiches ont été créées.");
    QVERIFY(!EntreeEleve(m_classe->dossier(), "ZOE", ".sco").isEmpty());
    // The table shows them once the folder is read again, off the window's thread.
    QTRY_COMPARE(fenetre.modele().rowCount(), avant + 4);
}

void TestBilanDialogues::changesAProposedCodeByKeys()
{
    // The plan needs the folder's contents to know which codes are taken. The dialog is built here
    // without the window, so its plan can be read after each change.
    TContenuDossier dossier = LireContenuDossier(m_classe->dossier());
    TDialogueImport dialogue(m_classe->dossier(), liste("tableur.txt"),
                             TPlanImport(LireFichierListe(liste("tableur.txt")), dossier));
    dialogue.show();
    dialogue.activateWindow();
    // Key presses go to an editor found through the focus, and focusWidget() gives null while no
    // window of the application is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialogue));
    auto* tableau = dialogue.findChild<QTableWidget*>("TableImport");
    const int rangee = rangeeDe(*tableau, "SIMON");
    QVERIFY(rangee >= 0);
    // Changes the code as a teacher would: F2 opens the cell's editor, Ctrl+A selects the old code
    // so that typing replaces it, Return confirms. The editor is a temporary widget that takes the
    // focus from the table, hence the check that the focused widget is another one.
    auto taper = [&](const QString& texte) {
        tableau->setFocus();
        tableau->setCurrentCell(rangee, TDialogueImport::ColonneCode);
        QTest::keyClick(tableau, Qt::Key_F2);
        QWidget* editeur = QApplication::focusWidget();
        QVERIFY(editeur && editeur != tableau);
        QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editeur, texte);
        QTest::keyClick(editeur, Qt::Key_Return);
        // The editor hands its text over once back in the event loop.
        QTest::qWait(10);
    };
    // A code of the folder, in another case: refused, the proposed code stays.
    taper("dupont");
    QCOMPARE(dialogue.plan().lignes()[rangee].code, "SIMON");
    QCOMPARE(tableau->item(rangee, TDialogueImport::ColonneCode)->text(), "SIMON");
    QVERIFY2(dialogue.findChild<QLabel*>("LabelCode")->text().contains("déjà pris"),
             qPrintable(dialogue.findChild<QLabel*>("LabelCode")->text()));
    // A free code is accepted, and both the plan and the cell must show it in capitals: «sim1»
    // becomes «SIM1».
    taper("sim1");
    QCOMPARE(dialogue.plan().lignes()[rangee].code, "SIM1");
    QCOMPARE(tableau->item(rangee, TDialogueImport::ColonneCode)->text(), "SIM1");
    // A line that cannot be read has no code to change.
    QCOMPARE(tableau->item(2, TDialogueImport::ColonneAction)->text(), "ligne illisible");
    QVERIFY(!(tableau->item(2, TDialogueImport::ColonneCode)->flags() & Qt::ItemIsEditable));

    cliquer(dialogue, "BoutonCreer");
    QCOMPARE(dialogue.result(), int(QDialog::Accepted));
    // Two files are made from this list. One carries the changed code, and no file may appear
    // under the code first proposed.
    QCOMPARE(dialogue.resultat().creees, 2);
    QVERIFY(!EntreeEleve(m_classe->dossier(), "SIM1", ".sco").isEmpty());
    QVERIFY(EntreeEleve(m_classe->dossier(), "SIMON", ".sco").isEmpty());
}

void TestBilanDialogues::cancelWritesNothing()
{
    m_liste = liste("ElevesSansAdresses.xml");
    TFenetreBilan& fenetre = ouvrir();
    const QStringList avant = QDir(m_classe->dossier()).entryList(QDir::Files);
    // Escape rejects the dialog. No message may follow, and the folder must list the same file
    // names as before.
    m_dansLeDialogue = [](QDialog& dialogue) { QTest::keyClick(&dialogue, Qt::Key_Escape); };
    fenetre.findChild<QAction*>("ActionImporter")->trigger();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(QDir(m_classe->dossier()).entryList(QDir::Files), avant);
}

void TestBilanDialogues::cardsForTheSelectedPupils()
{
    m_pdf = m_sorties->filePath("cartes.pdf");
    TFenetreBilan& fenetre = ouvrir();
    // Gives the table time to lay out its rows, since the clicks below are aimed at the positions
    // visualRect() returns.
    QTest::qWait(20);
    const QAbstractItemModel& modele = *table().model();
    QVERIFY(modele.rowCount() >= 3);
    table().setFocus();
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {},
                      table().visualRect(modele.index(0, 0)).center());
    // Ctrl adds the third row to the first and leaves the second out. Two cards are expected; a
    // range from first to last would give three.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table().visualRect(modele.index(2, 0)).center());
    QStringList codes;
    m_dansLeDialogue = [&](QDialog& dialogue) {
        for (const TCarteEleve& carte : static_cast<TDialogueCartes&>(dialogue).cartes())
            codes << carte.code;
        cliquer(dialogue, "BoutonPdf");
    };
    fenetre.findChild<QAction*>("ActionCartes")->trigger();
    QCOMPARE(codes.size(), 2);
    QVERIFY(QFileInfo(m_pdf).size() > 0);
}

void TestBilanDialogues::cardsForThePupilsShown()
{
    TFenetreBilan& fenetre = ouvrir();
    fenetre.filtre().definirRecherche("dupont");
    QTest::qWait(20);
    // With no pupil selected, the cards follow the filter. The starting value of -1 reveals a
    // dialog that did not open, and the last check rules out an empty filter.
    int cartes = -1;
    m_dansLeDialogue = [&](QDialog& dialogue) {
        cartes = int(static_cast<TDialogueCartes&>(dialogue).cartes().size());
        cliquer(dialogue, "BoutonFermer");
    };
    fenetre.findChild<QAction*>("ActionCartes")->trigger();
    QCOMPARE(cartes, fenetre.filtre().rowCount());
    QVERIFY(cartes >= 1);
}

void TestBilanDialogues::correctsAPupilAfterConfirmation_data()
{
    // «gardee» is the class expected in the file afterwards: the new one after Yes, the old one
    // after No. The empty class comes with Yes, yet the old class stays, because no question is
    // asked at all.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QString>("gardee");
    QTest::newRow("oui") << "CM1" << int(QMessageBox::Yes) << "CM1";
    QTest::newRow("non") << "CM1" << int(QMessageBox::No) << "CM2 A";
    QTest::newRow("classe vide") << "" << int(QMessageBox::Yes) << "CM2 A";
}

void TestBilanDialogues::correctsAPupilAfterConfirmation()
{
    QFETCH(QString, classe);
    QFETCH(int, reponse);
    QFETCH(QString, gardee);
    m_reponse = QMessageBox::StandardButton(reponse);
    TFenetreBilan& fenetre = ouvrir();
    const QString chemin = EntreeEleve(m_classe->dossier(), "DUPONT", ".sco");
    const QString journal = EntreeEleve(m_classe->dossier(), "DUPONT", ".jnl");
    const QByteArray avant = lire(chemin);
    const QByteArray journalAvant = lire(journal);
    QTest::qWait(20);
    fenetre.filtre().definirRecherche("dupont");
    QTest::qWait(20);
    // The search leaves DUPONT in the first row, which becomes the current pupil the correction
    // applies to.
    table().setCurrentIndex(table().model()->index(0, 0));
    m_dansLeDialogue = [&](QDialog& dialogue) {
        auto* edit = dialogue.findChild<QLineEdit*>("EditClasse");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Deletes the selected text explicitly: for the empty class keyClicks() types nothing, so
        // the old class would otherwise stay in the field.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, classe);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    fenetre.findChild<QAction*>("ActionCorriger")->trigger();
    const QByteArray apres = lire(chemin);
    TFicheEleve fiche;
    LireFiche(m_classe->dossier(), "DUPONT", fiche);
    QCOMPARE(IdentiteDe(fiche).classe, gardee);
    QCOMPARE(IdentiteDe(fiche).nom, "DUPONT");
    // The score lines and the journal are kept byte for byte.
    QCOMPARE(apres.mid(TFicheEleve::taille), avant.mid(TFicheEleve::taille));
    QCOMPARE(lire(journal), journalAvant);
    if (classe.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
    } else {
        // One message whatever the answer: the confirmation itself. A correction that succeeds is
        // not announced by a second one.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].texte.contains("« Jean DUPONT, CM2 A »\nà\n« Jean DUPONT, CM1 »"));
    }
}

void TestBilanDialogues::renamesAClassAfterConfirmation()
{
    // Two pupils typed their class in lower case.
    for (const char* code : {"ZAZA", "ZOZO"}) {
        // These files are made before ouvrir(), so the window's first reading already finds the
        // class «cm2 a» beside «CM2 A».
        TFicheEleve fiche;
        fiche.Nom = QByteArray("MARTIN");
        fiche.Prenom = QByteArray(code);
        fiche.Classe = QByteArray("cm2 a");
        QCOMPARE(CreerFicheNeuve(m_classe->dossier(), code, fiche), TCreationFiche::Creee);
    }
    m_reponse = QMessageBox::Yes;
    TFenetreBilan& fenetre = ouvrir();
    QTRY_VERIFY(fenetre.modele().classes().contains("cm2 a"));
    m_dansLeDialogue = [&](QDialog& dialogue) {
        auto* combo = dialogue.findChild<QComboBox*>("ComboAncienne");
        combo->setFocus();
        QCOMPARE(combo->itemText(0), "CM2 A");
        QTest::keyClick(combo, Qt::Key_Home);
        // Home goes to the first class, then Down moves one class at a time. The bound on the
        // index ends the loop at the last class if the wanted one is not listed.
        while (combo->currentText() != "cm2 a" && combo->currentIndex() < combo->count() - 1)
            QTest::keyClick(combo, Qt::Key_Down);
        // Nothing was typed here: for «cm2 a» the dialog itself proposes the spelling already used
        // by the class.
        QCOMPARE(dialogue.findChild<QLineEdit*>("EditNouvelle")->text(), "CM2 A");
        cliquer(dialogue, "BoutonRenommer");
    };
    fenetre.findChild<QAction*>("ActionClasse")->trigger();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].texte.contains("« cm2 a » deviendra « CM2 A » pour 2 élève(s)"));
    for (const char* code : {"ZAZA", "ZOZO"}) {
        TFicheEleve fiche;
        LireFiche(m_classe->dossier(), code, fiche);
        QCOMPARE(IdentiteDe(fiche).classe, "CM2 A");
    }
    QTRY_VERIFY(!fenetre.modele().classes().contains("cm2 a"));
}

void TestBilanDialogues::screenshots_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("800x600") << QSize(800, 600);
}

void TestBilanDialogues::screenshots()
{
    QFETCH(QSize, ecran);
    const bool surEcran = QGuiApplication::platformName() == QLatin1String("xcb");
    // On a real display the row's size gives way to the screen's own, and the file names follow
    // the size actually used.
    if (surEcran)
        ecran = QGuiApplication::primaryScreen()->size();
    m_liste = liste("base-eleves.csv");
    TFenetreBilan& fenetre = ouvrir();
    fenetre.dimensionnerPour(QRect(QPoint(), ecran));
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
    const QDir captures(QStringLiteral(CARTILO_CAPTURES_DIR));
    const QString taille = QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height());
    // Brings the dialog within the screen size, centres it on the window, checks its buttons, then
    // saves the picture. For instance, a dialog of 900x500 becomes 800x500 on the 800x600 row. The
    // longer wait on a real display gives the window manager time to draw its frame.
    auto capturer = [&](QDialog& dialogue, const QString& nom) {
        dialogue.resize(dialogue.size().boundedTo(ecran));
        dialogue.move(fenetre.geometry().center() - dialogue.rect().center());
        QTest::qWait(surEcran ? 400 : 20);
        verifierBoutons(dialogue);
        const QPixmap image =
            surEcran ? QGuiApplication::primaryScreen()->grabWindow(0) : dialogue.grab();
        QVERIFY(image.save(captures.filePath(nom + QLatin1Char('-') + taille + ".png")));
    };
    m_dansLeDialogue = [&](QDialog& dialogue) {
        auto* tableau = dialogue.findChild<QTableWidget*>("TableImport");
        tableau->setCurrentCell(0, TDialogueImport::ColonneCode);
        capturer(dialogue, "bilan-import");
        // Rejected after the picture, so that the import creates no pupil and the next dialogs see
        // the same class.
        dialogue.reject();
    };
    fenetre.findChild<QAction*>("ActionImporter")->trigger();
    m_dansLeDialogue = [&](QDialog& dialogue) {
        capturer(dialogue, "bilan-cartes");
        dialogue.reject();
    };
    fenetre.findChild<QAction*>("ActionCartes")->trigger();
    table().setCurrentIndex(table().model()->index(0, 0));
    m_dansLeDialogue = [&](QDialog& dialogue) {
        capturer(dialogue, "bilan-corriger");
        dialogue.reject();
    };
    fenetre.findChild<QAction*>("ActionCorriger")->trigger();
    m_dansLeDialogue = [&](QDialog& dialogue) {
        capturer(dialogue, "bilan-classe-renommer");
        dialogue.reject();
    };
    fenetre.findChild<QAction*>("ActionClasse")->trigger();
}

// Qt's own file dialog, as the teacher sees it without a desktop's: a folder's type and the
// buttons in French.
void TestBilanDialogues::fileDialogSpeaksFrench()
{
    QTemporaryDir dossier;
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("scores")));
    const QFileIconProvider types;
    QCOMPARE(types.type(QFileInfo(dossier.filePath(QStringLiteral("scores")))),
             QStringLiteral("Dossier"));

    QFileDialog dialogue(nullptr, QStringLiteral("Choisir"), dossier.path());
    // Has to be set before the dialog is shown: a native dialog would not have the Qt button box
    // looked up below.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    const auto* boutons = dialogue.findChild<QDialogButtonBox*>();
    QVERIFY(boutons);
    QCOMPARE(boutons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
}

QTEST_MAIN(TestBilanDialogues)
#include "tst_bilan_dialogues.moc"
