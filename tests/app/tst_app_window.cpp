// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as a pupil meets it: identification, the two modes played to the end,
// leaving, the score file afterwards, the help and the screenshots of the full window.
#include "FixtureFenetre.h"

#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>
#include <commun/BoiteMessage.h>
#include <commun/CadreFocus.h>
#include <utility>

namespace {

// One score line as the family's programs store it: two length-prefixed texts of 8, two words.
QByteArray OctetsLigne(const QByteArray& theme, const QByteArray& programme, quint16 essais,
                       quint16 resultat)
{
    // A line is 22 bytes: two 9-byte texts (length byte plus 8 characters), then two 2-byte words.
    // "CARTI3" becomes the byte 6, its six letters and two zero bytes; "CARTI2Lu" fills its field
    // exactly, with no padding.
    QByteArray ligne;
    for (const QByteArray& texte : {theme, programme}) {
        // The cut comes before the length byte is written, so the length counts the characters
        // kept. A longer program name is compared on its first 8 only, and the padding count below
        // cannot go negative.
        const QByteArray coupe = texte.left(8);
        ligne.append(char(coupe.size()));
        ligne.append(coupe);
        ligne.append(QByteArray(8 - coupe.size(), '\0'));
    }
    for (const quint16 mot : {essais, resultat}) {
        // Low byte first, whatever the machine: a result of 74 is stored as 0x4A then 0x00.
        ligne.append(char(mot & 0xFF));
        ligne.append(char(mot >> 8));
    }
    return ligne;
}

// The name under which scores are filed is derived from the running test executable, so the
// expected bytes stay right if that executable is renamed. Latin-1 gives one byte per character,
// which the 8-byte cut in OctetsLigne relies on.
QByteArray Programme()
{
    return TQuorScore::NomProgramme(QCoreApplication::applicationFilePath()).toLatin1();
}

// The pixel is in the map's own coordinates, the same as PixelCible gives. The click is delivered
// before the call returns, so the tests can look at the recorded boxes and the exercise straight
// afterwards.
void Cliquer(TForm1& fenetre, const QPoint& pixel)
{
    QTest::mouseClick(fenetre.Controles().QuorPlan1, Qt::LeftButton, Qt::NoModifier, pixel);
}

// Replaces the answer and sends it with Enter. The clearing is needed because an answer with a
// form error stays in the box, and the next one would be typed after it. The keys go in one by
// one, so the window's own handling of "." takes part.
void Taper(TForm1& fenetre, const QString& texte)
{
    QLineEdit* reponse = fenetre.Controles().Edit1;
    reponse->clear();
    QTest::keyClicks(reponse, texte);
    QTest::keyClick(reponse, Qt::Key_Return);
}

// Plain %1 formats a number without regard to the locale: 2.5 and -1 give "(2.5;-1)" even under
// the French default. The window has to turn the point into the country's separator for the pair
// to be accepted.
QString TexteCouple(double x, double y)
{
    return QStringLiteral("(%1;%2)").arg(x).arg(y); // typed with "." for the separator
}

// The title and mission panels at the top of the column, the lower panel shown (if any) filling
// the rest and covering "Appuyez sur commencer ...", which is seen when there is none.
void ColonneEnPlace(Ui::TForm1& ui, QWidget* panneauBas)
{
    // The two fixed panels take 64 + 196 = 260 pixels, which is where a lower panel must begin. A
    // failed check returns from this helper only, so the calling test runs on although it is
    // marked as failed.
    const int largeur = ui.Panel3->width();
    QCOMPARE(ui.Panel5->geometry(), QRect(0, 0, largeur, 64));
    QCOMPARE(ui.Panel7->geometry(), QRect(0, 64, largeur, 196));
    // childAt returns the deepest visible widget under the point. It may therefore be a control
    // inside the lower panel rather than the panel itself, hence the isAncestorOf check at the
    // end.
    QWidget* auDessusDuTexte = ui.Panel3->childAt(ui.Label6->geometry().center());
    if (!panneauBas) {
        QCOMPARE(auDessusDuTexte, ui.Label6);
        return;
    }
    QCOMPARE(panneauBas->geometry(), QRect(0, 260, largeur, ui.Panel3->height() - 260));
    QVERIFY(auDessusDuTexte &&
            (auDessusDuTexte == panneauBas || panneauBas->isAncestorOf(auDessusDuTexte)));
}

// Every box is wide enough for its title beside a title bar's icon and buttons.
void TitresLisibles(const TRepondeur& repondeur)
{
    // Measured in bold from the message box font. The 100 pixels added to the title's width stand
    // for the icon, the buttons and their spacing, so a box with a short text but a long title
    // still has to be wide enough.
    QFont gras = QApplication::font("QMessageBox");
    gras.setBold(true);
    const QFontMetrics mesure(gras);
    for (const TBoiteVue& vue : repondeur.vues)
        QVERIFY2(vue.largeur >= mesure.horizontalAdvance(vue.titre) + 100, qPrintable(vue.titre));
}

// A program's path in the folder, with the help file beside it as the installed program has it;
// empty if the help could not be copied there.
QString ProgrammeAvecAide(const QTemporaryDir& dossier)
{
    // The program itself is not created; only its path is needed, because the help's name follows
    // the program's: "cartilo" leads to "cartilo.hlp" in the same folder. The QTemporaryDir
    // belongs to the caller and must outlive the window, as its destruction deletes the copy.
    const QString aide = dossier.filePath(QStringLiteral("cartilo.hlp"));
    return QFile::copy(QStringLiteral(CARTILO_HELP_SOURCE), aide)
               ? dossier.filePath(QStringLiteral("cartilo"))
               : QString();
}

// Sends each error the application would report to `recevoir` instead, until the returned guard
// goes.
auto DetournerRapport(TApplicationQuorvel::TFonctionRapport recevoir)
{
    // The cast is unchecked: the application object must really be a TApplicationQuorvel. The
    // caller has to keep the returned guard in a variable, since a discarded one would undo the
    // diversion at once. Anything the function captures by reference must be declared before the
    // guard, so that it is destroyed after it.
    static_cast<TApplicationQuorvel*>(qApp)->definirRapport(std::move(recevoir));
    return qScopeGuard([] { static_cast<TApplicationQuorvel*>(qApp)->definirRapport({}); });
}

// Filled by two chained calls, verdict first and score second: "Echec" and 74 give "Echec !" and
// "Ton score est de 74%." on the next line. The last % is followed by a full stop, so it stays as
// text.
const QString ScoreFinal = QStringLiteral("%1 !\nTon score est de %2%.\n");

} // namespace

// What the pupil does in the window during a test.
using TActionEleve = std::function<void(TForm1&)>;
// Lets a function travel through a test data column, so that each row of a test can bring its own
// action.
Q_DECLARE_METATYPE(TActionEleve)

class TestFenetrePrincipale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The expected texts and the decimal comma depend on this locale,
    // so a test that changes it must put it back, as pointDevientSeparateurDuPays does.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void demarrage_data();
    void demarrage();
    void carteOccupeLeResteDeLEcran();
    void identificationMetLeNomDansLaBarre();
    void identificationManqueeTermine();
    void identificationSurFichierAbimeRapporteAvantDeTerminer();
    void runMarquerJusquAuScore();
    void runLireJusquAuScore();
    void runSansPointsFermeSansInscrire();
    void quitterAvantLeDepart();
    void quitterEnCoursNonPuisOui();
    void fichierAbimeLaFenetreResteOuverte();
    void scoreNonEnregistreDitDansLeMessageFinal();
    void fichierAbimeRapporteUneFoisEtLaFenetreContinue_data();
    void fichierAbimeRapporteUneFoisEtLaFenetreContinue();
    void scoresAvantLeDepart_data();
    void scoresAvantLeDepart();
    void clicsIgnoresHorsDuModeMarquer();
    void toutAuClavier();
    void entreeTenueCompteUneFois_data();
    void entreeTenueCompteUneFois();
    void corrigerApresUnEnvoiManque();
    void pointDevientSeparateurDuPays_data();
    void pointDevientSeparateurDuPays();
    void defilementDuTexteDeMission();
    void aideParF1DansLaReponse();
    void aideIntrouvable();
    void aideTientDansLEcran();
    void boiteLaisseVoirLesMarques_data();
    void boiteLaisseVoirLesMarques();
    void nouvelleQuestionSansAncienneMarque();
    void ordreDeTabulation_data();
    void ordreDeTabulation();
    void menuContextuelEnFrancais();
    void capturesDesDeuxModes_data();
    void capturesDesDeuxModes();
};

void TestFenetrePrincipale::demarrage_data()
{
    // The sign of the switch picks the mode: /2 means marking under the title "Cartilo ...", /-2
    // means reading under "Torpilix". With no usable level the choice panel must be shown. Each
    // row carries the pupil's code, so no identification dialog is needed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("choixNiveau");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("sans argument")
        << QStringList{TDossierEleve::Code} << true << "Cartilo ..." << QStringList{};
    QTest::newRow("/2") << QStringList{"/2", TDossierEleve::Code} << false << "Cartilo ..."
                        << QStringList{};
    QTest::newRow("/-2") << QStringList{"/-2", TDossierEleve::Code} << false << "Torpilix"
                         << QStringList{};
    // A switch that is no number is reported, then the pupil chooses the level.
    QTest::newRow("/deux") << QStringList{"/deux", TDossierEleve::Code} << true << "Cartilo ..."
                           << QStringList{"'deux' n'est pas une valeur entière correcte"};
}

// Checks the two states around the start button. Before it, the mission text is disabled, the
// timer stopped and both mode panels hidden; after it, the choice panel is gone, the timer runs
// and exactly one mode panel fills the column. The opening state is read before the click because
// the click changes nearly all of it.
void TestFenetrePrincipale::demarrage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, choixNiveau);
    QFETCH(QString, titre);
    QFETCH(QStringList, messages);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre(arguments);
    Ui::TForm1& ui = fenetre->Controles();
    // Compared before anything is clicked, so that a message recorded here can only come from
    // opening the window.
    QCOMPARE(repondeur.Textes(), messages);

    QCOMPARE(ui.Panel8->isVisible(), choixNiveau);
    ColonneEnPlace(ui, choixNiveau ? ui.Panel8 : nullptr);
    QCOMPARE(ui.Panel5->text(), titre);
    QVERIFY(ui.Panel6->isHidden() && ui.Panel9->isHidden());
    if (choixNiveau)
        QCOMPARE(ui.ComboBox1->currentText(), QStringLiteral("4- décimaux relatifs"));
    QVERIFY(ui.RadioButton1->isChecked());
    QVERIFY(!ui.Memo1->isEnabled());
    QVERIFY(!fenetre->Minuterie().isActive());
    // A block is a paragraph, not a displayed line, so the count of 26 does not depend on how the
    // text wraps in the column.
    QCOMPARE(ui.Memo1->document()->blockCount(), 26);
    QVERIFY(fenetre->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(fenetre->geometry(), QGuiApplication::primaryScreen()->geometry());

    ui.BitBtn4->click();
    QVERIFY(!ui.BitBtn4->isEnabled());
    QVERIFY(ui.Panel8->isHidden());
    QVERIFY(ui.Memo1->isEnabled());
    QVERIFY(fenetre->Minuterie().isActive());
    // The title stands in for the mode: "Torpilix" goes with the reading panel, the other title
    // with the marking panel. The rows that leave the choice to the pupil land in marking, because
    // RadioButton1 was checked by default.
    QCOMPARE(ui.Panel9->isVisible(), titre == QStringLiteral("Torpilix"));
    QCOMPARE(ui.Panel6->isVisible(), titre != QStringLiteral("Torpilix"));
    ColonneEnPlace(ui, ui.Panel9->isVisible() ? ui.Panel9 : ui.Panel6);
    // Questions are counted from 0, so the run now stands on its first one.
    QCOMPARE(fenetre->Exercice().NumQuestion(), 0);
    fenetre->DefinirTerminer([] {});
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::carteOccupeLeResteDeLEcran()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    // The column (211) and the bar (32), then 14 pixels of frames on each side: 401 x 420 on a
    // 640 x 480 screen.
    const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
    // Worked out from the real screen, so the test also holds at other sizes: on 1024 x 768 the
    // map must be 785 x 708.
    QCOMPARE(fenetre->Controles().QuorPlan1->size(), ecran - QSize(211 + 2 * 14, 32 + 2 * 14));
    QCOMPARE(fenetre->Controles().Panel3->width(), 211);
    QCOMPARE(fenetre->Controles().Panel1->height(), 32);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::identificationMetLeNomDansLaBarre()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    // The three trailing spaces are part of the expected text; with the right alignment checked
    // below, they keep the name off the edge of the bar.
    QCOMPARE(fenetre->Controles().Panel1->text(), QStringLiteral("DADEZE Zod CM2   "));
    QVERIFY(fenetre->Controles().Panel1->alignment() & Qt::AlignRight);
    QVERIFY(!fenetre->FinDemandee());
    QVERIFY(fenetre->isVisible());
    FermerEnConfirmant(repondeur, *fenetre);
}

// Follows a pupil who gives up at the code dialog: the program must ask to end, hide its window
// and leave the score file byte for byte as it was.
void TestFenetrePrincipale::identificationManqueeTermine()
{
    TDossierEleve eleve;
    const QByteArray avant = eleve.Octets();
    TRepondeur repondeur;
    bool termine = false;
    int dialoguesVus = 0;
    // Declared ahead of the callback, which reads it by reference. The dialog must not open from
    // inside the constructor: the pointer is still null until the new window has been assigned to
    // it.
    std::unique_ptr<TForm1> fenetre;
    bool exerciceEnVue = false;
    repondeur.dialogue = [&](QDialog* dialogue) {
        ++dialoguesVus;
        // The pupil is asked for a code before the exercise reaches the screen.
        exerciceEnVue = fenetre->windowHandle() && fenetre->windowHandle()->isExposed();
        dialogue->reject();
    };
    // Built with an empty argument list: without a code the window has to ask for one, which is
    // what brings up the dialog rejected above.
    fenetre = std::make_unique<TForm1>(QStringList{}, QCoreApplication::applicationFilePath());
    // Replaces the program's ending with a flag, so the test can see the request and carry on.
    fenetre->DefinirTerminer([&termine] { termine = true; });
    fenetre->show();
    // The identification needs the event loop, so the test waits for its outcome instead of
    // reading it right after show().
    QTRY_VERIFY(termine);
    QCOMPARE(dialoguesVus, 1);
    QVERIFY(!exerciceEnVue);
    QVERIFY(fenetre->FinDemandee());
    // Waited for separately, because the window may be hidden only after the ending function has
    // been called.
    QTRY_VERIFY(!fenetre->isVisible());
    // Ending runs no close rule: no confirmation, nothing recorded.
    fenetre->close();
    QVERIFY(repondeur.vues.isEmpty());
    QCOMPARE(eleve.Octets(), avant);
}

void TestFenetrePrincipale::identificationSurFichierAbimeRapporteAvantDeTerminer()
{
    TDossierEleve eleve;
    // ReadWrite keeps the content, and resize then cuts it to 20 bytes, too short for the pupil's
    // identity. The file exists and opens, so it is reading it that must fail.
    QFile fichier(eleve.Fichier());
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    QVERIFY(fichier.resize(20));
    fichier.close();
    TRepondeur repondeur;
    // Once the program is told to end, no box opens any more: the report must come first.
    QStringList ordre;
    // The report and the ending write to the same list, so their order can be checked and not
    // merely that both took place.
    const auto retablir = DetournerRapport(
        [&ordre](const QString& texte) { ordre << QStringLiteral("rapport ") + texte; });
    auto fenetre = std::make_unique<TForm1>(QStringList{TDossierEleve::Code},
                                            QCoreApplication::applicationFilePath());
    fenetre->DefinirTerminer([&ordre] { ordre << QStringLiteral("fin"); });
    fenetre->show();
    QTRY_VERIFY(fenetre->FinDemandee());
    // Exactly two entries: a report repeated, or an ending asked for twice, would fail here.
    QCOMPARE(ordre.size(), 2);
    QVERIFY(ordre.first().startsWith(QStringLiteral("rapport ")));
    QVERIFY(ordre.first().contains(TDossierEleve::Code));
    QCOMPARE(ordre.last(), QStringLiteral("fin"));
    QTRY_VERIFY(!fenetre->isVisible());
    fenetre->close();
    QVERIFY(repondeur.vues.isEmpty());
    // Still 20 bytes: the program neither repaired the damaged file nor added a line to it.
    QCOMPARE(eleve.Octets().size(), 20);
}

// Plays five questions in marking mode, taking in each verdict on the way, then checks the boxes
// in order, the closing of the window and the recorded line. The position of a box in the list
// matters, since some titles are read by index.
void TestFenetrePrincipale::runMarquerJusquAuScore()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/3"));
    // Expected as the title of the "Un peu loin" box at index 1, whereas a hit is titled "Réussi".
    const QString nomProgramme = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    // Question 1: right on the target.
    QCOMPARE(fenetre->Controles().Label2->text(), fenetre->Exercice().TexteCoordonnees());
    // PixelCible is asked again before each click, because a hit or a skipped question moves the
    // target. A pixel kept from an earlier question would miss.
    Cliquer(*fenetre, PixelCible(*fenetre));
    // Question 2: a near miss, then close by.
    Cliquer(*fenetre, PixelCible(*fenetre) + QPoint(12, 0));
    // About 6 pixels off (4 and 5 along the axes), which earns "Bien"; a click on the exact pixel
    // earns "Très bien", and one 12 pixels off is only "Un peu loin".
    Cliquer(*fenetre, PixelCible(*fenetre) + QPoint(-4, 5));
    // Question 3: a far miss, then a hit.
    Cliquer(*fenetre, PixelCible(*fenetre) + QPoint(0, 40));
    Cliquer(*fenetre, PixelCible(*fenetre));
    // Question 4: far misses until it is skipped.
    for (int essai = 0; essai < 7; ++essai)
        Cliquer(*fenetre, PixelCible(*fenetre) + QPoint(-45, 0));
    // Question 5: a hit ends the run.
    Cliquer(*fenetre, PixelCible(*fenetre));

    // Fifteen boxes: five for questions 1 to 3, seven misses and the notice that skips question 4,
    // then the last hit and the final score. The seventh miss is still announced as a miss before
    // the notice appears.
    const QStringList attendus =
        QStringList{"Très bien", "Un peu loin", "Bien", "Trop loin", "Très bien"}
        << QStringList(7, QStringLiteral("Trop loin"))
        << QStringList{"Trop d'essais !\nPassons à la suite ...", "Très bien",
                       ScoreFinal.arg("Echec").arg(74)};
    QCOMPARE(repondeur.Textes(), attendus);
    QCOMPARE(repondeur.vues.at(1).titre, nomProgramme);
    QCOMPARE(repondeur.vues.at(0).titre, QStringLiteral("Réussi"));
    QCOMPARE(repondeur.vues.last().titre, QStringLiteral("Info score"));
    TitresLisibles(repondeur);
    QVERIFY(!fenetre->isVisible());
    // Everything after the identity is compared, so the file must hold this one line and nothing
    // more: one try, with 74 as its result.
    QCOMPARE(eleve.Octets().mid(TFicheEleve::taille), OctetsLigne("CARTI3", Programme(), 1, 74));
}

void TestFenetrePrincipale::runLireJusquAuScore()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/-2"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    ui.BitBtn4->click();
    // No widget has the focus while the window is inactive, which can happen on a platform without
    // a window manager; that case is accepted, but the focus on any other control is not.
    QVERIFY(ui.Edit1->hasFocus() || !QApplication::focusWidget());
    // In reading mode the mark shows the point whose coordinates are asked for, so it must be
    // there before the first answer.
    QVERIFY(fenetre->Exercice().MarqueVisible());

    TExercice& exercice = fenetre->Exercice();
    // Question 1: a form error, then the right pair with "." typed for the separator.
    Taper(*fenetre, QStringLiteral("2;3"));
    QCOMPARE(ui.Edit1->text(), QStringLiteral("2;3")); // Enter judged, not typed
    // The target is read just before each answer, because a right pair moves on to the next
    // question.
    Taper(*fenetre, TexteCouple(exercice.CibleX(), exercice.CibleY()));
    // A right answer empties the box for the next question, while the form error above left its
    // text there to be corrected.
    QCOMPARE(ui.Edit1->text(), QString());
    // Questions 2 to 5: first try.
    for (int question = 1; question < 5; ++question)
        Taper(*fenetre, TexteCouple(exercice.CibleX(), exercice.CibleY()));

    // One form error and five right pairs make six boxes before the score. The error uses up no
    // question and costs a single point, hence 99.
    QCOMPARE(repondeur.Textes(),
             (QStringList{"Il faut répondre par un couple de coordonnées"}
              << QStringList(5, QStringLiteral("Ce sont les bonnes coordonnées !"))
              << ScoreFinal.arg("Bravo").arg(99)));
    QCOMPARE(repondeur.vues.first().titre, QStringLiteral("Erreur..."));
    TitresLisibles(repondeur);
    QVERIFY(!fenetre->isVisible());
    // Reading is filed under a theme of its own, the level followed by "Lu", so its result does
    // not share a line with the marking theme of the same level.
    QCOMPARE(eleve.Octets().mid(TFicheEleve::taille), OctetsLigne("CARTI2Lu", Programme(), 1, 99));
}

// A run that earns nothing still closes the window, but shows no final score and writes no line.
// The loop makes 5 x 6 = 30 wrong answers; the count of 5 notices below confirms that each
// question was skipped once.
void TestFenetrePrincipale::runSansPointsFermeSansInscrire()
{
    TDossierEleve eleve;
    const QByteArray avant = eleve.Octets();
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/-1"));
    // Six wrong pairs skip a question; five skipped questions end the run at 0.
    for (int essai = 0; essai < 30; ++essai)
        Taper(*fenetre, QStringLiteral("(99;99)"));
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(repondeur.Textes().count(QStringLiteral("Trop d'essais !\nPassons à la suite ...")),
             5);
    QVERIFY(!repondeur.Titres().contains(QStringLiteral("Info score")));
    QCOMPARE(eleve.Octets(), avant);
}

void TestFenetrePrincipale::quitterAvantLeDepart()
{
    TDossierEleve eleve;
    const QByteArray avant = eleve.Octets();
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    // The answer is set before the click, because the confirmation box is modal and is answered
    // while click() is still running.
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->Controles().BitBtn1->click();
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(repondeur.Titres(), QStringList{QStringLiteral("Quitter ?")});
    QCOMPARE(repondeur.Textes(),
             QStringList{"L'exercice n'est pas terminé.\nEtes-vous sûr de vouloir quitter ?"});
    QCOMPARE(eleve.Octets(), avant);
}

// Refusing must change nothing, and accepting must record what was earned so far. A single exact
// hit followed by leaving gives 20.
void TestFenetrePrincipale::quitterEnCoursNonPuisOui()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/1"));
    Cliquer(*fenetre, PixelCible(*fenetre));
    QCOMPARE(fenetre->Exercice().NumQuestion(), 1);

    repondeur.choix = {QStringLiteral("&Non")};
    fenetre->Controles().BitBtn1->click();
    QVERIFY(fenetre->isVisible());
    // After "Non" the file still holds only the identity: nothing is recorded until the pupil
    // confirms.
    QCOMPARE(eleve.Octets().size(), TFicheEleve::taille);

    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->Controles().BitBtn1->click();
    QVERIFY(!fenetre->isVisible());
    // The list covers both attempts, so "Quitter ?" appears twice and the score box only once,
    // after the second.
    QCOMPARE(repondeur.Titres(), (QStringList{"Réussi", "Quitter ?", "Quitter ?", "Info score"}));
    QCOMPARE(repondeur.vues.last().texte, ScoreFinal.arg("Echec").arg(20));
    QCOMPARE(eleve.Octets().mid(TFicheEleve::taille), OctetsLigne("CARTI1", Programme(), 1, 20));
}

void TestFenetrePrincipale::fichierAbimeLaFenetreResteOuverte()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    QStringList rapports;
    const auto retablir =
        DetournerRapport([&rapports](const QString& texte) { rapports << texte; });
    auto fenetre = PartieCommencee(QStringLiteral("/1"));
    // One hit gives the run some points, so that leaving has a score to record and has to use the
    // file.
    Cliquer(*fenetre, PixelCible(*fenetre));

    // The file is damaged while the pupil plays: shorter than an identity.
    QFile fichier(eleve.Fichier());
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    QVERIFY(fichier.resize(20));
    fichier.close();

    repondeur.choix = {QStringLiteral("&Oui")};
    // The pupil confirms, but recording fails: the error is reported once, the window stays open
    // and the final score is not announced. Compare scoreNonEnregistreDitDansLeMessageFinal, where
    // a missing file lets the window close.
    fenetre->Controles().BitBtn1->click();
    QCOMPARE(rapports.size(), 1);
    QVERIFY(!rapports.first().isEmpty());
    QVERIFY(fenetre->isVisible());
    QVERIFY(!repondeur.Titres().contains(QStringLiteral("Info score")));
    QCOMPARE(eleve.Octets().size(), 20);
}

// The pupil's own action (a click, a key) meets a damaged file: its handler reports it once, in
// French, and the window goes on. Nothing reaches Qt's event delivery: the event was handled.
void TestFenetrePrincipale::fichierAbimeRapporteUneFoisEtLaFenetreContinue_data()
{
    // The third column names the box that would have opened had the file been readable; it must
    // not appear. The two run rows answer five questions correctly, so it is the fifth answer that
    // reaches the file.
    QTest::addColumn<QString>("niveau");
    QTest::addColumn<TActionEleve>("action");
    QTest::addColumn<QString>("boiteManquante");
    QTest::newRow("scores button") << QStringLiteral("/1") << TActionEleve([](TForm1& f) {
        QTest::mouseClick(f.Controles().BitBtn2, Qt::LeftButton);
    }) << QStringLiteral("Etat du Score");
    QTest::newRow("last click of a run") << QStringLiteral("/1") << TActionEleve([](TForm1& f) {
        for (int question = 0; question < 5; ++question)
            Cliquer(f, PixelCible(f));
    }) << QStringLiteral("Info score");
    QTest::newRow("last Enter of a run") << QStringLiteral("/-1") << TActionEleve([](TForm1& f) {
        for (int question = 0; question < 5; ++question)
            Taper(f, TexteCouple(f.Exercice().CibleX(), f.Exercice().CibleY()));
    }) << QStringLiteral("Info score");
}

void TestFenetrePrincipale::fichierAbimeRapporteUneFoisEtLaFenetreContinue()
{
    QFETCH(QString, niveau);
    QFETCH(TActionEleve, action);
    QFETCH(QString, boiteManquante);
    // Set before the window exists, so that a Qt warning holding these words, at whatever step it
    // comes, fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not accepted")));
    TDossierEleve eleve;
    TRepondeur repondeur;
    QStringList rapports;
    const auto retablir =
        DetournerRapport([&rapports](const QString& texte) { rapports << texte; });
    auto fenetre = PartieCommencee(niveau);
    // Copied before the file is cut, so that it can be put back afterwards.
    const QByteArray intact = eleve.Octets();
    QFile fichier(eleve.Fichier());
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    QVERIFY(fichier.resize(20));
    fichier.close();

    // The file is cut once the run has started and before the action, so the error arises in the
    // handler of that action and not during identification.
    action(*fenetre);
    QCOMPARE(rapports.size(), 1);
    QVERIFY2(rapports.first().contains(TDossierEleve::Code), qPrintable(rapports.first()));
    QVERIFY(fenetre->isVisible());
    QVERIFY(!repondeur.Titres().contains(boiteManquante));
    QCOMPARE(eleve.Octets().size(), 20);

    // Once the file is whole again, the scores button works as before.
    QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(fichier.write(intact), intact.size());
    fichier.close();
    // The recorded boxes are cleared but the reports are not: the count of 1 checked further down
    // shows that the working button added no second report.
    repondeur.vues.clear();
    QTest::mouseClick(fenetre->Controles().BitBtn2, Qt::LeftButton);
    QCOMPARE(repondeur.Titres(), QStringList{QStringLiteral("Etat du Score")});
    QCOMPARE(rapports.size(), 1);
    FermerEnConfirmant(repondeur, *fenetre);
}

// The pupil's file is gone by the end of the run (a folder moved, a share lost): the final
// message says the score was not recorded instead of showing it as kept.
void TestFenetrePrincipale::scoreNonEnregistreDitDansLeMessageFinal()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/1"));
    Cliquer(*fenetre, PixelCible(*fenetre));
    // Removed after a hit, so there is a score of 20 to record and no file to receive it.
    QVERIFY(QFile::remove(eleve.Fichier()));
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre->Controles().BitBtn1->click();
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(repondeur.vues.last().titre, QStringLiteral("Info score"));
    // The usual text comes first and the warning is added after it, so the pupil still learns the
    // result.
    QCOMPARE(repondeur.vues.last().texte,
             ScoreFinal.arg("Echec").arg(20) +
                 QStringLiteral("Ton score n'a pas pu être enregistré dans ta fiche : préviens "
                                "ton enseignant.\n"));
    // The program must not create a new file in place of the one that is gone.
    QVERIFY(!QFile::exists(eleve.Fichier()));
}

void TestFenetrePrincipale::scoresAvantLeDepart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("attendu");
    // The level on the command line has already named the line; without it, "REPERAGE" has none.
    QTest::newRow("/3") << QStringList{"/3", TDossierEleve::Code}
                        << "0 : score actuel\n3 : nombre d'essais\n60 : score inscrit";
    QTest::newRow("level chosen later")
        << QStringList{TDossierEleve::Code}
        << "0 : score actuel\n0 : nombre d'essais\n0 : score inscrit";
}

void TestFenetrePrincipale::scoresAvantLeDepart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, attendu);
    TDossierEleve eleve;
    // The line is filed under a theme and a program name. The name has to be the one the window
    // works out for itself, otherwise the /3 row would find no line and show zeros.
    TLigneScore ligne =
        TLigneScore::Pour(QStringLiteral("CARTI3"), QString::fromLatin1(Programme()));
    ligne.NbEssais = 3;
    ligne.Resultat = 60;
    // Written before the window opens, so it is the score already recorded when the button is
    // pressed.
    EcrireLigne(eleve.Dossier(), TDossierEleve::Code, ligne);
    const QByteArray avant = eleve.Octets();
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre(arguments);
    fenetre->Controles().BitBtn2->click();
    QCOMPARE(repondeur.Titres(), QStringList{QStringLiteral("Etat du Score")});
    QCOMPARE(repondeur.Textes(), QStringList{attendu});
    // Looking at the scores neither starts the exercise nor counts as a try: the start button
    // stays available and the file keeps its 3 tries and its 60.
    QVERIFY(fenetre->Controles().BitBtn4->isEnabled());
    QCOMPARE(eleve.Octets(), avant);
    FermerEnConfirmant(repondeur, *fenetre);
}

// Clicks the map twice, before the start and then in reading mode. Neither may open a box, change
// question or leave a click position, which stays at 0.
void TestFenetrePrincipale::clicsIgnoresHorsDuModeMarquer()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/-4"), TDossierEleve::Code});
    Cliquer(*fenetre, PixelCible(*fenetre));
    fenetre->Controles().BitBtn4->click();
    Cliquer(*fenetre, PixelCible(*fenetre));
    QVERIFY(repondeur.vues.isEmpty());
    QCOMPARE(fenetre->Exercice().NumQuestion(), 0);
    QCOMPARE(fenetre->Exercice().ClicX(), 0.0);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::toutAuClavier()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    fenetre->activateWindow();
    // The application has no focus widget until a window is active, so the checks that follow
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    // Each key goes to whatever control has the focus at that moment, so a wrong tab order shows
    // up instead of being bypassed.
    const auto touche = [](Qt::Key cle) { QTest::keyClick(QApplication::focusWidget(), cle); };
    // Down the column as the pupil reads it: level, mode, start; Enter presses the focused button.
    QCOMPARE(QApplication::focusWidget(), ui.ComboBox1);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.RadioButton1);
    // In a group of radio buttons the arrow moves the choice as well as the focus, so reading is
    // chosen without pressing anything else.
    touche(Qt::Key_Down);
    QVERIFY(ui.RadioButton2->isChecked());
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.BitBtn4);
    touche(Qt::Key_Return);
    QCOMPARE(fenetre->Exercice().NumQuestion(), 0);
    QCOMPARE(QApplication::focusWidget(), ui.Edit1);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.BitBtn5);
    touche(Qt::Key_Return);
    // An empty answer gets its own message.
    QCOMPARE(repondeur.Textes(), QStringList{QStringLiteral("Il faut répondre")});
    // The offscreen platform gives the window back its activation only when asked.
    fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    // After the message the focus is back in the answer box and not on the send button just
    // pressed, which is why two Tabs are then needed to reach the quit button.
    QCOMPARE(QApplication::focusWidget(), ui.Edit1);
    touche(Qt::Key_Tab);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.BitBtn1);
    repondeur.choix = {QStringLiteral("&Oui")};
    touche(Qt::Key_Return);
    QVERIFY(!fenetre->isVisible());
}

void TestFenetrePrincipale::entreeTenueCompteUneFois_data()
{
    QTest::addColumn<QString>("controle");
    QTest::newRow("answer box") << "Edit1";
    QTest::newRow("send button") << "BitBtn5";
}

// Only the first press of a held Enter may count, whether the answer box or the send button
// receives it. Nine presses arrive with the same wrong pair; had the repeats counted, the sixth
// would already have skipped the question.
void TestFenetrePrincipale::entreeTenueCompteUneFois()
{
    QFETCH(QString, controle);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/-1"));
    QTest::keyClicks(fenetre->Controles().Edit1, QStringLiteral("(99;99)"));
    auto* cible = fenetre->findChild<QWidget*>(controle);
    QVERIFY(cible);
    // A pupil who keeps Enter down: one press, then the keyboard's repeats.
    for (int repetition = 0; repetition <= 8; ++repetition) {
        // The last argument marks the event as an automatic repeat: false for the first press,
        // true for the eight that follow. No release is sent in between, as with a key held down.
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         repetition > 0);
        // Sent straight to the control, so the result does not depend on which widget has the
        // focus.
        QApplication::sendEvent(cible, &touche);
    }
    QCOMPARE(repondeur.Textes(),
             QStringList{QStringLiteral("Ce ne sont pas les bonnes coordonnées !")});
    // A single wrong pair leaves 16 points for the question; a second one judged would have
    // lowered this further.
    QCOMPARE(fenetre->Exercice().PointsQuestion(), 16);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::corrigerApresUnEnvoiManque()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/-1"), TDossierEleve::Code});
    Ui::TForm1& ui = fenetre->Controles();
    fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    ui.BitBtn4->click();
    // The closing bracket is left out on purpose: the answer has a form error, so it stays in the
    // box to be completed.
    QTest::keyClicks(ui.Edit1, QStringLiteral("(9;9"));
    // Sent with the mouse, then with its shortcut: the pupil goes on typing in the answer box.
    const auto reprendreLaMain = [&fenetre] {
        // The offscreen platform gives the window back its activation only when asked.
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        QVERIFY(QApplication::focusWidget());
    };
    QTest::mouseClick(ui.BitBtn5, Qt::LeftButton);
    reprendreLaMain();
    // Alt+E goes to the control with the focus, not to the button, so it is the button's shortcut
    // that has to send the answer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    // Waits for the second message, since the shortcut's effect may come after the key call has
    // returned.
    QTRY_COMPARE(repondeur.vues.size(), 2);
    reprendreLaMain();
    // Only the missing bracket is typed. It must land at the end of the text: had the answer been
    // selected when the focus came back, the bracket would have replaced it and the box would hold
    // only ")".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(")"));
    QCOMPARE(ui.Edit1->text(), QStringLiteral("(9;9)"));
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::pointDevientSeparateurDuPays_data()
{
    QTest::addColumn<QLocale>("pays");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France) << "(2,5";
    QTest::newRow("C") << QLocale::c() << "(2.5";
}

void TestFenetrePrincipale::pointDevientSeparateurDuPays()
{
    QFETCH(QLocale, pays);
    QFETCH(QString, attendu);
    // Changed before the window is opened, so that it is in force whenever the window looks up the
    // separator. The guard is declared ahead of the window and so restores French only after the
    // window is gone.
    QLocale::setDefault(pays);
    const auto retablir =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); });
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/-2"));
    // The same keys give "(2,5" under the French locale and "(2.5" under C: the point is replaced
    // as it is typed, before the answer is sent.
    QTest::keyClicks(fenetre->Controles().Edit1, QStringLiteral("(2.5"));
    QCOMPARE(fenetre->Controles().Edit1->text(), attendu);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::defilementDuTexteDeMission()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/1"));
    QScrollBar* barre = fenetre->Controles().Memo1->verticalScrollBar();
    QCOMPARE(barre->value(), 0);
    // The ticks are called by hand without running the event loop, so the test neither waits nor
    // receives a real tick in between. The timer is still active before the twentieth call and
    // stopped after it.
    for (int tic = 1; tic <= 20; ++tic) {
        QVERIFY(fenetre->Minuterie().isActive());
        fenetre->Timer1Timer();
    }
    // Posted: the memo moves once it handles the requests.
    QCOMPARE(barre->value(), 0);
    QVERIFY(!fenetre->Minuterie().isActive());
    QCoreApplication::processEvents();
    // One step for each tick, but no further than the end of the text: on a tall screen the memo
    // may have fewer than 20 steps left to scroll.
    QCOMPARE(barre->value(), std::min(20, barre->maximum()));
    // Without this, a memo with nothing to scroll would pass the check above with 0 equal to 0.
    QVERIFY(barre->value() > 0);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::aideParF1DansLaReponse()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    QTemporaryDir dossier;
    const QString executable = ProgrammeAvecAide(dossier);
    QVERIFY(!executable.isEmpty());
    auto fenetre = PartieCommencee(QStringLiteral("/-1"), executable);
    fenetre->Controles().Edit1->setFocus();
    // Sent to the answer box, not the window: the help must open even while the pupil is typing.
    QTest::keyClick(fenetre->Controles().Edit1, Qt::Key_F1);
    QVERIFY(fenetre->Aide());
    QVERIFY(fenetre->Aide()->isVisible());
    QCOMPARE(fenetre->FichierAide(), dossier.filePath(QStringLiteral("cartilo.hlp")));
    QVERIFY(fenetre->Aide()->Texte()->toPlainText().contains(QStringLiteral("Les niveaux")));
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_SCREENSHOT_DIR)));
    QVERIFY(
        fenetre->Aide()->grab().save(QStringLiteral(CARTILO_SCREENSHOT_DIR "/cartilo-aide.png")));
    QVERIFY(repondeur.vues.isEmpty());
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::aideIntrouvable()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    QTemporaryDir dossier;
    // The folder is empty, so no help goes with this path. The message must name the file looked
    // for, "introuvable.hlp", made from the program's name, and the window must stay open.
    auto fenetre =
        OuvrirFenetre({TDossierEleve::Code}, dossier.filePath(QStringLiteral("introuvable")));
    fenetre->Controles().BitBtn3->click();
    QCOMPARE(repondeur.Titres(), QStringList{QStringLiteral("Aide")});
    QVERIFY(repondeur.vues.first().texte.contains(QStringLiteral("« introuvable.hlp »")));
    QVERIFY(fenetre->isVisible());
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::boiteLaisseVoirLesMarques_data()
{
    QTest::addColumn<QPoint>("ecart");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("capture");
    // The offsets fall on each side of the verdicts: (12, -4) is about 13 pixels away, (-40, 35)
    // about 53 and (3, 2) under 4. The last column names the picture saved for the row.
    QTest::newRow("near miss") << QPoint(12, -4) << "Un peu loin"
                               << "cartilo-pres";
    QTest::newRow("far miss") << QPoint(-40, 35) << "Trop loin"
                              << "cartilo-loin";
    QTest::newRow("hit") << QPoint(3, 2) << "Bien"
                         << "cartilo-bien";
}

// A target in the middle of the map lies under a box centred on the screen: the box moves just
// enough that the pupil's cross and the target stay in view.
void TestFenetrePrincipale::boiteLaisseVoirLesMarques()
{
    QFETCH(QPoint, ecart);
    QFETCH(QString, texte);
    QFETCH(QString, capture);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre({QStringLiteral("/3"), TDossierEleve::Code});
    // Level 3 draws 0 for 0.5: the target (0, 0) is the middle of the map.
    fenetre->Exercice().DefinirHasard([] { return 0.5; });
    fenetre->Controles().BitBtn4->click();
    TQuorPlan* carte = fenetre->Controles().QuorPlan1;
    const QPoint cible = PixelCible(*fenetre);
    const QPoint clic = cible + ecart;
    const QRect ecran = fenetre->screen()->availableGeometry();
    QRect centree;
    QImage image;
    // Runs while the box is still open, the only moment when its size and picture can be taken. It
    // works out where a centred box would have been and puts together the picture that is saved
    // below.
    repondeur.avantDeRepondre = [&](QMessageBox* boite) {
        centree = QRect(QPoint(), boite->size());
        centree.moveCenter(ecran.center());
        // The box is a window of its own and does not appear in a grab of the main window, so it
        // is painted on top at its position in the window.
        image = fenetre->grab().toImage();
        QPainter peintre(&image);
        peintre.drawPixmap(fenetre->mapFromGlobal(boite->pos()), boite->grab());
    };
    Cliquer(*fenetre, clic);
    QCOMPARE(repondeur.Textes(), QStringList{texte});
    // The recorded place leaves out the window's decoration. The margins add the borders and, on
    // top, the title bar, which could hide a mark just as well.
    const QMargins cadre(BordDeCadre, HauteurBarreDeTitre + BordDeCadre, BordDeCadre, BordDeCadre);
    const QRect boite = repondeur.vues.first().place.marginsAdded(cadre);
    // A square of 21 pixels centred on the mark, in screen coordinates like the box: the centre
    // and 10 pixels on each side.
    const auto autour = [carte](const QPoint& pixel) {
        return QRect(carte->mapToGlobal(pixel) - QPoint(10, 10), QSize(21, 21));
    };
    // The test stands for the fault only where the centred box would have hidden the marks.
    QVERIFY(centree.marginsAdded(cadre).intersects(autour(cible)));
    QVERIFY(!boite.intersects(autour(cible)));
    QVERIFY(!boite.intersects(autour(clic)));
    // Moving off the marks must not push the box, title bar included, outside the usable screen.
    QVERIFY(ecran.contains(boite));
    QVERIFY(QDir().mkpath(QStringLiteral(CARTILO_SCREENSHOT_DIR)));
    QVERIFY(image.save(QStringLiteral(CARTILO_SCREENSHOT_DIR "/%1-%2x%3.png")
                           .arg(capture)
                           .arg(ecran.width())
                           .arg(ecran.height())));
    FermerEnConfirmant(repondeur, *fenetre);
}

// What the screen shows of the map, not a fresh paint of it.
int PixelsDeMarque(TForm1& fenetre, const QPoint& pixel)
{
    // Lets pending repaints happen, so that the screen is read in its settled state.
    QCoreApplication::processEvents();
    TQuorPlan* carte = fenetre.Controles().QuorPlan1;
    // Reads what is displayed; QWidget::grab would paint the map afresh and so hide a repaint that
    // was not asked for.
    const QImage ecran = fenetre.screen()->grabWindow(fenetre.winId()).toImage();
    // A square of 25 pixels around the mark. Its corners are in window coordinates and are used
    // directly as image pixels, so one must match the other.
    const QRect autour(carte->mapTo(&fenetre, pixel) - QPoint(12, 12), QSize(25, 25));
    int pixels = 0;
    for (int y = autour.top(); y <= autour.bottom(); ++y)
        for (int x = autour.left(); x <= autour.right(); ++x)
            pixels += ecran.pixelColor(x, y) == QColor(255, 0, 255);
    return pixels;
}

void TestFenetrePrincipale::nouvelleQuestionSansAncienneMarque()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = PartieCommencee(QStringLiteral("/1"));
    // The map repaints when it gains or loses the focus, and when its window is activated while
    // its palette differs between active and inactive windows: the rule must rely on neither.
    TQuorPlan* carte = fenetre->Controles().QuorPlan1;
    carte->setFocusPolicy(Qt::NoFocus);
    // Copies each active colour over the inactive one, so that gaining or losing activation when a
    // box opens and closes does not repaint the map by itself.
    QPalette palette = carte->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                         palette.brush(QPalette::Active, QPalette::ColorRole(role)));
    carte->setPalette(palette);
    const QPoint proche = PixelCible(*fenetre) + QPoint(12, 0);
    Cliquer(*fenetre, proche);
    // Shows that the mark can be detected on the screen; without this, the zeros expected further
    // down would prove nothing.
    QVERIFY(PixelsDeMarque(*fenetre, proche) > 0);
    // The near miss keeps the same question, so this is still the target that was missed.
    const QPoint juste = PixelCible(*fenetre);
    Cliquer(*fenetre, juste);
    QCOMPARE(fenetre->Exercice().NumQuestion(), 1);
    // The hit moved on to question 1, so both the last mark and the earlier one must have gone
    // from the screen, with no other reason to repaint than the new question.
    QCOMPARE(PixelsDeMarque(*fenetre, juste), 0);
    QCOMPARE(PixelsDeMarque(*fenetre, proche), 0);
    FermerEnConfirmant(repondeur, *fenetre);
}

void TestFenetrePrincipale::ordreDeTabulation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("ordre");
    // The bottom buttons close the circle in both cases. With a level on the command line, the
    // level and mode choices are not shown and must not be stops for Tab.
    const QStringList bas{"BitBtn1", "BitBtn2", "BitBtn3"};
    QTest::newRow("level chosen on screen")
        << QStringList{TDossierEleve::Code}
        << (QStringList{"ComboBox1", "RadioButton1", "BitBtn4"} << bas);
    QTest::newRow("level on the command line")
        << QStringList{QStringLiteral("/2"), TDossierEleve::Code}
        << (QStringList{"BitBtn4"} << bas);
}

// At the start the focus stands, visibly, at the top of the column; Tab goes down the column to
// the start button, then along the bottom buttons, and round again.
void TestFenetrePrincipale::ordreDeTabulation()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, ordre);
    TDossierEleve eleve;
    TRepondeur repondeur;
    auto fenetre = OuvrirFenetre(arguments);
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    auto* cadre = fenetre->findChild<TCadreFocus*>(QStringLiteral("CadreFocus"));
    QVERIFY(cadre);
    QStringList vus;
    // One turn more than there are stops: with four controls, the fifth focus must be the first
    // one again.
    for (int i = 0; i <= ordre.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        vus << focus->objectName();
        // The frame stands around the control, drawn over its neighbours.
        QCOMPARE(cadre->Encadre(), focus);
        // Sharing the control's parent puts both geometries in the same coordinates, which the
        // next check needs.
        QCOMPARE(cadre->parentWidget(), focus->parentWidget());
        QVERIFY(cadre->geometry().contains(focus->geometry()));
        // Grabs the parent over the frame's area instead of the frame alone, so a neighbour drawn
        // over it would show in the pixel read at the middle of the top edge.
        const QImage vue = cadre->parentWidget()->grab(cadre->geometry()).toImage();
        QCOMPARE(vue.pixelColor(vue.width() / 2, 0), TCadreFocus::Couleur);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Appends the first stop to the expected list. This must come after the loop, whose length
    // depends on the list's size.
    QCOMPARE(vus, ordre << ordre.first());
    FermerEnConfirmant(repondeur, *fenetre);
}

// Qt's own texts, such as the answer box's context menu, come from its French translations.
void TestFenetrePrincipale::menuContextuelEnFrancais()
{
    QLineEdit reponse;
    reponse.setText(QStringLiteral("( 2 ; 3 )"));
    reponse.selectAll();
    // The menu is handed over to the caller, so the smart pointer deletes it.
    const std::unique_ptr<QMenu> menu(reponse.createStandardContextMenu());
    QStringList textes;
    // An action's text may carry its shortcut after a tab character. Only the part before it is
    // kept, so the comparison does not depend on the keyboard shortcuts shown.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            textes << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(textes.contains(QStringLiteral("Cop&ier")), qPrintable(textes.join(u' ')));
    QVERIFY(textes.contains(QStringLiteral("Tout sélectionner")));
}

// The help, its title bar and "Fermer" inside the screen, whatever its size; still resizable.
void TestFenetrePrincipale::aideTientDansLEcran()
{
    TDossierEleve eleve;
    TRepondeur repondeur;
    QTemporaryDir dossier;
    const QString executable = ProgrammeAvecAide(dossier);
    QVERIFY(!executable.isEmpty());
    auto fenetre = OuvrirFenetre({TDossierEleve::Code}, executable);
    // Sent to the window itself, before the exercise has started; aideParF1DansLaReponse covers
    // the key pressed in the answer box.
    QTest::keyClick(fenetre.get(), Qt::Key_F1);
    TAideFenetre* aide = fenetre->Aide();
    QVERIFY(aide && aide->isVisible());
    QCoreApplication::processEvents();
    const QRect ecran = aide->screen()->availableGeometry();
    // The geometry leaves out the decoration, so the borders and title bar are added before
    // comparing with the usable screen.
    const QRect avecSonTitre = aide->geometry().marginsAdded(
        QMargins(BordDeCadre, HauteurBarreDeTitre + BordDeCadre, BordDeCadre, BordDeCadre));
    QVERIFY2(ecran.contains(avecSonTitre), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(avecSonTitre.x())
                                                          .arg(avecSonTitre.y())
                                                          .arg(avecSonTitre.width())
                                                          .arg(avecSonTitre.height())));
    auto* fermer = aide->findChild<QPushButton*>(QStringLiteral("AideFermer"));
    QVERIFY(fermer && fermer->isVisible());
    QVERIFY(ecran.contains(QRect(fermer->mapToGlobal(QPoint()), fermer->size())));
    // Equal limits would mean a fixed size; they must differ for the help to be resizable.
    QVERIFY(aide->minimumSize() != aide->maximumSize());
    const QString captures = QStringLiteral(CARTILO_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(captures));
    QVERIFY(aide->grab().save(QDir(captures).filePath(
        QStringLiteral("cartilo-aide-%1x%2.png").arg(ecran.width()).arg(ecran.height()))));
    QTest::mouseClick(fermer, Qt::LeftButton);
    QVERIFY(!aide->isVisible());
}

void TestFenetrePrincipale::capturesDesDeuxModes_data()
{
    QTest::addColumn<QString>("niveau");
    QTest::addColumn<QString>("fichier");
    QTest::newRow("marquer") << "/4"
                             << "cartilo-marquer.png";
    QTest::newRow("lire") << "/-4"
                          << "cartilo-lire.png";
    // An empty level stands for no switch at all: the picture then shows the column as it is
    // before the start.
    QTest::newRow("choix") << ""
                           << "cartilo-depart.png";
}

void TestFenetrePrincipale::capturesDesDeuxModes()
{
    QFETCH(QString, niveau);
    QFETCH(QString, fichier);
    TDossierEleve eleve;
    TRepondeur repondeur;
    QStringList arguments{TDossierEleve::Code};
    // The switch goes before the pupil's code, as in the other tests.
    if (!niveau.isEmpty())
        arguments.prepend(niveau);
    auto fenetre = OuvrirFenetre(arguments);
    if (!niveau.isEmpty()) {
        fenetre->Controles().BitBtn4->click();
        // Reading is pictured with an unfinished answer that is not sent, marking with a click 45
        // pixels off on each axis, a miss that keeps the question and its mark on the map.
        if (fenetre->Exercice().ModeLecture())
            QTest::keyClicks(fenetre->Controles().Edit1, QStringLiteral("( 2.5 ; -1"));
        else
            Cliquer(*fenetre, PixelCible(*fenetre) + QPoint(45, 45));
    }
    QCoreApplication::processEvents();
    const QImage capture = fenetre->grab().toImage();
    // The picture must be as large as the screen, which shows that the window covers it entirely.
    QCOMPARE(capture.size(), QGuiApplication::primaryScreen()->geometry().size());
    const QString dossier = QStringLiteral(CARTILO_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dossier));
    const QSize ecran = capture.size();
    // Adds the size to the name, so that runs on different screens do not overwrite each other:
    // "cartilo-lire.png" becomes "cartilo-lire-640x480.png".
    fichier.replace(QStringLiteral(".png"),
                    QStringLiteral("-%1x%2.png").arg(ecran.width()).arg(ecran.height()));
    QVERIFY(capture.save(QDir(dossier).filePath(fichier)));
    FermerEnConfirmant(repondeur, *fenetre);
}

// The test class is declared in a source file, so its generated meta-object code has to be
// included below, after the class.
CARTILO_TEST_FENETRE_MAIN(TestFenetrePrincipale)
#include "tst_app_window.moc"
