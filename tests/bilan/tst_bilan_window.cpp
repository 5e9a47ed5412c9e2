// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClasseFixture.h"
#include "LignesEleve.h"
#include "TestFont.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <bilan/model/FiltreClasse.h>
#include <bilan/model/FormatBilan.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/ModeleErreurs.h>
#include <bilan/model/SuiviDossier.h>
#include <bilan/window/DetailEleve.h>
#include <bilan/window/DialogueFiches.h>
#include <bilan/window/FenetreBilan.h>
#include <commun/Apparence.h>
#include <fcntl.h>
#include <memory>
#include <scores/store/FichierJournal.h>
#include <scores/store/FichierScores.h>
#include <unistd.h>

namespace {
// Far more than a reading of the test class takes.
constexpr int attenteLectureMs = 10000;

// Once the window's reading of its folder has been handed back.
bool LectureFinie(const TFenetreBilan& fenetre)
{
    // The wait runs the event loop while it polls, so the reading thread's result can be handed
    // over meanwhile. It ends as soon as the condition holds and returns false after the ten
    // seconds, so a caller has to look at the answer.
    return QTest::qWaitFor([&fenetre] { return !fenetre.suivi().EnLecture(); }, attenteLectureMs);
}

// Every button and one-line label shows its whole text.
void verifierRienDeCoupe(const QWidget& fenetre)
{
    // The search goes down through nested widgets. A failed QVERIFY2 returns from this helper
    // alone: the test is marked as failed, but the caller's next lines still run.
    for (const QPushButton* bouton : fenetre.findChildren<QPushButton*>())
        if (bouton->isVisible())
            QVERIFY2(bouton->width() >= bouton->sizeHint().width(), qPrintable(bouton->text()));
    // A wrapping label may rightly be narrower than its size hint, since its text goes on to the
    // next line, so just the one-line labels are held to it.
    for (const QLabel* etiquette : fenetre.findChildren<QLabel*>())
        if (etiquette->isVisible() && !etiquette->wordWrap() && !etiquette->text().isEmpty())
            QVERIFY2(etiquette->width() >= etiquette->sizeHint().width(),
                     qPrintable(etiquette->text()));
}
} // namespace

// Drives a real overview window over a folder of pupils' files that init() makes afresh for each
// test. ouvrir() builds the window with its dialogs replaced by functions that read or fill the
// members below, so a test sets the answer in a member, clicks, then looks at the recorded
// messages and titles. Rows are looked up again by key or name after a sort, a filter or a new
// reading, because their numbers change with the view.
class TestBilanWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test recognises these three by name: the first runs once before the tests, the other two
    // around each test, and around each data row of a test that has some.
    void initTestCase();
    void init();
    void cleanup();

    void showsTheClassInFrench();
    void showsItsOwnIcon();
    void sortsWhenTheTeacherClicksAHeader();
    void filtersByClassAndByName();
    void opensAPupilWithEnterOrADoubleClick();
    void showsTheClassErrorsInTheirTab();
    void periodChosenByKeysChangesTheErrorTable();
    void printsWorksheetsForThePupilsShown();
    void worksheetDialogGivesTheTeachersChoices();
    void printsAPageForTheParentsOfThePupilsShown();
    void showsAPupilWithoutJournal();
    void listsThePupilsRunsOverThePeriod();
    void saysWhatTheHistoryLeavesOut();
    // A slot ending in _data fills the table of rows for the test of the same name, which then
    // runs once per row.
    void chartDatesDifferForFewSessions_data();
    void chartDatesDifferForFewSessions();
    void exportsTheTableAsShown();
    void savesTheReportAsPdf();
    void followsTheFolderKeepingSortAndFilter();
    void choosesAnotherFolder();
    void showsFileNamesWithTheirControlCharactersVisible();
    void answersWhileTheFolderIsRead();
    void fitsOnSmallScreens_data();
    void fitsOnSmallScreens();
    void showsTenPupilsOnSmallScreens_data();
    void showsTenPupilsOnSmallScreens();
    void screenshots();

private:
    // Waits for the class to be read, unless told not to.
    TFenetreBilan& ouvrir(bool attendreLaClasse = true);
    // The view is found by its object name and dereferenced unchecked, so ouvrir() must have been
    // called in the same test.
    QTableView& table() const { return *m_fenetre->findChild<QTableView*>("TableClasse"); }
    QStringList nomsAffiches() const;
    // Gives -1 when the key is not among the rows shown.
    int ligneDe(const QString& cle) const;
    void cliquerEnTete(int colonne);

    // Declared before the window, hence destroyed after it, as members go in reverse order.
    std::unique_ptr<TClasseFixture> m_classe;
    std::unique_ptr<QTemporaryDir> m_sorties;
    std::unique_ptr<TFenetreBilan> m_fenetre;
    // Answer of the folder dialog, read at the moment of the click. An empty string stands for a
    // cancelled dialog. init() leaves it as it was, so a test sets it before it clicks.
    QString m_dossierAChoisir;
    // Answer of the file dialog for the CSV and PDF files. Like the folder, it keeps its value
    // between tests until one sets it.
    QString m_fichierAEcrire;
    std::optional<TChoixFiches> m_choixFiches;
    // Titles the file dialog was asked with, in order: they tell which command asked for a file,
    // and that it asked just once.
    QStringList m_titresFichiers;
    // The day the window takes as today. Tests that choose a period set it to a day near the
    // fixture's runs, or their result would change with the calendar.
    QDate m_aujourdhui;
    int m_imprimantesDemandees = 0;
    // Messages the window wanted to show, kept instead of being displayed. An empty list means
    // that nothing was reported to the teacher.
    QList<TMessage> m_messages;
};

void TestBilanWindow::initTestCase()
{
    // Done once, before a widget exists, so that the measured widths and the captures of the whole
    // run share one look and one font.
    PreparerApparence(*qApp);
    QApplication::setFont(fixedTestFont(9));
}

void TestBilanWindow::init()
{
    // Tests add, overwrite and remove files in this folder, so each one starts from its own copy.
    // The assignment destroys the folder of the test before.
    m_classe = std::make_unique<TClasseFixture>();
    // When this fails, Qt Test does not run the test function itself.
    QVERIFY(m_classe->pret());
    m_sorties = std::make_unique<QTemporaryDir>();
    m_titresFichiers.clear();
    m_messages.clear();
    m_imprimantesDemandees = 0;
    m_aujourdhui = QDate::currentDate();
}

void TestBilanWindow::cleanup()
{
    // The window follows its folder, so it is closed here, before the next init() replaces that
    // folder beneath it.
    m_fenetre.reset();
}

TFenetreBilan& TestBilanWindow::ouvrir(bool attendreLaClasse)
{
    // Real dialogs would wait for a user and block the run. These functions capture the test
    // object, not the values, so an answer changed after the window is open still counts at the
    // next click.
    TDialoguesBilan dialogues;
    dialogues.choisirDossier = [this](QWidget*, const QString&) { return m_dossierAChoisir; };
    dialogues.choisirFichier = [this](QWidget*, const QString& titre, const QString&,
                                      const QString&) {
        m_titresFichiers << titre;
        return m_fichierAEcrire;
    };
    dialogues.choisirImprimante = [this](QWidget*, QPrinter&) {
        ++m_imprimantesDemandees;
        // False is the answer of a teacher who cancels: the request is counted and nothing gets
        // printed.
        return false;
    };
    // An empty optional stands for a dialog closed without a choice.
    dialogues.choisirFiches = [this](QWidget*, int, bool) { return m_choixFiches; };
    dialogues.message = [this](QWidget*, const TMessage& message) {
        m_messages << message;
        return QMessageBox::Ok;
    };
    dialogues.aujourdhui = [this] { return m_aujourdhui; };
    // The functions are moved into the window, so they must be filled in before this line.
    m_fenetre = std::make_unique<TFenetreBilan>(m_classe->dossier(), std::move(dialogues));
    m_fenetre->resize(1280, 720);
    m_fenetre->show();
    // A warning and not QVERIFY, whose bare return does not compile in a function that returns a
    // reference. The test goes on and its own comparisons then show what is missing.
    if (!QTest::qWaitForWindowExposed(m_fenetre.get()))
        qWarning("window not exposed");
    // The class is read off the window's thread.
    if (attendreLaClasse && !LectureFinie(*m_fenetre))
        qWarning("the class was not read");
    return *m_fenetre;
}

QStringList TestBilanWindow::nomsAffiches() const
{
    QStringList noms;
    // The view's own model, so the names come out filtered and in the order on screen.
    const QAbstractItemModel& modele = *table().model();
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        noms << modele.index(ligne, TModeleClasse::ColonneNom).data().toString();
    return noms;
}

int TestBilanWindow::ligneDe(const QString& cle) const
{
    // The row holds until the next sort, filter or reading: callers use it at once.
    const QAbstractItemModel& modele = *table().model();
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        if (modele.index(ligne, 0).data(TModeleClasse::RoleCle).toString() == cle)
            return ligne;
    return -1;
}

void TestBilanWindow::cliquerEnTete(int colonne)
{
    QHeaderView& entete = *table().horizontalHeader();
    // The section must be in view before its position is taken, as a click outside the viewport
    // would miss it. The view needs at least one row: with none, index(0, colonne) is invalid and
    // nothing scrolls.
    table().scrollTo(table().model()->index(0, colonne));
    // The middle of the section, away from the edges where a drag resizes columns. A section 80
    // pixels wide that starts at 300 is clicked at x = 340. The position already takes the
    // horizontal scrolling into account.
    const QPoint point(entete.sectionViewportPosition(colonne) + entete.sectionSize(colonne) / 2,
                       entete.height() / 2);
    QTest::mouseClick(entete.viewport(), Qt::LeftButton, {}, point);
}

void TestBilanWindow::showsTheClassInFrench()
{
    TFenetreBilan& fenetre = ouvrir();
    QStringList entetes;
    for (int colonne = 0; colonne < table().model()->columnCount(); ++colonne)
        entetes << table().model()->headerData(colonne, Qt::Horizontal).toString();
    // Nineteen columns in a fixed order: five for the pupil, eight for the themes, then six for
    // the school report's positions.
    QCOMPARE(entetes,
             (QStringList{"Nom", "Prénom", "Classe", "Code", "Moyenne", "Marquer 1", "Marquer 2",
                          "Marquer 3", "Marquer 4", "Lire 1", "Lire 2", "Lire 3", "Lire 4",
                          "Marquer entiers", "Marquer demis", "Marquer relatifs", "Lire entiers",
                          "Lire demis", "Lire relatifs"}));
    // Before a click the rows stand in the order of the names.
    QCOMPARE(nomsAffiches(), (QStringList{"BERNARD", "DUPONT", "LEFÈVRE", "MARTIN", "NOUVEAU"}));
    QCOMPARE(fenetre.findChild<QLabel*>("EtiquetteNombre")->text(), QStringLiteral("5 élèves"));
    QVERIFY(!fenetre.findChild<QLabel*>("BandeauDossier")->isVisible());

    const auto* illisibles = fenetre.findChild<QTreeWidget*>("ListeIllisibles");
    QCOMPARE(fenetre.findChild<QGroupBox*>("GroupeIllisibles")->title(),
             QStringLiteral("Fichiers illisibles (5)"));
    QCOMPARE(illisibles->topLevelItemCount(), 5);
    QCOMPARE(illisibles->topLevelItem(0)->text(0), QStringLiteral("ABIME.sco"));
    // The reason gives both the size found and the size needed: 30 bytes cannot hold an identity
    // of 53.
    QCOMPARE(illisibles->topLevelItem(0)->text(1),
             QStringLiteral("fichier trop court (30 octets) : l'identité d'un élève en occupe 53"));

    const auto* classes = fenetre.findChild<QComboBox*>("ComboClasse");
    QStringList textes;
    for (int i = 0; i < classes->count(); ++i)
        textes << classes->itemText(i);
    // Each class is listed once although several pupils share it, after the entry that lifts the
    // filter. The filter tests rely on this order when they press Down.
    QCOMPARE(textes, (QStringList{"Toutes les classes", "CM2 A", "CM2 B"}));

    // The theme rows: Marquer 2 holds Dupont's 52 and Lefèvre's 76.
    const QAbstractItemModel& synthese = *fenetre.findChild<QTableView*>("TableSynthese")->model();
    // Rows follow the themes from 0, so row 1 is the second one.
    QCOMPARE(synthese.index(1, 0).data().toString(), QStringLiteral("Marquer 2"));
    // The mean of the two results, (52 + 76) / 2 = 64, lies under the bar of 76, hence the cross.
    QCOMPARE(synthese.index(1, 2).data().toString(), QStringLiteral("✘ 64,0"));
    // The count of pupils under the bar: Dupont with 52. Lefèvre's 76 reaches it exactly and is
    // not counted.
    QCOMPARE(synthese.index(1, 3).data().toInt(), 1);
}

void TestBilanWindow::showsItsOwnIcon()
{
    const TFenetreBilan& fenetre = ouvrir();
    // Both sides are brought to the same pixel format, since two images in different formats do
    // not compare equal even when they look alike.
    const QImage icone =
        fenetre.windowIcon().pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32);
    const QString dossier = QStringLiteral(CARTILO_ICONES "/64x64/apps/");
    QCOMPARE(
        icone,
        QImage(dossier + "org.quorvel.Cartilo.Bilan.png").convertToFormat(QImage::Format_ARGB32));
    // The menu must not show the two programs alike.
    QVERIFY(icone !=
            QImage(dossier + "org.quorvel.Cartilo.png").convertToFormat(QImage::Format_ARGB32));
}

void TestBilanWindow::sortsWhenTheTeacherClicksAHeader()
{
    ouvrir();
    // Themes are numbered from 0: 1 stands for «Marquer 2».
    const int marquer2 = TModeleClasse::colonneDuTheme(1);
    cliquerEnTete(marquer2);
    QCOMPARE(table().horizontalHeader()->sortIndicatorSection(), marquer2);
    // Ascending: Dupont's 52, then Lefèvre's 76. The three pupils without a result in this theme
    // come last, by name.
    QCOMPARE(nomsAffiches(), (QStringList{"DUPONT", "LEFÈVRE", "BERNARD", "MARTIN", "NOUVEAU"}));
    cliquerEnTete(marquer2);
    QCOMPARE(table().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The second click reverses the two results, 76 before 52, but the pupils without one stay at
    // the bottom in the same order: an empty cell is not treated as a low score.
    QCOMPARE(nomsAffiches(), (QStringList{"LEFÈVRE", "DUPONT", "BERNARD", "MARTIN", "NOUVEAU"}));
    // Another column starts again in ascending order and does not take over the descending one
    // just used.
    cliquerEnTete(TModeleClasse::ColonnePrenom);
    QCOMPARE(nomsAffiches(), (QStringList{"LEFÈVRE", "DUPONT", "MARTIN", "BERNARD", "NOUVEAU"}));
}

void TestBilanWindow::filtersByClassAndByName()
{
    TFenetreBilan& fenetre = ouvrir();
    auto* classes = fenetre.findChild<QComboBox*>("ComboClasse");
    // The keyboard is used as a teacher would, which takes the combo box through its own handling
    // of keys instead of setting its index.
    classes->setFocus();
    QTest::keyClick(classes, Qt::Key_Down);
    QCOMPARE(classes->currentText(), QStringLiteral("CM2 A"));
    QCOMPARE(nomsAffiches(), (QStringList{"DUPONT", "LEFÈVRE"}));
    // Once a filter hides pupils, the label gives the total as well.
    QCOMPARE(fenetre.findChild<QLabel*>("EtiquetteNombre")->text(),
             QStringLiteral("2 élèves sur 5"));

    auto* recherche = fenetre.findChild<QLineEdit*>("EditRecherche");
    recherche->setFocus();
    // Typed without accents or capitals. The class filter is still on, so the two filters add up,
    // and the match is not on the surname, which is what the view shows as LEFÈVRE.
    QTest::keyClicks(recherche, QStringLiteral("helene"));
    QCOMPARE(nomsAffiches(), QStringList{"LEFÈVRE"});
    // The theme rows follow: Lefèvre alone in Marquer 2 with 76.
    const QAbstractItemModel& synthese = *fenetre.findChild<QTableView*>("TableSynthese")->model();
    // Column 1 counts the pupils who have a result in the theme, among those shown.
    QCOMPARE(synthese.index(1, 1).data().toInt(), 1);
    // 76 is the bar itself and earns the tick: the limit is included.
    QCOMPARE(synthese.index(1, 2).data().toString(), QStringLiteral("✔ 76,0"));
    QCOMPARE(synthese.index(1, 3).data().toInt(), 0);

    recherche->clear();
    // From «CM2 A» the next entry is «CM2 B». With the search emptied, its three pupils show
    // again.
    QTest::keyClick(classes, Qt::Key_Down);
    QCOMPARE(nomsAffiches(), (QStringList{"BERNARD", "MARTIN", "NOUVEAU"}));
}

// The tab of the class's errors: the pupils the filters show, sorted by a click on a kind, the
// commonest kind marked, and the groups of need below.
void TestBilanWindow::showsTheClassErrorsInTheirTab()
{
    TFenetreBilan& fenetre = ouvrir();
    auto* onglets = fenetre.findChild<QTabWidget*>("Onglets");
    QCOMPARE(onglets->tabText(1), QStringLiteral("Erre&urs de la classe"));
    // The tab must be the current one before its table is used: a hidden table has no laid-out
    // header to click on.
    onglets->setCurrentIndex(1);
    auto& erreurs = *fenetre.findChild<QTableView*>("TableErreurs");
    QVERIFY(erreurs.isVisible());
    // Reads the rows at each call, so the same function serves before and after a sort or a
    // filter.
    const auto noms = [&erreurs] {
        QStringList resultat;
        for (int ligne = 0; ligne < erreurs.model()->rowCount(); ++ligne)
            resultat << erreurs.model()->index(ligne, TModeleErreurs::ColonneNom).data().toString();
        return resultat;
    };
    QCOMPARE(noms(), (QStringList{"BERNARD", "DUPONT", "LEFÈVRE", "MARTIN", "NOUVEAU"}));

    // The column is asked for by kind of error, so the test does not depend on the order of the
    // columns.
    const int signeY = TModeleErreurs::colonneDuGenre(TGenreErreur::SigneOrdonnee);
    QHeaderView& entete = *erreurs.horizontalHeader();
    erreurs.scrollTo(erreurs.model()->index(0, signeY));
    const QPoint point(entete.sectionViewportPosition(signeY) + entete.sectionSize(signeY) / 2,
                       entete.height() / 2);
    // The first click sorts upwards and the second one downwards, which brings the pupil with the
    // most errors of this kind to the first row.
    QTest::mouseClick(entete.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(entete.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(noms().first(), QStringLiteral("MARTIN"));
    const QModelIndex martin = erreurs.model()->index(0, signeY);
    // The star marks the commonest kind; the cell holds the number of errors, then a rounded
    // percentage.
    QCOMPARE(martin.data().toString(), QStringLiteral("★ 4 · 17 %"));

    auto* groupes = fenetre.findChild<QTreeWidget*>("ListeGroupes");
    // A pupil with several kinds of error does not open a group for each: Dupont also errs by half
    // a unit 6 times, yet no group shows it.
    QCOMPARE(groupes->topLevelItemCount(), 2);
    QCOMPARE(groupes->topLevelItem(0)->text(0),
             QStringLiteral("se trompe de signe pour l'ordonnée (1 élève)"));
    QCOMPARE(groupes->topLevelItem(1)->text(0), QStringLiteral("autre erreur (1 élève)"));
    QCOMPARE(groupes->topLevelItem(1)->child(0)->text(0), QStringLiteral("DUPONT Jean · CM2 A"));
    // The same 11 that the pupil's detail gives for «autre erreur».
    QCOMPARE(groupes->topLevelItem(1)->child(0)->text(1), QStringLiteral("11"));

    // The class filter applies to this tab too.
    auto* classes = fenetre.findChild<QComboBox*>("ComboClasse");
    classes->setFocus();
    QTest::keyClick(classes, Qt::Key_Down);
    QCOMPARE(classes->currentText(), QStringLiteral("CM2 A"));
    QCOMPARE(noms(), (QStringList{"DUPONT", "LEFÈVRE"}));
    // Martin is in the other class, so his group goes with him and Dupont's is left.
    QCOMPARE(groupes->topLevelItemCount(), 1);
}

// «Fiches d'exercices…»: one sheet and its key per pupil shown, never in the scores folder.
void TestBilanWindow::printsWorksheetsForThePupilsShown()
{
    TFenetreBilan& fenetre = ouvrir();
    auto* classes = fenetre.findChild<QComboBox*>("ComboClasse");
    classes->setFocus();
    QTest::keyClick(classes, Qt::Key_Down);
    TChoixFiches choix;
    choix.niveau = 2;
    choix.lecture = true;
    choix.questions = 6;
    choix.graine = 500;
    // The choice the replaced dialog will hand back, set before the action is triggered.
    m_choixFiches = choix;
    // First a target inside the scores folder, which must be refused with one message and leave no
    // file behind.
    m_fichierAEcrire = m_classe->Chemin("fiches.pdf");
    auto* bouton = fenetre.findChild<QPushButton*>("BoutonFiches");
    QVERIFY(bouton->menu());
    auto* action = fenetre.findChild<QAction*>("ActionFiches");
    QVERIFY(bouton->menu()->actions().contains(action));
    // Triggered directly: opening the button's menu would start an event loop of its own and hold
    // the test there.
    action->trigger();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.last().texte.contains(QStringLiteral("dossier des scores")));
    QVERIFY(!QFile::exists(m_fichierAEcrire));

    m_fichierAEcrire = m_sorties->filePath("fiches.pdf");
    action->trigger();
    // Still the one message of the refusal: the second attempt adds none.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_titresFichiers.last(), QStringLiteral("Fiches d'exercices"));
    QVERIFY(lire(m_fichierAEcrire).startsWith("%PDF"));
    // The checks above need no outside tool. What follows reads the PDF's text, and is skipped
    // where the tool is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    QProcess outil;
    // The last argument sends the text to standard output. A form feed closes each page, so
    // splitting on it gives one empty piece more than there are pages.
    outil.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", m_fichierAEcrire, "-"});
    QVERIFY(outil.waitForFinished());
    const QStringList pages = QString::fromUtf8(outil.readAllStandardOutput()).split(QChar(u'\f'));
    // Dupont and Lefèvre, each sheet followed by its key; then the empty end of the text.
    QCOMPARE(pages.size(), 5);
    // The seed is printed on the sheet, and goes up by one per pupil: 500 for Dupont, 501 for
    // Lefèvre. Pupils thus get different sheets that can still be made again.
    QVERIFY(pages[0].contains(QStringLiteral("DUPONT")) && pages[0].contains("Graine 500"));
    // Six questions name the points A to F, so F is the last one and G must not appear.
    QVERIFY(pages[0].contains(QStringLiteral("Écris les coordonnées du point F")));
    QVERIFY(!pages[0].contains(QStringLiteral("point G")));
    QVERIFY(pages[1].contains(QStringLiteral("Corrigé")));
    QVERIFY(pages[2].contains(QStringLiteral("LEFÈVRE")) && pages[2].contains("Graine 501"));
}

namespace {
// A click on a check or radio button's box, where a teacher clicks it.
void cliquerCase(QAbstractButton* bouton)
{
    // The box sits at the left edge and is about as high as the widget, so half the height serves
    // for both coordinates: a button 20 pixels high is clicked at (10, 10). The middle of a
    // stretched button could fall beyond its text, where a click does nothing.
    QTest::mouseClick(bouton, Qt::LeftButton, {},
                      QPoint(bouton->height() / 2, bouton->height() / 2));
}
} // namespace

void TestBilanWindow::worksheetDialogGivesTheTeachersChoices()
{
    TDialogueFiches dialogue(5, true);
    dialogue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    auto* niveau = dialogue.findChild<QComboBox*>("ComboNiveau");
    niveau->setFocus();
    // Two steps down from the first level lead to level 3, checked at the end.
    QTest::keyClick(niveau, Qt::Key_Down);
    QTest::keyClick(niveau, Qt::Key_Down);
    cliquerCase(dialogue.findChild<QRadioButton*>("RadioLire"));
    auto* questions = dialogue.findChild<QSpinBox*>("SpinQuestions");
    questions->setFocus();
    // Selects the value already there, so that the typed 10 replaces it instead of being added to
    // its digits.
    QTest::keyClick(questions, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(questions, QStringLiteral("10"));
    auto* graine = dialogue.findChild<QLineEdit*>("EditGraine");
    graine->setFocus();
    // Letters are refused: a seed is a number.
    QTest::keyClicks(graine, QStringLiteral("4a2"));
    cliquerCase(dialogue.findChild<QRadioButton*>("RadioSelection"));
    cliquerCase(dialogue.findChild<QCheckBox*>("CaseCorrigesALaFin"));
    // The capture and the width checks come before the click on the button, which closes the
    // dialog.
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
    QVERIFY(dialogue.grab().save(
        QDir(QStringLiteral(CARTILO_CAPTURES_DIR)).filePath("bilan-fiches.png")));
    verifierRienDeCoupe(dialogue);
    auto* boutons = dialogue.findChild<QDialogButtonBox*>("Boutons");
    QCOMPARE(boutons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Enregistrer en PDF…"));
    QTest::mouseClick(boutons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialogue.result(), int(QDialog::Accepted));
    // The dialog is closed but still exists, so its choices can be read after it was accepted, as
    // the window has to do.
    const TChoixFiches choix = dialogue.choix();
    QCOMPARE(choix.niveau, 3);
    QVERIFY(choix.lecture);
    QCOMPARE(choix.questions, 10);
    // Of «4a2» the two digits remain, which makes 42.
    QCOMPARE(choix.graine, std::optional<quint32>(42));
    QCOMPARE(choix.pour, TChoixFiches::TPour::Selection);
    QVERIFY(choix.corrigesALaFin);

    // Without pupils shown, only a sheet without a name can be had.
    const TDialogueFiches vide(0, false);
    // Read without showing the dialog: the choice must already be right when it is built.
    QCOMPARE(vide.choix().pour, TChoixFiches::TPour::SansNom);
}

void TestBilanWindow::printsAPageForTheParentsOfThePupilsShown()
{
    TFenetreBilan& fenetre = ouvrir();
    auto* recherche = fenetre.findChild<QLineEdit*>("EditRecherche");
    recherche->setFocus();
    // Leaves Dupont alone in the table, and so a single page.
    QTest::keyClicks(recherche, QStringLiteral("dup"));
    m_fichierAEcrire = m_sorties->filePath("parents.pdf");
    fenetre.findChild<QAction*>("ActionParents")->trigger();
    QCOMPARE(m_titresFichiers.last(), QStringLiteral("Page pour les parents"));
    QVERIFY(m_messages.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing (apt-get install poppler-utils)");
    QProcess outil;
    outil.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", m_fichierAEcrire, "-"});
    QVERIFY(outil.waitForFinished());
    const QStringList pages = QString::fromUtf8(outil.readAllStandardOutput()).split(QChar(u'\f'));
    // One page, then the empty piece after its form feed.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("Jean DUPONT · classe CM2 A")));
    // No period was chosen, so the dates printed are those of Dupont's first and last runs, the
    // ones his list of sessions begins and ends with.
    QVERIFY(pages[0].contains(QStringLiteral("Période : du 14/12/2026 au 22/12/2026")));
}

void TestBilanWindow::opensAPupilWithEnterOrADoubleClick()
{
    TFenetreBilan& fenetre = ouvrir();
    table().setFocus();
    // The row is found by key since it depends on the sort. The table has the focus because the
    // Return key is handled there.
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), 0));
    QTest::keyClick(&table(), Qt::Key_Return);
    TDetailEleve* detail = fenetre.detail();
    QVERIFY(detail);
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->windowTitle(), QStringLiteral("Détail de l'élève : Jean DUPONT"));
    // Commonest first: 11, 6, 4, then 3.
    QCOMPARE(
        detail->textesErreurs(),
        (QStringList{"autre erreur : 11 fois", "se trompe d'une demi-unité : 6 fois",
                     "inverse abscisse et ordonnée : 4 fois", "se trompe d'une unité : 3 fois"}));
    auto* lignes = detail->findChild<QTableWidget*>("TableLignes");
    QCOMPARE(lignes->rowCount(), 4);
    // Score files are shared with other programs, whose lines are listed among Cartilo's. They get
    // no line of their own in the chart, as the series below show.
    QCOMPARE(lignes->item(1, 2)->text(), QStringLiteral("FRACTIX"));
    // Cartilo's themes by their names, another program's by its code.
    QCOMPARE(lignes->item(0, 1)->text(), QStringLiteral("Marquer 1"));
    QCOMPARE(lignes->item(1, 1)->text(), QStringLiteral("FRACT2"));
    QCOMPARE(lignes->item(3, 1)->text(), QStringLiteral("Lire 1"));
    // The cross again marks a score under 76.
    QCOMPARE(lignes->item(2, 4)->text(), QStringLiteral("✘ 52"));
    QStringList series;
    for (const QAbstractSeries* serie : detail->graphique()->series())
        series << serie->name();
    // The run of Marquer 2 that stopped at its fourth question is framed.
    QCOMPARE(series,
             (QStringList{"Marquer 1", "Marquer 2", "Lire 1", "séance abandonnée", "barre de 76"}));
    const auto* marquer1 = qobject_cast<QLineSeries*>(detail->graphique()->series().first());
    QCOMPARE(marquer1->count(), 3);
    // Points follow the sessions in time, so index 2 is the third and latest run.
    QCOMPARE(marquer1->at(2).y(), 84.0);

    // A double click on another pupil shows that pupil in the same detail.
    const QModelIndex martin = table().model()->index(ligneDe("MARTIN"), 1);
    // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not to
    // the table.
    const QRect cellule = table().visualRect(martin);
    // As a mouse sends it: the first press, then the second one as a double click.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cellule.center());
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, cellule.center());
    // The same object as before: the window reuses its detail, which is why a pointer to it stays
    // good from one pupil to the next.
    QCOMPARE(fenetre.detail(), detail);
    QCOMPARE(detail->cle(), QStringLiteral("MARTIN"));
    QCOMPARE(detail->textesErreurs().first(),
             QStringLiteral("se trompe de signe pour l'ordonnée : 4 fois"));
}

// The detail's list of runs, most recent first, follows the window's period as the chart does.
void TestBilanWindow::listsThePupilsRunsOverThePeriod()
{
    // A Wednesday. Its week starts on Monday 21 December, which decides what «cette semaine» keeps
    // further down.
    m_aujourdhui = QDate(2026, 12, 23);
    TFenetreBilan& fenetre = ouvrir();
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), 0));
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonEleve"), Qt::LeftButton);
    TDetailEleve* detail = fenetre.detail();
    QVERIFY(detail);
    // The keyboard shortcut is sent to this window, which must be on screen to take it.
    QVERIFY(QTest::qWaitForWindowExposed(detail));
    auto* onglets = detail->findChild<QTabWidget*>("OngletsHistorique");
    auto* seances = detail->findChild<QTableView*>("TableSeances");
    // Alt+S shows the list.
    QTest::keyClick(detail, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(onglets->currentWidget(), detail->findChild<QWidget*>("OngletSeances"));
    QVERIFY(seances->isVisible());
    const auto dates = [seances] {
        QStringList textes;
        for (int ligne = 0; ligne < seances->model()->rowCount(); ++ligne)
            textes << seances->model()->index(ligne, 0).data().toString();
        return textes;
    };
    // The tab counts the rows of the list, and the ampersand marks the S of its shortcut.
    QCOMPARE(onglets->tabText(onglets->currentIndex()), QStringLiteral("&Séances (6)"));
    QCOMPARE(dates().first(), QStringLiteral("22/12/2026 11:20"));
    QCOMPARE(dates().last(), QStringLiteral("14/12/2026 09:10"));

    auto* periodes = fenetre.findChild<QComboBox*>("ComboPeriode");
    periodes->setCurrentIndex(periodes->findText(QStringLiteral("cette semaine")));
    // Of the six runs, those of the 21st and 22nd fall in the week of the 23rd. The detail was
    // already open: changing the period in the main window updates it at once.
    QCOMPARE(dates(), (QStringList{"22/12/2026 11:20", "21/12/2026 09:00"}));
    QCOMPARE(onglets->tabText(onglets->currentIndex()), QStringLiteral("&Séances (2)"));
    // The whole row in view, nothing cut.
    QCOMPARE(seances->horizontalScrollBar()->maximum(), 0);
    periodes->setCurrentIndex(periodes->findText(QStringLiteral("tout")));
    // Going back to «tout» restores the six runs, so a period hides them without dropping them.
    QCOMPARE(dates().size(), 6);
}

void TestBilanWindow::showsAPupilWithoutJournal()
{
    TFenetreBilan& fenetre = ouvrir();
    table().setCurrentIndex(table().model()->index(ligneDe("NOUVEAU"), 0));
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonEleve"), Qt::LeftButton);
    TDetailEleve* detail = fenetre.detail();
    QVERIFY(detail);
    // The absence is said in words, so that it cannot be mistaken for a pupil who makes no errors.
    // The label takes the place of the chart.
    QCOMPARE(detail->textesErreurs(), QStringList{"Pas de journal pour cet élève."});
    QVERIFY(detail->findChild<QLabel*>("EtiquetteSansJournal")->isVisible());
    QVERIFY(!detail->vueGraphique()->isVisible());
}

void TestBilanWindow::exportsTheTableAsShown()
{
    TFenetreBilan& fenetre = ouvrir();
    m_fichierAEcrire = m_sorties->filePath("classe.csv");
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonCsv"), Qt::LeftButton);
    QCOMPARE(m_titresFichiers, QStringList{"Exporter en CSV"});
    // Compared byte for byte with a reference file, which covers the separators, the encoding and
    // the line ends as well as the values.
    QCOMPARE(lire(m_fichierAEcrire), lire(QStringLiteral(CARTILO_CSV_ATTENDU)));
    QVERIFY(m_messages.isEmpty());

    // Filtered and sorted as the teacher left it.
    fenetre.findChild<QLineEdit*>("EditRecherche")->setText(QStringLiteral("du"));
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonCsv"), Qt::LeftButton);
    // The second export replaces the first file. Splitting gives three pieces: the header,
    // Dupont's line and the empty end after the last line break.
    const QList<QByteArray> lignes = lire(m_fichierAEcrire).split('\n');
    QCOMPARE(lignes.size(), 3);
    QVERIFY(lignes[1].startsWith("DUPONT;Jean;CM2 A;DUPONT;78,7;84;3;84;21/12/2026 09:00;"));

    // A folder that refuses the file is said, and nothing else changes.
    m_fichierAEcrire = m_sorties->filePath("absent/classe.csv");
    // The parent folder does not exist, so the file cannot be created. The failure must reach the
    // teacher as a single message under the command's own title.
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonCsv"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].titre, QStringLiteral("Exporter en CSV"));
    QVERIFY(m_messages[0].texte.startsWith(QStringLiteral("Impossible d'écrire le fichier « ")));
}

void TestBilanWindow::savesTheReportAsPdf()
{
    TFenetreBilan& fenetre = ouvrir();
    m_fichierAEcrire = m_sorties->filePath("bilan.pdf");
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonPdf"), Qt::LeftButton);
    QCOMPARE(m_titresFichiers, QStringList{"Enregistrer en PDF"});
    const QByteArray pdf = lire(m_fichierAEcrire);
    QVERIFY(pdf.startsWith("%PDF-"));
    // A lower limit on the size, so that a file with little more than its header does not pass.
    QVERIFY(pdf.size() > 2000);
    QVERIFY(m_messages.isEmpty());

    // Printing asks for the printer; cancelling prints nothing.
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonImprimer"), Qt::LeftButton);
    QCOMPARE(m_imprimantesDemandees, 1);
}

void TestBilanWindow::followsTheFolderKeepingSortAndFilter()
{
    TFenetreBilan& fenetre = ouvrir();
    fenetre.findChild<QComboBox*>("ComboClasse")->setCurrentIndex(1);
    const int marquer2 = TModeleClasse::colonneDuTheme(1);
    // Descending, with 76 before 52. The scores written below are chosen to turn this order round.
    table().sortByColumn(marquer2, Qt::DescendingOrder);
    QCOMPARE(nomsAffiches(), (QStringList{"LEFÈVRE", "DUPONT"}));
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), marquer2));
    // Opens the detail before the folder changes, to see later that it follows too.
    QTest::keyClick(&table(), Qt::Key_Return);
    QVERIFY(fenetre.detail());

    // Dupont records a run in Cartilo while the overview is open.
    EcrireLigne(m_classe->dossier(), "DUPONT", ligneScore("CARTI2", 3, 90));
    QVERIFY(AjouterAuJournal(
        m_classe->dossier(), "DUPONT",
        runJournal(QDateTime(QDate(2026, 12, 24), QTime(16, 40)), "CARTI2", 2, 90)));
    // Nothing tells the window to read again: it must notice the change by itself. The new order
    // is the sign that it has, hence a comparison repeated for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(nomsAffiches(), (QStringList{"DUPONT", "LEFÈVRE"}), 5000);
    QCOMPARE(table().model()->index(0, marquer2).data().toString(),
             QStringLiteral("✔ 90 · 3 essais\nmax 90 · 24/12/26"));
    QCOMPARE(table().horizontalHeader()->sortIndicatorSection(), marquer2);
    QCOMPARE(fenetre.filtre().classe(), QStringLiteral("CM2 A"));
    // The current row follows the pupil and not the row number: Dupont has gone from row 1 to row
    // 0.
    QCOMPARE(table().currentIndex().data(TModeleClasse::RoleCle).toString(),
             QStringLiteral("DUPONT"));
    // The open detail shows the new run as well.
    const auto* marquer2Serie =
        qobject_cast<QLineSeries*>(fenetre.detail()->graphique()->series()[1]);
    // The journal's new line is the third point of this theme, at index 1 among the series.
    QCOMPARE(marquer2Serie->count(), 3);

    // A new pupil appears; a pupil whose file goes disappears.
    QFile nouveau(m_classe->Chemin("PETIT.sco"));
    QVERIFY(nouveau.open(QIODevice::WriteOnly));
    TFicheEleve fiche;
    fiche.Nom = QByteArray("PETIT");
    fiche.Classe = QByteArray("CM2 A");
    // A score file is the pupil's identity followed directly by the score lines.
    nouveau.write(fiche.VersOctets() + ligneScore("CARTI2", 1, 60).VersOctets());
    // Closing writes out what is still buffered, so the window can read the file in full.
    nouveau.close();
    QVERIFY(QFile::remove(m_classe->Chemin("lefevre.sco")));
    // The class filter is still on and the sort still descending: Dupont's 90, then Petit's 60.
    QTRY_COMPARE_WITH_TIMEOUT(nomsAffiches(), (QStringList{"DUPONT", "PETIT"}), 5000);
}

// A name on a shared folder can hold anything but '/': the window shows it as text, on one line.
void TestBilanWindow::showsFileNamesWithTheirControlCharactersVisible()
{
    // A line break, then the Unicode character that turns the direction of text round: shown raw,
    // the one would split the title and the other could make a name read backwards.
    const QString dossier = m_sorties->filePath(QStringLiteral("CM2\nB\u202e"));
    QVERIFY(QDir().mkdir(dossier));
    // The name holds a line break and an escape character. The file stays empty, so it is too
    // short for an identity and must be listed as unreadable.
    QFile piege(QDir(dossier).filePath(QStringLiteral("PIRATE\n\x1b[2J.sco")));
    QVERIFY(piege.open(QIODevice::WriteOnly));
    piege.close();
    TFenetreBilan& fenetre = ouvrir();
    m_dossierAChoisir = dossier;
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonDossier"), Qt::LeftButton);
    QVERIFY(LectureFinie(fenetre));

    // The expected text holds a real backslash and letters where the name held one control
    // character.
    const QString affiche = m_sorties->path() + QStringLiteral("/CM2\\nB\\u202e");
    QCOMPARE(fenetre.findChild<QLineEdit*>("EditDossier")->text(), affiche);
    QCOMPARE(fenetre.windowTitle(), affiche);
    const auto* illisibles = fenetre.findChild<QTreeWidget*>("ListeIllisibles");
    QCOMPARE(illisibles->topLevelItemCount(), 1);
    QCOMPARE(illisibles->topLevelItem(0)->text(0), QStringLiteral("PIRATE\\n\\x1b[2J.sco"));
}

void TestBilanWindow::choosesAnotherFolder()
{
    TFenetreBilan& fenetre = ouvrir();
    // An existing but empty folder: no pupils, no unreadable files, and no failure.
    m_dossierAChoisir = m_sorties->path();
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonDossier"), Qt::LeftButton);
    QVERIFY(LectureFinie(fenetre));
    QCOMPARE(fenetre.dossier(), m_sorties->path());
    QCOMPARE(fenetre.findChild<QLineEdit*>("EditDossier")->text(),
             QDir::toNativeSeparators(m_sorties->path()));
    QCOMPARE(table().model()->rowCount(), 0);
    // French puts zero in the singular, hence «0 élève».
    QCOMPARE(fenetre.findChild<QLabel*>("EtiquetteNombre")->text(), QStringLiteral("0 élève"));
    QCOMPARE(fenetre.findChild<QGroupBox*>("GroupeIllisibles")->title(),
             QStringLiteral("Fichiers illisibles : aucun"));

    // A folder that does not exist is still taken as the current one. The banner says why it
    // cannot be read.
    m_dossierAChoisir = m_sorties->filePath("absent");
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonDossier"), Qt::LeftButton);
    QVERIFY(LectureFinie(fenetre));
    const auto* bandeau = fenetre.findChild<QLabel*>("BandeauDossier");
    QVERIFY(bandeau->isVisible());
    QCOMPARE(bandeau->text(),
             QStringLiteral("Le dossier « %1 » ne peut pas être lu : il n'existe pas.")
                 .arg(QDir::toNativeSeparators(m_dossierAChoisir)));

    // Cancelling the folder dialog keeps the folder.
    m_dossierAChoisir.clear();
    QTest::mouseClick(fenetre.findChild<QPushButton*>("BoutonDossier"), Qt::LeftButton);
    // The folder kept is the one from just before, even though it could not be read.
    QCOMPARE(fenetre.dossier(), m_sorties->filePath("absent"));
}

// A share may take seconds to answer: the folder is read on another thread, and the window
// answers the teacher while a file's reading waits.
void TestBilanWindow::answersWhileTheFolderIsRead()
{
    // A recording holds DUPONT's score file: reading it waits until it is let go.
    const int fd =
        ::open(QFile::encodeName(m_classe->Chemin("DUPONT.sco")).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // Zeroed, so start and length are 0: from the beginning of the file, a length of 0 means up to
    // its end.
    struct flock verrou = {};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    // This lock belongs to the open file description, not to the process. A classic fcntl lock
    // would not hold back another thread of the same process, and the window's reading would go
    // through at once.
    QCOMPARE(::fcntl(fd, F_OFD_SETLK, &verrou), 0);

    // Waiting for the class here would last the full ten seconds, as the lock is let go further
    // down.
    TFenetreBilan& fenetre = ouvrir(false);
    QVERIFY(fenetre.suivi().EnLecture());
    // The event loop runs meanwhile: a queued call and typed keys are handled at once.
    bool appele = false;
    // A queued call runs when the event loop gets to it, so it stays undone if the window's thread
    // is busy with the folder.
    QMetaObject::invokeMethod(
        &fenetre, [&appele] { appele = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(appele);
    auto* recherche = fenetre.findChild<QLineEdit*>("EditRecherche");
    QTest::keyClicks(recherche, "DUP");
    QCOMPARE(recherche->text(), QStringLiteral("DUP"));
    // Checked again after the typing, to be sure that the keys were handled during the reading and
    // not after it.
    QVERIFY(fenetre.suivi().EnLecture());
    // Pupils appear together once the reading is handed back; nothing is shown halfway.
    QCOMPARE(fenetre.modele().rowCount(), 0);

    ::close(fd);
    // Closing the descriptor released the lock, so the reading can end.
    QVERIFY(LectureFinie(fenetre));
    QVERIFY(fenetre.modele().eleveParCle("DUPONT"));
    // The text typed before there was a pupil to filter applies to the class that has just
    // arrived.
    QCOMPARE(nomsAffiches(), QStringList({"DUPONT"}));
}

void TestBilanWindow::fitsOnSmallScreens_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestBilanWindow::fitsOnSmallScreens()
{
    QFETCH(QSize, ecran);
    TFenetreBilan& fenetre = ouvrir();
    // Takes the screen as a rectangle, so small sizes can be tried on whatever display runs the
    // test.
    fenetre.dimensionnerPour(QRect(QPoint(), ecran));
    QVERIFY(fenetre.width() <= ecran.width() && fenetre.height() <= ecran.height());
    // Lets the pending resize and layout events go through before positions and widths are
    // measured.
    QTest::qWait(20);
    verifierRienDeCoupe(fenetre);
    // Every pupil of the small class in view, at any size.
    const int derniere = ligneDe("NOUVEAU");
    // The last row by name: if it is wholly in view, the rows above it are too, as nothing was
    // scrolled.
    QVERIFY(table().viewport()->rect().contains(
        table().visualRect(table().model()->index(derniere, 0))));
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), 0));
    fenetre.voirEleve();
    TDetailEleve* detail = fenetre.detail();
    // Shrinks the detail to the screen if need be, and does not enlarge it.
    detail->resize(detail->size().boundedTo(ecran));
    QTest::qWait(20);
    verifierRienDeCoupe(*detail);
    const auto* lignes = detail->findChild<QTableWidget*>("TableLignes");
    QCOMPARE(lignes->horizontalScrollBar()->maximum(), 0);
}

void TestBilanWindow::showsTenPupilsOnSmallScreens_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<bool>("illisibles");
    QTest::addColumn<bool>("agrandie");
    // Maximised under openbox: the screen less its title bar.
    QTest::newRow("800x600 with unreadable files") << QSize(800, 600) << true << false;
    QTest::newRow("800x600 maximised, unreadable files") << QSize(800, 575) << true << true;
    QTest::newRow("800x600 without unreadable files") << QSize(800, 600) << false << false;
    QTest::newRow("1920x1080 with unreadable files") << QSize(1920, 1080) << true << false;
}

// Ten pupils of a class in view at once, the unreadable files below them when there are some.
void TestBilanWindow::showsTenPupilsOnSmallScreens()
{
    QFETCH(QSize, ecran);
    QFETCH(bool, illisibles);
    QFETCH(bool, agrandie);
    // Read before the folder may be emptied below, since these bytes serve as the content for the
    // added pupils.
    const QByteArray dupont = lire(m_classe->Chemin(QStringLiteral("DUPONT.sco")));
    QDir classe(m_classe->dossier());
    // Emptying the folder removes the fixture's unreadable entries together with its pupils.
    if (!illisibles)
        for (const QString& nom :
             classe.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            QVERIFY(classe.remove(nom) || classe.rmdir(nom));
    // The number is padded to two digits, from ELEVE01 to ELEVE12, so the files also sort in the
    // order of their numbers.
    for (int eleve = 1; eleve <= 12; ++eleve)
        m_classe->ajouter(QStringLiteral("ELEVE%1.sco").arg(eleve, 2, 10, QLatin1Char('0')),
                          dupont);
    TFenetreBilan& fenetre = ouvrir();
    // A maximised window gets its size from the desktop, so the size is given as it is. Otherwise
    // the window chooses its own within the screen.
    if (agrandie)
        fenetre.resize(ecran);
    else
        fenetre.dimensionnerPour(QRect(QPoint(), ecran));
    QTest::qWait(20);
    QVERIFY(fenetre.height() <= ecran.height());
    QVERIFY(table().model()->rowCount() >= 12);
    // Whole rows, not cut by the bottom of the view.
    for (int ligne = 0; ligne < 10; ++ligne)
        QVERIFY2(table().viewport()->rect().contains(
                     table().visualRect(table().model()->index(ligne, 0))),
                 qPrintable(QString::number(ligne)));
    const auto* groupe = fenetre.findChild<QGroupBox*>("GroupeIllisibles");
    const auto* liste = fenetre.findChild<QTreeWidget*>("ListeIllisibles");
    // The group stays in both cases, as its title says whether there are unreadable files. Just
    // the list below the title goes away.
    QVERIFY(groupe->isVisible());
    QCOMPARE(liste->isVisible(), illisibles);
    if (illisibles) {
        // At least its first file in view.
        QVERIFY(liste->topLevelItemCount() > 0);
        const QRect premier = liste->visualItemRect(liste->topLevelItem(0));
        QVERIFY(liste->viewport()->rect().contains(premier));
    } else {
        // Its title alone: no empty list below it.
        QVERIFY(groupe->height() <= groupe->minimumSizeHint().height());
        QVERIFY(groupe->height() < 3 * groupe->fontMetrics().height());
    }
}

void TestBilanWindow::screenshots()
{
    // The captures are meant to be looked at: the test compares no pixels and fails just when an
    // image cannot be made or saved.
    TFenetreBilan& fenetre = ouvrir();
    // Wide enough for every theme's column.
    fenetre.resize(1480, 720);
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), 0));
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
    const QDir captures(QStringLiteral(CARTILO_CAPTURES_DIR));
    // Gives the window time to lay itself out and paint before it is captured.
    QTest::qWait(50);
    QVERIFY(fenetre.grab().save(captures.filePath("bilan-classe.png")));
    // The school report's positions, after the themes.
    table().scrollTo(table().model()->index(0, TModeleClasse::NombreColonnes - 1));
    QTest::qWait(50);
    QVERIFY(fenetre.grab().save(captures.filePath("bilan-livret.png")));
    // Back to the first column, so the next captures do not inherit the scrolling.
    table().scrollTo(table().model()->index(0, 0));
    fenetre.findChild<QTabWidget*>("Onglets")->setCurrentIndex(1);
    QTest::qWait(50);
    QVERIFY(fenetre.grab().save(captures.filePath("bilan-erreurs.png")));
    for (const QSize ecran : {QSize(1920, 1080), QSize(800, 600)}) {
        fenetre.dimensionnerPour(QRect(QPoint(), ecran));
        QTest::qWait(50);
        QVERIFY(fenetre.grab().save(captures.filePath(
            QStringLiteral("bilan-erreurs-%1x%2.png").arg(ecran.width()).arg(ecran.height()))));
    }
    // Back to the class tab before the pupil selected there is opened.
    fenetre.findChild<QTabWidget*>("Onglets")->setCurrentIndex(0);
    fenetre.voirEleve();
    TDetailEleve* detail = fenetre.detail();
    detail->resize(900, 640);
    QTest::qWait(50);
    QVERIFY(detail->grab().save(captures.filePath("bilan-eleve.png")));
}

// Years of runs: the chart shows the most recent ones and says above it how many it leaves out.
void TestBilanWindow::saysWhatTheHistoryLeavesOut()
{
    // How many runs the journal holds beyond what the chart keeps.
    constexpr int enTrop = 25;
    QByteArray contenu = QByteArray(EnTeteJournal) + '\n';
    const QDateTime debut(QDate(2020, 1, 6), QTime(8, 0));
    // One run per hour from the start date, so no two share a time. Themes alternate and scores go
    // from 50 to 100: i = 0 gives CARTI1 with 50, i = 1 gives CARTI2 with 51, and i = 51 starts at
    // 50 again, in CARTI2.
    for (int i = 0; i < SeancesGardees + enTrop; ++i)
        contenu += debut.addSecs(qint64(i) * 3600).toString(Qt::ISODate).toLatin1() +
                   QStringLiteral(";CARTILO;CARTI%1;marquer;%1;%2;1 1;1;0;;;;;;;;;;;;;;;;;\n")
                       .arg(1 + i % 2)
                       .arg(50 + i % 51)
                       .toLatin1();
    QFile journal(m_classe->Chemin(QStringLiteral("MARTIN.jnl")));
    // Opening to write empties an existing journal, so Martin has these runs and no others.
    QVERIFY(journal.open(QIODevice::WriteOnly));
    QCOMPARE(journal.write(contenu), contenu.size());
    journal.close();

    TFenetreBilan& fenetre = ouvrir();
    table().setCurrentIndex(table().model()->index(ligneDe("MARTIN"), 0));
    fenetre.voirEleve();
    TDetailEleve* detail = fenetre.detail();
    QVERIFY(detail);
    const QLocale francais = LocaleBilan();
    // The numbers are written as the window's locale does, with its thousands separator, so the
    // expected text has to go through the same locale.
    QCOMPARE(detail->graphique()->title(),
             QStringLiteral("Les %1 séances les plus anciennes ne sont pas sur le graphique : il "
                            "montre les %2 dernières.")
                 .arg(francais.toString(enTrop), francais.toString(SeancesGardees)));
    qsizetype points = 0;
    // These runs stop at their first question: framed as well, over the themes' lines.
    for (const QAbstractSeries* serie : detail->graphique()->series())
        if (const auto* ligne = qobject_cast<const QLineSeries*>(serie);
            ligne && serie->name() != QLatin1String("barre de 76"))
            points += ligne->count();
    // The points of the themes add up to the number of runs kept. The bar of 76 was left out of
    // the sum because its points are not runs.
    QCOMPARE(points, SeancesGardees);
    detail->resize(900, 640);
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_CAPTURES_DIR)));
    QTest::qWait(50);
    QVERIFY(detail->grab().save(
        QDir(QStringLiteral(CARTILO_CAPTURES_DIR)).filePath("bilan-eleve-long.png")));

    // A pupil whose history is whole has no such sentence.
    table().setCurrentIndex(table().model()->index(ligneDe("DUPONT"), 0));
    fenetre.voirEleve();
    // The detail is the same object, now showing Dupont: the title left by Martin must have been
    // cleared.
    QVERIFY(detail->graphique()->title().isEmpty());
}

// The period is chosen by its mnemonic and the arrows: the older runs leave the error table, the
// score lines' columns stay, and «tout» brings everything back.
void TestBilanWindow::periodChosenByKeysChangesTheErrorTable()
{
    TLigneJournal ancienne =
        runJournal(QDateTime(QDate(2026, 10, 12), QTime(9, 0)), QStringLiteral("CARTI1"), 1, 60);
    // One wrong sign per question. Dupont makes no such error in his other runs, so the count seen
    // below comes from this October run alone.
    for (TQuestionJournal& question : ancienne.questions) {
        question.essais = 2;
        question.erreurs = QStringList{QStringLiteral("signe_x")};
    }
    m_classe->ajouter(QStringLiteral("DUPONT.jnl"), FormaterLigneJournal(ancienne).toUtf8() + '\n');
    // Late December: the October run belongs to the school year but not to the month, which
    // separates the two periods tried below.
    m_aujourdhui = QDate(2026, 12, 26);
    TFenetreBilan& fenetre = ouvrir();
    fenetre.findChild<QTabWidget*>("Onglets")->setCurrentIndex(1);
    auto& erreurs = *fenetre.findChild<QTableView*>("TableErreurs");
    const int signeX = TModeleErreurs::colonneDuGenre(TGenreErreur::SigneAbscisse);
    // Reads the sort role, which gives the bare number and not the text with its percentage. The
    // -1 tells a pupil who is missing from the table from one with 0 errors.
    const auto signesDeDupont = [&erreurs, signeX] {
        for (int ligne = 0; ligne < erreurs.model()->rowCount(); ++ligne)
            if (erreurs.model()->index(ligne, TModeleErreurs::ColonneNom).data() == "DUPONT")
                return erreurs.model()->index(ligne, signeX).data(TModeleErreurs::RoleTri).toInt();
        return -1;
    };
    // Returns a copy of the pupil, so the values kept in «avant» do not move when the model
    // changes.
    const auto dupont = [&fenetre] { return *fenetre.modele().eleveParCle("DUPONT"); };
    const TCelluleTheme avant = dupont().themes[0];
    QCOMPARE(signesDeDupont(), 5);

    auto* periodes = fenetre.findChild<QComboBox*>("ComboPeriode");
    QCOMPARE(periodes->accessibleName(), QStringLiteral("Période"));
    QCOMPARE(periodes->currentText(), QStringLiteral("tout"));
    // Alt+O must move the focus to the list itself, or the arrows that follow would act elsewhere
    // for the teacher.
    QTest::keyClick(&fenetre, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), periodes);
    QTest::keyClick(periodes, Qt::Key_Up);
    QCOMPARE(periodes->currentText(), QStringLiteral("depuis la rentrée"));
    // October is after the start of the school year: the five errors stay.
    QCOMPARE(signesDeDupont(), 5);
    QTest::keyClick(periodes, Qt::Key_Up);
    QCOMPARE(periodes->currentText(), QStringLiteral("ce mois-ci"));
    QCOMPARE(signesDeDupont(), 0);
    // The score cells come from the score file, which keeps no run by run dates to choose from, so
    // the period leaves them as they were.
    QCOMPARE(dupont().themes[0].dernier, avant.dernier);
    QCOMPARE(dupont().themes[0].nbEssais, avant.nbEssais);

    QTest::keyClick(periodes, Qt::Key_End);
    QCOMPARE(periodes->currentText(), QStringLiteral("tout"));
    QCOMPARE(signesDeDupont(), 5);
}

void TestBilanWindow::chartDatesDifferForFewSessions_data()
{
    QTest::addColumn<QList<int>>("heures");
    // The numbers are hours after the first session.
    QTest::newRow("one session") << QList<int>{0};
    QTest::newRow("two sessions the same morning") << QList<int>{0, 2};
    // Two weeks, or 14 × 24 = 336 hours.
    QTest::newRow("two weeks apart") << QList<int>{0, 14 * 24};
}

// Every date under the chart is a different day, however few the sessions.
void TestBilanWindow::chartDatesDifferForFewSessions()
{
    QFETCH(QList<int>, heures);
    const QDateTime debut(QDate(2027, 1, 6), QTime(9, 0));
    QByteArray contenu = QByteArray(EnTeteJournal) + '\n';
    // Complete runs of five questions, right at the first try, so no session is marked as
    // abandoned.
    for (const int heure : heures)
        contenu += debut.addSecs(qint64(heure) * 3600).toString(Qt::ISODate).toLatin1() +
                   ";CARTILO;CARTI3;marquer;3;80;1 1;1;0;;1 2;1;0;;1 3;1;0;;1 4;1;0;;1 5;1;0;\n";
    QFile journal(m_classe->Chemin(QStringLiteral("MARTIN.jnl")));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    QCOMPARE(journal.write(contenu), contenu.size());
    journal.close();

    TFenetreBilan& fenetre = ouvrir();
    table().setCurrentIndex(table().model()->index(ligneDe("MARTIN"), 0));
    fenetre.voirEleve();
    TDetailEleve* detail = fenetre.detail();
    QVERIFY(detail);
    const QList<QAbstractAxis*> axes = detail->graphique()->axes(Qt::Horizontal);
    // A single time axis, shared by the series.
    QCOMPARE(axes.size(), 1);
    const auto* dates = qobject_cast<const QDateTimeAxis*>(axes.first());
    QVERIFY(dates);
    const qint64 min = dates->min().toMSecsSinceEpoch();
    // The axis does not give its labels, so they are worked out as it places them: evenly from one
    // end to the other. Eight ticks over 14 days have seven gaps of two days.
    const qint64 pas = (dates->max().toMSecsSinceEpoch() - min) / (dates->tickCount() - 1);
    QStringList etiquettes;
    for (int i = 0; i < dates->tickCount(); ++i)
        etiquettes << QDateTime::fromMSecsSinceEpoch(min + i * pas).toString(dates->format());
    // A set drops repeated texts, so equal sizes mean that no two labels are the same. Ticks a few
    // hours apart would give the same day twice.
    QCOMPARE(QSet<QString>(etiquettes.begin(), etiquettes.end()).size(), etiquettes.size());
    // Every session within the axis.
    for (const int heure : heures)
        QVERIFY(dates->min() < debut.addSecs(qint64(heure) * 3600) &&
                debut.addSecs(qint64(heure) * 3600) < dates->max());
}

// Makes the application object and runs the slots. The include after it brings in the meta-object
// code, which a Q_OBJECT class defined in a .cpp file needs in that same file.
QTEST_MAIN(TestBilanWindow)
#include "tst_bilan_window.moc"
