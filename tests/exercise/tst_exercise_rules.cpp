// SPDX-License-Identifier: GPL-3.0-or-later
#include "FauxCollaborateurs.h"

#include <QLocale>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <exercise/rules/Exercice.h>
#include <exercise/rules/NombresLocaux.h>
#include <optional>
#include <set>

// Lets the enum travel through QTest columns and QFETCH, alone or inside a QList. The macro has to
// stand at global scope, before the first column that uses the type.
Q_DECLARE_METATYPE(TGenreErreur)

namespace {

// The locales are fixed here so that number texts such as "2,5" and "2.5" do not depend on the
// machine that runs the tests.
const QLocale Francais(QLocale::French, QLocale::France);
const QLocale Anglais(QLocale::English, QLocale::UnitedStates);

// The click position used by the marking tests; the fake map puts the target relative to it.
constexpr qint16 ClicX = 200;
// A click well inside the map leaves room on every side: offsets down to -31 still give positive
// target pixels.
constexpr qint16 ClicY = 150;

// Expected journal entries carry the kind of message, its title and its text in one string. They
// are compared whole, so a changed word, space or line break in a message makes the tests fail.
const QString Saut = QStringLiteral("boite Tentatives: Trop d'essais !\nPassons à la suite ...");
const QString Confirmation = QStringLiteral(
    "oui-non Quitter ?: L'exercice n'est pas terminé.\nEtes-vous sûr de vouloir quitter ?");
const QString ErreurForme =
    QStringLiteral("boite Erreur...: Il faut répondre par un couple de coordonnées");
const QString ErreurSeparateur =
    QStringLiteral("boite Erreur...: Un couple comporte 2 nombres séparés par un ; !");
const QString ErreurNombres = QStringLiteral("boite Erreur...: Un couple comporte 2 nombres !");
const QString ErreurCouple =
    QStringLiteral("boite Erreur...: Ce ne sont pas les bonnes coordonnées !");
const QString BonCouple = QStringLiteral("boite Réussi: Ce sont les bonnes coordonnées !");

// Builds the entry of the final score box. In "%2%" only "%2" is replaced and the second percent
// sign stays, so a note of 75 reads "75%". The trailing line break matters: the tests of failed
// recording append their extra sentence right after it.
QString InfoScore(const QString& verdict, int note)
{
    return QStringLiteral("boite Info score: %1\nTon score est de %2%.\n").arg(verdict).arg(note);
}

// The random number that makes level 4 draw the value v (a half from -6 to 6.5).
double TiragePourNiveau4(double v)
{
    // Level 4 has 26 values, numbered 0 to 25 from -6 by halves. Adding 0.5 aims at the middle of
    // a value's slot, so rounding cannot tip it into a neighbour. For 2.5: (8.5 * 2 + 0.5) / 26 =
    // 17.5 / 26, which scaled by 26 and cut down gives 17, and 17 / 2 - 6 = 2.5.
    return ((v + 6) * 2 + 0.5) / 26;
}

// The rules with fakes around them and a generator that hands out chosen numbers (0 when out).
struct Banc
{
    // The fakes are declared before the exercise because members are built in declaration order
    // and the exercise is constructed from them. Moving it above them would hand it objects that
    // do not exist yet.
    FauxScore score;
    FausseCarte carte;
    FauxAffichage affichage;
    // Numbers still to be handed out, taken from the front. Demarrer does not empty the list, so a
    // leftover number would serve the next question.
    QList<double> tirages;
    // Counts the calls to the generator, including those made once the list is empty, so a test
    // can prove that nothing was drawn.
    int nbTirages = 0;
    // The generator captures this bench by address: a copied or moved Banc would still draw from
    // the old one's list. Each test therefore builds its own in place.
    TExercice exercice{score, carte, affichage, [this] {
                           ++nbTirages;
                           return tirages.isEmpty() ? 0.0 : tirages.takeFirst();
                       }};

    // Prepares, reads the option, starts and asks the first question; forgets what it showed.
    void Demarrer(const QString& option = {}, int position = 3, bool lecture = false)
    {
        // The order matters. Preparer puts the rules back to their initial state, LireOptions may
        // set a level that Commencer then prefers to the chosen position, and QuestionSuivante
        // draws the first target. With no option, the default position 3 gives level 4 in marking
        // mode.
        exercice.Preparer();
        exercice.LireOptions(option);
        exercice.Commencer(position, lecture);
        exercice.QuestionSuivante();
        // Cleared last, so that a test's expected journal starts after the first question has been
        // shown.
        affichage.journal.clear();
    }

    // Starts with the option and lets every question of the run go by unanswered, ready to end
    // with the given score.
    void PasserLesQuestions(const QString& option, int note)
    {
        Demarrer(option);
        // Demarrer has already asked question 0. Five more calls bring the number to 5, and the
        // last of them ends the run instead of drawing a target.
        for (int k = 0; k < TExercice::NbQuestionsRun; ++k)
            exercice.QuestionSuivante();
        // Set after the questions, as the score that Quitter will find.
        score.note = note;
    }

    // Level 4 reading mode with the target (2.5, -6).
    void DemarrerLecture()
    {
        // The numbers must be in place before Demarrer, which asks the first question and so takes
        // both of them, x first.
        tirages = {TiragePourNiveau4(2.5), TiragePourNiveau4(-6)};
        Demarrer({}, 3, true);
    }

    // Places the target's pixel relative to the standard click: dx is target minus click, so a
    // positive dx puts the target to the right and a positive dy puts it lower on the screen. Only
    // the pixel moves; the target's world coordinates stay as drawn.
    void CibleADistance(int dx, int dy)
    {
        carte.pixelX = qint16(ClicX + dx);
        carte.pixelY = qint16(ClicY + dy);
    }
};

// A std::set already iterates in increasing order without duplicates, so copying it is enough to
// compare it with Suite.
QList<double> Trie(const std::set<double>& valeurs)
{
    return QList<double>(valeurs.begin(), valeurs.end());
}

// Lists the values from debut to fin, both included. The end is reached exactly because steps of 1
// and 0.5 add up without rounding in binary; a step such as 0.1 could drift past fin and lose the
// last value.
QList<double> Suite(double debut, double fin, double pas)
{
    QList<double> valeurs;
    for (double v = debut; v <= fin; v += pas)
        valeurs << v;
    return valeurs;
}

} // namespace

// Drives TExercice through a whole run without a window. A test sets up a Banc, acts with
// VerifierClic or VerifierReponse, moves on with QuestionSuivante and leaves with Quitter, then
// checks the returned values, the points and what the fakes recorded. The order of the journal
// entries is part of what is checked.
class TstExerciseRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and each of its data rows. Several tests change
    // the default locale, and without this reset the change would leak into the next one.
    void init() { QLocale::setDefault(Francais); }

    void preparerDonneCinqQuestionsDeVingtPoints();
    void runParfaitTotaliseCent();
    void niveauxTirentLeursValeurs_data();
    void niveauxTirentLeursValeurs();
    void cibleTireXPuisY();
    void niveauHorsPlageGardeLaCible_data();
    void niveauHorsPlageGardeLaCible();
    void generateurParDefautResteDansLeNiveau();
    void texteCoordonnees_data();
    void texteCoordonnees();
    void localeDesNombres_data();
    void localeDesNombres();
    void questionSuivanteSelonLeMode();
    void finDuRunDemandeLaFermeture();

    void clicJugeSelonLesPixels_data();
    void clicJugeSelonLesPixels();
    void clicMarqueLePointAvantLeMessage();
    void clicAuxLimitesDesPixels();
    void sautApresTropDeClics_data();
    void sautApresTropDeClics();
    void reussiteApresPenalitesBorneeParLeScore_data();
    void reussiteApresPenalitesBorneeParLeScore();

    void reponseLue_data();
    void reponseLue();
    void sautApresTropDeReponses_data();
    void sautApresTropDeReponses();
    void texteAfficheRelu_data();
    void texteAfficheRelu();
    void pointsNegatifsEnLecture();
    void questionApresSautRepartAVingt();

    void quitter_data();
    void quitter();
    void quitterEnregistreUneSeuleFois();

    void clicNoteSonGenreDErreur_data();
    void clicNoteSonGenreDErreur();
    void reponseNoteSonGenreDErreur_data();
    void reponseNoteSonGenreDErreur();
    void bilanDUnRunQuitte();
    void journalImpossibleDitUneFoisDansLeMessageFinal();
    void messageFinalDitSiLeScoreNAPasEteEnregistre_data();
    void messageFinalDitSiLeScoreNAPasEteEnregistre();

    void options_data();
    void options();
    void commencer_data();
    void commencer();
};

// State between Preparer and Commencer: -1 stands for no question asked and no level chosen, which
// is why the identifier reads "CARTI-1". Five questions of 20 points make the maximum of 100.
void TstExerciseRules::preparerDonneCinqQuestionsDeVingtPoints()
{
    Banc banc;
    banc.exercice.Preparer();
    const TExercice& e = banc.exercice;
    QCOMPARE(e.NbQuestions(), 5);
    QCOMPARE(e.PointsParQuestion(), 20);
    QCOMPARE(e.PointsQuestion(), 20);
    QCOMPARE(e.NumQuestion(), -1);
    QCOMPARE(e.Niveau(), -1);
    QCOMPARE(e.ModeLecture(), false);
    QCOMPARE(e.MarqueVisible(), false);
    QCOMPARE(e.CibleX(), 0.0);
    QCOMPARE(e.CibleY(), 0.0);
    QCOMPARE(e.Identifiant(), QStringLiteral("CARTI-1"));
    QVERIFY(banc.affichage.journal.isEmpty());
}

// Walks the normal path from start to end: five exact clicks at 20 points each. The fifth
// QuestionSuivante finds no question left and asks for closing, then Quitter records one line and
// shows the score without asking for confirmation.
void TstExerciseRules::runParfaitTotaliseCent()
{
    Banc banc;
    banc.Demarrer(QStringLiteral("/1"));
    for (int question = 0; question < 5; ++question) {
        banc.CibleADistance(0, 0);
        QVERIFY(banc.exercice.VerifierClic(ClicX, ClicY));
        banc.exercice.QuestionSuivante();
    }
    QCOMPARE(banc.score.note, 100);
    QVERIFY(banc.affichage.journal.endsWith(QStringLiteral("fermer")));
    QVERIFY(banc.exercice.Quitter());
    QCOMPARE(banc.score.lignes.size(), 1);
    QCOMPARE(banc.score.lignes[0].theme, QStringLiteral("CARTI1"));
    QCOMPARE(banc.score.lignes[0].note, 100);
    QCOMPARE(banc.affichage.journal.last(), InfoScore(QStringLiteral("Bravo !"), 100));
}

// The levels are not symmetric: with halves the range runs up to 6.5 but down only to -6. Odd
// levels use whole numbers, even levels halves, and levels 3 and 4 add the negative values.
void TstExerciseRules::niveauxTirentLeursValeurs_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QList<double>>("attendues");
    QTest::newRow("1 entiers positifs") << "/1" << Suite(0, 6, 1);
    QTest::newRow("2 décimaux positifs") << "/2" << Suite(0, 6.5, 0.5);
    QTest::newRow("3 entiers relatifs") << "/3" << Suite(-6, 6, 1);
    QTest::newRow("4 décimaux relatifs") << "/4" << Suite(-6, 6.5, 0.5);
}

void TstExerciseRules::niveauxTirentLeursValeurs()
{
    QFETCH(QString, option);
    QFETCH(QList<double>, attendues);
    // 2000 evenly spaced numbers put about 77 in each of level 4's 26 slots, so no value of a
    // level can be missed by the sampling.
    constexpr int pas = 2000;
    QList<double> tirages;
    for (int i = 0; i < pas; ++i)
        tirages << double(i) / pas;
    // The largest double below 1 tests the top of the range: a scaling that rounded it up would
    // give one value too many, such as 7 at level 1.
    tirages << std::nextafter(1.0, 0.0);

    Banc banc;
    std::set<double> tirees;
    for (double r : tirages) {
        // The same number serves for x and y, so both coordinates are checked over the whole
        // range. Starting again on the same bench also shows that a new run takes over from the
        // previous one.
        banc.tirages = {r, r};
        banc.Demarrer(option);
        tirees.insert(banc.exercice.CibleX());
        tirees.insert(banc.exercice.CibleY());
    }
    QCOMPARE(Trie(tirees), attendues);
    QVERIFY(!tirees.count(-6.5));
}

// The lowest number goes to x and the highest to y, so at level 3 the target must be (-6, 6).
// Drawing y first would give (6, -6). A question takes exactly two numbers, which the tests that
// prepare targets rely on.
void TstExerciseRules::cibleTireXPuisY()
{
    Banc banc;
    banc.tirages = {0.0, std::nextafter(1.0, 0.0)};
    banc.Demarrer(QStringLiteral("/3"));
    QCOMPARE(banc.exercice.CibleX(), -6.0);
    QCOMPARE(banc.exercice.CibleY(), 6.0);
    QCOMPARE(banc.nbTirages, 2);
}

// There are two ways to leave the range 1 to 4: no entry selected, where position -1 becomes level
// 0, and a number typed on the command line. The level is kept as given and appears in the
// identifier.
void TstExerciseRules::niveauHorsPlageGardeLaCible_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("identifiant");
    QTest::newRow("aucune entrée choisie") << "" << -1 << "CARTI0";
    QTest::newRow("niveau 5 en ligne de commande") << "/5" << 3 << "CARTI5";
}

void TstExerciseRules::niveauHorsPlageGardeLaCible()
{
    QFETCH(QString, option);
    QFETCH(int, position);
    QFETCH(QString, identifiant);
    Banc banc;
    // These numbers would give a target other than the origin if they were used; the count of 0
    // below shows that the generator is not called at all.
    banc.tirages = {0.9, 0.9};
    banc.Demarrer(option, position);
    for (int question = 0; question < 5; ++question) {
        QCOMPARE(banc.exercice.CibleX(), 0.0);
        QCOMPARE(banc.exercice.CibleY(), 0.0);
        banc.exercice.QuestionSuivante();
    }
    QCOMPARE(banc.nbTirages, 0);
    QCOMPARE(banc.exercice.Identifiant(), identifiant);
    QCOMPARE(banc.score.theme, identifiant);
}

// Uses the constructor without a generator, so the targets are really random here. The test can
// only check that they belong to the level and that they vary.
void TstExerciseRules::generateurParDefautResteDansLeNiveau()
{
    FauxScore score;
    FausseCarte carte;
    FauxAffichage affichage;
    TExercice exercice(score, carte, affichage);
    const QList<double> niveau4 = Suite(-6, 6.5, 0.5);
    std::set<double> tirees;
    for (int run = 0; run < 100; ++run) {
        exercice.Preparer();
        exercice.LireOptions(QStringLiteral("/4"));
        // The position is -1 because the level comes from the option, which takes precedence over
        // the choices.
        exercice.Commencer(-1, false);
        exercice.QuestionSuivante();
        tirees.insert(exercice.CibleX());
        tirees.insert(exercice.CibleY());
    }
    for (double v : tirees)
        QVERIFY2(niveau4.contains(v), qPrintable(QString::number(v)));
    // 100 runs give 200 draws among 26 values. Asking for more than 10 distinct ones catches a
    // generator that is stuck, while leaving chance so much room that the test does not fail by
    // bad luck.
    QVERIFY(tirees.size() > 10);
}

void TstExerciseRules::texteCoordonnees_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("texte");
    QTest::newRow("fr entiers") << Francais << 3.0 << 0.0 << "( 3 ; 0 )";
    QTest::newRow("fr demi et négatif") << Francais << 2.5 << -6.0 << "( 2,5 ; -6 )";
    QTest::newRow("fr deux demis") << Francais << -5.5 << 6.5 << "( -5,5 ; 6,5 )";
    QTest::newRow("en demi et négatif") << Anglais << 2.5 << -6.0 << "( 2.5 ; -6 )";
    QTest::newRow("en deux demis") << Anglais << -5.5 << 6.5 << "( -5.5 ; 6.5 )";
}

// The expected texts fix the spaces around the parentheses and the semicolon, the locale's decimal
// sign, and the absence of decimals on whole numbers: -6, not -6,0.
void TstExerciseRules::texteCoordonnees()
{
    QFETCH(QLocale, locale);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, texte);
    // The default locale is set before the bench is built, so the rules run under it from the
    // start.
    QLocale::setDefault(locale);
    Banc banc;
    banc.tirages = {TiragePourNiveau4(x), TiragePourNiveau4(y)};
    banc.Demarrer(QStringLiteral("/4"));
    QCOMPARE(banc.exercice.TexteCoordonnees(), texte);
}

// Without a locale of the user's own (C or POSIX) the numbers are French; a real one is followed.
void TstExerciseRules::localeDesNombres_data()
{
    QTest::addColumn<QLocale>("utilisateur");
    QTest::addColumn<QString>("couple");
    const QString virgule = QStringLiteral("( 2,5 ; -1 )");
    const QString point = QStringLiteral("( 2.5 ; -1 )");
    QTest::newRow("C") << QLocale::c() << virgule;
    QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << virgule;
    QTest::newRow("fr_FR") << Francais << virgule;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << virgule;
    QTest::newRow("en_US") << Anglais << point;
}

// The pair is shown and read back with the chosen locale's separator.
void TstExerciseRules::localeDesNombres()
{
    QFETCH(QLocale, utilisateur);
    QFETCH(QString, couple);
    QLocale::setDefault(LocaleDesNombres(utilisateur));
    // The minus sign selects reading mode, so the same level 4 target is shown in both modes. Only
    // reading mode takes a typed answer, hence the condition on the second check.
    for (const QString& option : {QStringLiteral("/4"), QStringLiteral("/-4")}) {
        Banc banc;
        banc.tirages = {TiragePourNiveau4(2.5), TiragePourNiveau4(-1.0)};
        banc.Demarrer(option);
        QCOMPARE(banc.exercice.TexteCoordonnees(), couple);
        if (banc.exercice.ModeLecture())
            QVERIFY(banc.exercice.VerifierReponse(couple));
    }
}

// In marking mode the pupil gets the coordinates and the mark of the previous click disappears. In
// reading mode the mark is the question itself, so it is drawn and visible, and the input is then
// enabled.
void TstExerciseRules::questionSuivanteSelonLeMode()
{
    Banc marquage;
    marquage.Demarrer(QStringLiteral("/4"));
    marquage.exercice.VerifierClic(ClicX, ClicY);
    marquage.affichage.journal.clear();
    // Set after Demarrer, so that these numbers go to the second question; the first one drew
    // zeros from the empty list.
    marquage.tirages = {TiragePourNiveau4(2.5), TiragePourNiveau4(-6)};
    marquage.exercice.QuestionSuivante();
    QCOMPARE(marquage.affichage.journal, QStringList{"coordonnees: ( 2,5 ; -6 )"});
    QCOMPARE(marquage.exercice.MarqueVisible(), false);
    QCOMPARE(marquage.exercice.NumQuestion(), 1);

    Banc lecture;
    lecture.Demarrer(QStringLiteral("/-4"));
    lecture.exercice.QuestionSuivante();
    QCOMPARE(lecture.affichage.journal, (QStringList{"marques", "activer"}));
    QCOMPARE(lecture.exercice.MarqueVisible(), true);
}

// After the fifth question the number still goes up to 5, but no target is drawn and no
// coordinates are shown: closing is the only request. Quitter later uses that number to know that
// the run is over.
void TstExerciseRules::finDuRunDemandeLaFermeture()
{
    Banc banc;
    banc.Demarrer(QStringLiteral("/4"));
    for (int question = 1; question < 5; ++question)
        banc.exercice.QuestionSuivante();
    QCOMPARE(banc.exercice.NumQuestion(), 4);
    const int tirages = banc.nbTirages;
    banc.affichage.journal.clear();
    banc.exercice.QuestionSuivante();
    QCOMPARE(banc.exercice.NumQuestion(), 5);
    QCOMPARE(banc.affichage.journal, QStringList{"fermer"});
    QCOMPARE(banc.nbTirages, tirages);
}

// The zones are half-open squares around the click. A hit needs both offsets from -5 to 4, a near
// miss from -30 to 29, and anything beyond is far. Rows sit on both sides of each border: -5 is a
// hit and 5 is not. A near miss costs 2 points, a far one 4, and an inexact hit costs nothing.
void TstExerciseRules::clicJugeSelonLesPixels_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("suite");
    const QString tresBien = QStringLiteral("boite Réussi: Très bien");
    const QString bien = QStringLiteral("boite Réussi: Bien");
    const QString presque = QStringLiteral("avis: Un peu loin");
    const QString loin = QStringLiteral("avis: Trop loin");
    QTest::newRow("sur le pixel") << 0 << 0 << tresBien << 20 << true;
    QTest::newRow("un pixel à côté") << 1 << 0 << bien << 20 << true;
    QTest::newRow("bord droit et haut inclus") << 4 << -5 << bien << 20 << true;
    QTest::newRow("bord gauche et bas inclus") << -5 << 4 << bien << 20 << true;
    QTest::newRow("droite exclue") << 5 << 0 << presque << 18 << false;
    QTest::newRow("bas exclu") << 0 << 5 << presque << 18 << false;
    QTest::newRow("haut au-delà") << 0 << -6 << presque << 18 << false;
    QTest::newRow("presque, coin gauche bas") << -30 << 29 << presque << 18 << false;
    QTest::newRow("presque, coin droit haut") << 29 << -30 << presque << 18 << false;
    QTest::newRow("loin, droite exclue") << 30 << 0 << loin << 16 << false;
    QTest::newRow("loin, bas exclu") << 0 << 30 << loin << 16 << false;
    QTest::newRow("loin, au-delà du haut") << 0 << -31 << loin << 16 << false;
    QTest::newRow("loin, au-delà de la gauche") << -31 << 0 << loin << 16 << false;
}

void TstExerciseRules::clicJugeSelonLesPixels()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, message);
    QFETCH(int, points);
    QFETCH(bool, suite);
    Banc banc;
    banc.Demarrer(QStringLiteral("/4"));
    banc.CibleADistance(dx, dy);
    QCOMPARE(banc.exercice.VerifierClic(ClicX, ClicY), suite);
    // The mark is redrawn for hits and misses alike, and before the message.
    QCOMPARE(banc.affichage.journal, (QStringList{"marques", message}));
    QCOMPARE(banc.exercice.PointsQuestion(), points);
    // Points reach the score only on success; a miss lowers what the question can still bring.
    QCOMPARE(banc.score.note, suite ? 20 : 0);
}

// The message may hold the pupil up, so the mark must already be in place when it appears. The
// hook reads the rules at the moment of drawing, which shows that the click was stored before the
// redraw was requested and not merely by the end.
void TstExerciseRules::clicMarqueLePointAvantLeMessage()
{
    Banc banc;
    banc.Demarrer(QStringLiteral("/4"));
    bool visibleAuDessin = false;
    double xAuDessin = 0;
    double yAuDessin = 0;
    banc.affichage.surDessin = [&] {
        visibleAuDessin = banc.exercice.MarqueVisible();
        xAuDessin = banc.exercice.ClicX();
        yAuDessin = banc.exercice.ClicY();
    };
    // The target goes to pixel (300, 250), far from the click at (60, 90), so the mark is checked
    // on a miss.
    banc.CibleADistance(100, 100);
    banc.exercice.VerifierClic(60, 90);
    QVERIFY(visibleAuDessin);
    QCOMPARE(xAuDessin, 60 / FausseCarte::Pixels - FausseCarte::Bord);
    // World y grows upwards and pixels grow downwards, hence the subtraction from the border.
    QCOMPARE(yAuDessin, FausseCarte::Bord - 90 / FausseCarte::Pixels);
    QCOMPARE(banc.affichage.journal.first(), QStringLiteral("marques"));
}

// Pixels are qint16, and the offsets tried here do not fit that type: -29999 - 32767 is -62766.
// The judgement has to be made with wider integers, otherwise it could wrap round.
void TstExerciseRules::clicAuxLimitesDesPixels()
{
    Banc banc;
    banc.Demarrer(QStringLiteral("/4"));
    banc.carte.pixelX = -29999;
    banc.carte.pixelY = -30000;
    QVERIFY(!banc.exercice.VerifierClic(32767, 32767));
    QCOMPARE(banc.affichage.journal.last(), QStringLiteral("avis: Trop loin"));
    banc.carte.pixelX = 29999;
    banc.carte.pixelY = 29998;
    QVERIFY(!banc.exercice.VerifierClic(-32768, -32768));
    QCOMPARE(banc.affichage.journal.last(), QStringLiteral("avis: Trop loin"));
    banc.carte.pixelX = -32768;
    banc.carte.pixelY = 32767;
    // A hit at the very corner, with offsets of -4 and 4. Five pixels left of -32764 is -32769,
    // below the smallest qint16, so a zone border computed in 16 bits would wrap and refuse this
    // click.
    QVERIFY(banc.exercice.VerifierClic(-32764, 32763));
}

// Negative points alone do not end a question. Six far clicks leave 20 - 24 = -4 and the pupil may
// still try; the seventh, made from a negative count, skips. Near misses follow the same pattern:
// eleven leave -2 and the twelfth skips.
void TstExerciseRules::sautApresTropDeClics_data()
{
    QTest::addColumn<int>("ecart");
    QTest::addColumn<int>("penalite");
    QTest::addColumn<int>("essais");
    QTest::addColumn<QString>("avis");
    QTest::newRow("sept loin") << 30 << 4 << 7 << "avis: Trop loin";
    QTest::newRow("douze presque") << 5 << 2 << 12 << "avis: Un peu loin";
}

void TstExerciseRules::sautApresTropDeClics()
{
    QFETCH(int, ecart);
    QFETCH(int, penalite);
    QFETCH(int, essais);
    QFETCH(QString, avis);
    Banc banc;
    banc.score.note = 40;
    banc.Demarrer(QStringLiteral("/4"));
    banc.CibleADistance(ecart, 0);
    for (int essai = 1; essai < essais; ++essai) {
        QVERIFY(!banc.exercice.VerifierClic(ClicX, ClicY));
        QCOMPARE(banc.exercice.PointsQuestion(), 20 - essai * penalite);
    }
    banc.affichage.journal.clear();
    // A skip returns true like a success, because in both cases the caller must go on to the next
    // question. The usual notice is still shown first, then the skip message.
    QVERIFY(banc.exercice.VerifierClic(ClicX, ClicY));
    QCOMPARE(banc.affichage.journal, (QStringList{"marques", avis, Saut}));
    // Skipping leaves the score alone: the negative points of the question are not taken from it.
    QCOMPARE(banc.score.note, 40);
}

// A late success adds the question's points even when they are negative: 50 - 4 gives 46, and 3 -
// 4 is held at 0.
void TstExerciseRules::reussiteApresPenalitesBorneeParLeScore_data()
{
    QTest::addColumn<int>("avant");
    QTest::addColumn<int>("apres");
    QTest::newRow("score nul reste nul") << 0 << 0;
    QTest::newRow("score baisse") << 50 << 46;
    QTest::newRow("score bas borné à zéro") << 3 << 0;
}

void TstExerciseRules::reussiteApresPenalitesBorneeParLeScore()
{
    QFETCH(int, avant);
    QFETCH(int, apres);
    Banc banc;
    banc.score.note = avant;
    banc.Demarrer(QStringLiteral("/4"));
    banc.CibleADistance(30, 0);
    // Six far clicks are the most that still leave the question open: 20 - 6 * 4 = -4.
    for (int essai = 0; essai < 6; ++essai)
        QVERIFY(!banc.exercice.VerifierClic(ClicX, ClicY));
    QCOMPARE(banc.exercice.PointsQuestion(), -4);
    banc.CibleADistance(0, 0);
    QVERIFY(banc.exercice.VerifierClic(ClicX, ClicY));
    QCOMPARE(banc.score.note, apres);

    // The upper limit, on a new question worth 20 again: 95 + 20 is held at 100.
    banc.score.note = 95;
    banc.exercice.QuestionSuivante();
    QVERIFY(banc.exercice.VerifierClic(ClicX, ClicY));
    QCOMPARE(banc.score.note, 100);
}

// An answer is checked in steps, and the first failure decides the message: parentheses at both
// ends, then a semicolon, then two numbers, then the values. Mistakes of form cost 1 point, a
// wrong pair 4, and an empty answer nothing. The target is (2.5, -6).
void TstExerciseRules::reponseLue_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("suite");
    const QStringList bon{BonCouple, QStringLiteral("vider")};
    const QLocale fr = Francais;
    QTest::newRow("vide") << fr << "" << QStringList{"boite Hum...: Il faut répondre"} << 20
                          << false;
    QTest::newRow("sans parenthèses") << fr << "2,5 ; 3" << QStringList{ErreurForme} << 19 << false;
    // A lone "(" is refused for its form: one character cannot serve as both ends.
    QTest::newRow("parenthèse seule") << fr << "(" << QStringList{ErreurForme} << 19 << false;
    QTest::newRow("espace devant")
        << fr << " ( 2,5 ; -6 )" << QStringList{ErreurForme} << 19 << false;
    QTest::newRow("sans point-virgule")
        << fr << "( 2,5 3 )" << QStringList{ErreurSeparateur} << 19 << false;
    QTest::newRow("parenthèses vides")
        << fr << "()" << QStringList{ErreurSeparateur} << 19 << false;
    QTest::newRow("lettre") << fr << "( a ; 3 )" << QStringList{ErreurNombres} << 19 << false;
    // A second semicolon is reported as a problem of numbers, not of separator, since the text
    // does contain a semicolon.
    QTest::newRow("trois nombres")
        << fr << "( 1 ; 2 ; 3 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("x manquant") << fr << "( ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("y manquant") << fr << "( 2,5 ; )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("deux virgules")
        << fr << "( 2,5,0 ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    // The decimal sign is strictly that of the locale: a point is refused in French, as a comma is
    // in English further down.
    QTest::newRow("point en français")
        << fr << "( 2.5 ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("espace dans le nombre")
        << fr << "( 2, 5 ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("signe seul") << fr << "( - ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    // Words that number parsers often accept as infinity or not-a-number must be refused, like the
    // value below that is too large for a double.
    QTest::newRow("infini") << fr << "( inf ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("pas un nombre")
        << fr << "( nan ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("hexadécimal") << fr << "( 0x2 ; -6 )" << QStringList{ErreurNombres} << 19
                                 << false;
    QTest::newRow("exposant sans chiffres")
        << fr << "( 2,5e ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("hors des doubles")
        << fr << "( 1e400 ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("juste") << fr << "( 2,5 ; -6 )" << bon << 20 << true;
    QTest::newRow("juste serré") << fr << "(2,5;-6)" << bon << 20 << true;
    QTest::newRow("juste avec signe et zéro") << fr << "( +2,50 ; -6 )" << bon << 20 << true;
    // Scientific notation counts when it gives the value: 25e-1 is 2.5 and -0,6E+1 is -6.
    QTest::newRow("juste avec exposants") << fr << "( 25e-1 ; -0,6E+1 )" << bon << 20 << true;
    // Digits may be missing on one side of the comma, not on both: ",25e1" is 2.5 and "-6," is -6,
    // while a comma alone is no number.
    QTest::newRow("juste, virgules en bord") << fr << "( ,25e1 ; -6, )" << bon << 20 << true;
    QTest::newRow("virgule seule")
        << fr << "( , ; -6 )" << QStringList{ErreurNombres} << 19 << false;
    QTest::newRow("faux") << fr << "( 2,5 ; 6 )" << QStringList{ErreurCouple} << 16 << false;
    // Swapped coordinates cost the same 4 points as any other wrong pair.
    QTest::newRow("inversé") << fr << "( -6 ; 2,5 )" << QStringList{ErreurCouple} << 16 << false;
    QTest::newRow("en juste") << Anglais << "( 2.5 ; -6 )" << bon << 20 << true;
    QTest::newRow("en exposant") << Anglais << "( 0.25e1 ; -6.0 )" << bon << 20 << true;
    QTest::newRow("en virgule") << Anglais << "( 2,5 ; -6 )" << QStringList{ErreurNombres} << 19
                                << false;
}

void TstExerciseRules::reponseLue()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, texte);
    QFETCH(QStringList, journal);
    QFETCH(int, points);
    QFETCH(bool, suite);
    QLocale::setDefault(locale);
    Banc banc;
    banc.DemarrerLecture();
    QCOMPARE(banc.exercice.VerifierReponse(texte), suite);
    // A refused answer is not followed by "vider", so the typed text stays for the pupil to
    // correct; only success clears it here.
    QCOMPARE(banc.affichage.journal, journal);
    QCOMPARE(banc.exercice.PointsQuestion(), points);
    QCOMPARE(banc.score.note, suite ? 20 : 0);
}

// Here a penalty taken at 0 points is enough to skip, one step earlier than with clicks. Five
// wrong pairs leave 0 and the sixth skips; twenty mistakes of form leave 0 and the twenty-first
// skips.
void TstExerciseRules::sautApresTropDeReponses_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("penalite");
    QTest::addColumn<int>("essais");
    QTest::addColumn<QString>("erreur");
    QTest::newRow("six mauvais couples") << "( 1 ; 1 )" << 4 << 6 << ErreurCouple;
    QTest::newRow("vingt et une fautes de forme") << "1 ; 1" << 1 << 21 << ErreurForme;
}

void TstExerciseRules::sautApresTropDeReponses()
{
    QFETCH(QString, texte);
    QFETCH(int, penalite);
    QFETCH(int, essais);
    QFETCH(QString, erreur);
    Banc banc;
    banc.score.note = 40;
    banc.DemarrerLecture();
    for (int essai = 1; essai < essais; ++essai) {
        QVERIFY(!banc.exercice.VerifierReponse(texte));
        QCOMPARE(banc.exercice.PointsQuestion(), 20 - essai * penalite);
    }
    banc.affichage.journal.clear();
    QVERIFY(banc.exercice.VerifierReponse(texte));
    QCOMPARE(banc.affichage.journal, (QStringList{erreur, Saut}));
    QCOMPARE(banc.score.note, 40);
}

void TstExerciseRules::texteAfficheRelu_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("fr") << Francais;
    QTest::newRow("en") << Anglais;
}

// Every target, written as the coordinates panel shows it, is read back as the right answer.
void TstExerciseRules::texteAfficheRelu()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    Banc banc;
    for (double v : Suite(-6, 6.5, 0.5)) {
        // x goes through all 26 values while y takes the opposite sign, so both signs are read
        // back in both places. The limit of 6 is needed for v = 6.5, since -6.5 is not a value of
        // the level.
        banc.tirages = {TiragePourNiveau4(v), TiragePourNiveau4(-std::min(v, 6.0))};
        banc.Demarrer(QStringLiteral("/-4"));
        const QString texte = banc.exercice.TexteCoordonnees();
        QVERIFY2(banc.exercice.VerifierReponse(texte), qPrintable(texte));
        QCOMPARE(banc.affichage.journal.first(), BonCouple);
    }
}

// The count can go from positive to negative in one answer without a skip: 20 - 19 = 1, then a
// wrong pair gives -3 and the question stays open. The right answer then adds -3, and 50 becomes
// 47.
void TstExerciseRules::pointsNegatifsEnLecture()
{
    Banc banc;
    banc.score.note = 50;
    banc.DemarrerLecture();
    for (int essai = 0; essai < 19; ++essai)
        QVERIFY(!banc.exercice.VerifierReponse(QStringLiteral("()")));
    QCOMPARE(banc.exercice.PointsQuestion(), 1);
    QVERIFY(!banc.exercice.VerifierReponse(QStringLiteral("( 1 ; 1 )")));
    QCOMPARE(banc.exercice.PointsQuestion(), -3);
    QVERIFY(banc.exercice.VerifierReponse(QStringLiteral("( 2,5 ; -6 )")));
    QCOMPARE(banc.score.note, 47);
}

void TstExerciseRules::questionApresSautRepartAVingt()
{
    Banc banc;
    banc.DemarrerLecture();
    // Answers wrongly until the return value is true. The pair never matches the target, so only
    // the skip can end this loop.
    while (!banc.exercice.VerifierReponse(QStringLiteral("( 1 ; 1 )"))) {
    }
    banc.exercice.QuestionSuivante();
    QCOMPARE(banc.exercice.NumQuestion(), 1);
    QCOMPARE(banc.exercice.PointsQuestion(), 20);
}

// Question is the number reached, -1 before the start and 5 after the last. Up to 3 the pupil must
// confirm; from 4 on Quitter closes directly. Leaving before question 1 records nothing, even with
// 20 points.
void TstExerciseRules::quitter_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("note");
    QTest::addColumn<bool>("oui");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<bool>("enregistre");
    QTest::addColumn<bool>("ferme");
    const QString echec = QStringLiteral("Echec !");
    const QString bravo = QStringLiteral("Bravo !");
    QTest::newRow("avant le départ, oui")
        << -1 << 0 << true << QStringList{Confirmation} << false << true;
    QTest::newRow("avant le départ, non")
        << -1 << 0 << false << QStringList{Confirmation} << false << false;
    QTest::newRow("première question, oui")
        << 0 << 20 << true << QStringList{Confirmation} << false << true;
    QTest::newRow("deuxième question, non")
        << 1 << 40 << false << QStringList{Confirmation} << false << false;
    QTest::newRow("deuxième question, oui")
        << 1 << 40 << true << QStringList{Confirmation, InfoScore(echec, 40)} << true << true;
    // A score of 0 is recorded when the pupil confirms leaving early, but not from the fifth
    // question on, where the exercise closes without any message.
    QTest::newRow("quatrième question, score nul, oui")
        << 3 << 0 << true << QStringList{Confirmation, InfoScore(echec, 0)} << true << true;
    // From here on the prepared answer is "no" and the exercise closes all the same, which shows
    // that no question was asked.
    QTest::newRow("cinquième question")
        << 4 << 60 << false << QStringList{InfoScore(echec, 60)} << true << true;
    QTest::newRow("cinquième question, score nul")
        << 4 << 0 << false << QStringList{} << false << true;
    QTest::newRow("fin, score nul") << 5 << 0 << false << QStringList{} << false << true;
    // The two notes on either side of the limit: 75 is still a failure, 76 a success.
    QTest::newRow("fin, 75") << 5 << 75 << false << QStringList{InfoScore(echec, 75)} << true
                             << true;
    QTest::newRow("fin, 76") << 5 << 76 << false << QStringList{InfoScore(bravo, 76)} << true
                             << true;
    QTest::newRow("fin, 100") << 5 << 100 << false << QStringList{InfoScore(bravo, 100)} << true
                              << true;
}

void TstExerciseRules::quitter()
{
    QFETCH(int, question);
    QFETCH(int, note);
    QFETCH(bool, oui);
    QFETCH(QStringList, journal);
    QFETCH(bool, enregistre);
    QFETCH(bool, ferme);
    Banc banc;
    // Before the start only Preparer is called, because Demarrer would already ask question 0.
    if (question < 0) {
        banc.exercice.Preparer();
    } else {
        banc.Demarrer(QStringLiteral("/-2"));
        for (int k = 0; k < question; ++k)
            banc.exercice.QuestionSuivante();
    }
    QCOMPARE(banc.exercice.NumQuestion(), question);
    // Set after the questions have gone by, and the journal is emptied next, so that only what
    // Quitter does is compared.
    banc.score.note = note;
    banc.affichage.journal.clear();
    banc.affichage.reponses = {oui ? TBoutonPresse::Oui : TBoutonPresse::Non};

    QCOMPARE(banc.exercice.Quitter(), ferme);
    QCOMPARE(banc.affichage.journal, journal);
    QCOMPARE(banc.score.lignes.size(), enregistre ? 1 : 0);
    // The journal gets a run exactly when the score line does.
    QCOMPARE(banc.score.bilans.size(), enregistre ? 1 : 0);
    if (enregistre) {
        QCOMPARE(banc.score.lignes[0].theme, QStringLiteral("CARTI2Lu"));
        QCOMPARE(banc.score.lignes[0].note, note);
    }
}

// A window can ask to close more than once. The second call must still allow it, but without
// recording again or showing the score box again.
void TstExerciseRules::quitterEnregistreUneSeuleFois()
{
    Banc banc;
    banc.PasserLesQuestions(QStringLiteral("/4"), 80);
    QVERIFY(banc.exercice.Quitter());
    banc.affichage.journal.clear();
    QVERIFY(banc.exercice.Quitter());
    QVERIFY(banc.affichage.journal.isEmpty());
    QCOMPARE(banc.score.lignes.size(), 1);
    QCOMPARE(banc.score.bilans.size(), 1);
}

// The fake map's pixel of a world point (the inverse of its PixelVersPoint).
qint16 PixelX(double x)
{
    // Rounds to the nearest pixel instead of cutting, so that a product falling just under a whole
    // number does not land one pixel too far left.
    return qint16(std::lround((x + FausseCarte::Bord) * FausseCarte::Pixels));
}

qint16 PixelY(double y)
{
    // The same for y, measured down from the top border.
    return qint16(std::lround((FausseCarte::Bord - y) * FausseCarte::Pixels));
}

// Unlike a typed pair, a click is snapped to the level's step before it is classified, so the
// offset of two pixels added below must not change the kind.
void TstExerciseRules::clicNoteSonGenreDErreur_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<TGenreErreur>("genre");
    // Target (2.5 ; -6) at level 4; the click lands a little off the point named.
    QTest::newRow("swapped") << -6.0 << 2.5 << TGenreErreur::InversionCoordonnees;
    QTest::newRow("sign of x") << -2.5 << -6.0 << TGenreErreur::SigneAbscisse;
    QTest::newRow("sign of y") << 2.5 << 6.0 << TGenreErreur::SigneOrdonnee;
    QTest::newRow("both signs") << -2.5 << 6.0 << TGenreErreur::DeuxSignes;
    QTest::newRow("half") << 2.0 << -6.0 << TGenreErreur::DemiUnite;
    QTest::newRow("unit") << 2.5 << -5.0 << TGenreErreur::UneUnite;
    QTest::newRow("elsewhere") << 0.0 << 1.0 << TGenreErreur::Autre;
}

void TstExerciseRules::clicNoteSonGenreDErreur()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(TGenreErreur, genre);
    Banc banc;
    banc.tirages = {TiragePourNiveau4(2.5), TiragePourNiveau4(-6)};
    banc.Demarrer();
    // The target's pixel is far from every click: each one is a miss.
    banc.carte.pixelX = 1000;
    // Hits are judged on the target's pixel, kinds of error on its world coordinates. The fake map
    // separates the two, so the click can be a sure miss while the target stays (2.5, -6).
    banc.carte.pixelY = 1000;

    QVERIFY(!banc.exercice.VerifierClic(PixelX(x) + 2, PixelY(y) - 2));
    QCOMPARE(banc.exercice.DerniereErreur(), std::optional<TGenreErreur>(genre));
    banc.carte.pixelX = 40;
    banc.carte.pixelY = 50;
    // The target's pixel now lies under the click, so this try succeeds whatever the world
    // coordinates are.
    QVERIFY(banc.exercice.VerifierClic(40, 50));

    const TBilanPartie bilan = banc.exercice.Bilan();
    QCOMPARE(bilan.niveau, 4);
    QCOMPARE(bilan.lecture, false);
    QCOMPARE(bilan.questions.size(), 1);
    QCOMPARE(bilan.questions[0].cibleX, 2.5);
    QCOMPARE(bilan.questions[0].cibleY, -6.0);
    // The successful try counts too, while the list of errors holds the misses only: two tries,
    // one error.
    QCOMPARE(bilan.questions[0].essais, 2);
    QCOMPARE(bilan.questions[0].passee, false);
    QCOMPARE(bilan.questions[0].erreurs, QList<TGenreErreur>({genre}));
}

void TstExerciseRules::reponseNoteSonGenreDErreur_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("essais");
    QTest::addColumn<QList<TGenreErreur>>("erreurs");
    using G = TGenreErreur;
    // Target (2.5 ; -6).
    QTest::newRow("right") << "( 2,5 ; -6 )" << 1 << QList<G>();
    // An empty answer leaves no trace, neither a try nor an error, just as it costs no points.
    QTest::newRow("empty is no answer") << "" << 0 << QList<G>();
    QTest::newRow("swapped") << "( -6 ; 2,5 )" << 1 << QList<G>({G::InversionCoordonnees});
    QTest::newRow("sign of y") << "(2,5;6)" << 1 << QList<G>({G::SigneOrdonnee});
    QTest::newRow("half") << "( 2 ; -6 )" << 1 << QList<G>({G::DemiUnite});
    QTest::newRow("unit") << "( 3,5 ; -6 )" << 1 << QList<G>({G::UneUnite});
    // The three mistakes of form, different in their messages, are all noted as the same kind,
    // Ecriture, because there is no pair to compare.
    QTest::newRow("no parentheses") << "2,5 ; -6" << 1 << QList<G>({G::Ecriture});
    QTest::newRow("no semicolon") << "( 2,5 -6 )" << 1 << QList<G>({G::Ecriture});
    QTest::newRow("not numbers") << "( a ; -6 )" << 1 << QList<G>({G::Ecriture});
}

void TstExerciseRules::reponseNoteSonGenreDErreur()
{
    QFETCH(QString, texte);
    QFETCH(int, essais);
    QFETCH(QList<TGenreErreur>, erreurs);
    Banc banc;
    banc.DemarrerLecture();

    banc.exercice.VerifierReponse(texte);

    // The summary can be read in the middle of a run: the current question is in it as soon as it
    // has been asked, and is not marked as skipped.
    const TBilanPartie bilan = banc.exercice.Bilan();
    QCOMPARE(bilan.lecture, true);
    QCOMPARE(bilan.questions.size(), 1);
    QCOMPARE(bilan.questions[0].essais, essais);
    QCOMPARE(bilan.questions[0].erreurs, erreurs);
    QCOMPARE(bilan.questions[0].passee, false);
}

// Three misses then a hit, a question skipped after seven far misses, then leaving during the
// third question: the journal receives what the pupil did, question by question.
void TstExerciseRules::bilanDUnRunQuitte()
{
    Banc banc;
    // The numbers are used in pairs, one pair a question: targets (2.5, -6), (-1, 0.5) and (4, 4).
    banc.tirages = {TiragePourNiveau4(2.5), TiragePourNiveau4(-6), TiragePourNiveau4(-1),
                    TiragePourNiveau4(0.5), TiragePourNiveau4(4),  TiragePourNiveau4(4)};
    banc.Demarrer();
    banc.carte.pixelX = 1000;
    banc.carte.pixelY = 1000;
    banc.exercice.VerifierClic(PixelX(-6), PixelY(2.5));
    banc.exercice.VerifierClic(PixelX(2.5), PixelY(-5));
    banc.CibleADistance(0, 0);
    QVERIFY(banc.exercice.VerifierClic(ClicX, ClicY));
    banc.exercice.QuestionSuivante();

    // Moving x alone is enough for a miss, since a hit needs both offsets in the zone.
    banc.carte.pixelX = 1000;
    int clics = 0;
    // Clicks on (1, 0.5) for the target (-1, 0.5), a sign error on x each time. The loop counts
    // the refused clicks: six, then the seventh returns true through the skip.
    while (!banc.exercice.VerifierClic(PixelX(1), PixelY(0.5)))
        ++clics;
    QCOMPARE(clics, 6);
    banc.exercice.QuestionSuivante();

    // The run is at its third question, so leaving needs the pupil's confirmation.
    banc.affichage.reponses = {TBoutonPresse::Oui};
    QVERIFY(banc.exercice.Quitter());

    QCOMPARE(banc.score.bilans.size(), 1);
    const TBilanPartie& bilan = banc.score.bilans[0];
    QCOMPARE(bilan.niveau, 4);
    QCOMPARE(bilan.questions.size(), 3);
    QCOMPARE(bilan.questions[0].essais, 3);
    QCOMPARE(bilan.questions[0].erreurs,
             QList<TGenreErreur>({TGenreErreur::InversionCoordonnees, TGenreErreur::UneUnite}));
    QVERIFY(!bilan.questions[0].passee);
    QCOMPARE(bilan.questions[1].cibleX, -1.0);
    QCOMPARE(bilan.questions[1].cibleY, 0.5);
    // All seven clicks count as tries, including the one that caused the skip.
    QCOMPARE(bilan.questions[1].essais, 7);
    QCOMPARE(bilan.questions[1].erreurs, QList<TGenreErreur>(7, TGenreErreur::SigneAbscisse));
    QVERIFY(bilan.questions[1].passee);
    QCOMPARE(bilan.questions[2].cibleX, 4.0);
    // A question that was asked but never answered is still listed, with no tries, so the summary
    // shows where the pupil stopped.
    QCOMPARE(bilan.questions[2].essais, 0);
    QVERIFY(bilan.questions[2].erreurs.isEmpty());
}

// The score line and the detailed journal are recorded separately: here the line is written and
// only the journal fails. The failure is told inside the score box, not in a second message.
void TstExerciseRules::journalImpossibleDitUneFoisDansLeMessageFinal()
{
    Banc banc;
    banc.PasserLesQuestions(QStringLiteral("/1"), 80);
    banc.score.journalPossible = false;
    banc.affichage.journal.clear();

    QVERIFY(banc.exercice.Quitter());

    QCOMPARE(banc.score.lignes.size(), 1);
    QCOMPARE(banc.affichage.journal,
             QStringList({InfoScore(QStringLiteral("Bravo !"), 80) +
                          QStringLiteral("Le détail de cet exercice n'a pas pu être noté pour "
                                         "ton enseignant.\n")}));
}

void TstExerciseRules::messageFinalDitSiLeScoreNAPasEteEnregistre_data()
{
    QTest::addColumn<bool>("enregistre");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<QString>("suite");
    const QString sansScore = QStringLiteral(
        "Ton score n'a pas pu être enregistré dans ta fiche : préviens ton enseignant.\n");
    QTest::newRow("recorded") << true << true << QString();
    // When both fail, the pupil reads only that the score was not recorded.
    QTest::newRow("not recorded") << false << true << sansScore;
    // The journal adds to the score line: without the line, the line's sentence alone.
    QTest::newRow("neither") << false << false << sansScore;
}

// A failure is never shown as a success: the final message says the score was not recorded.
void TstExerciseRules::messageFinalDitSiLeScoreNAPasEteEnregistre()
{
    QFETCH(bool, enregistre);
    QFETCH(bool, journal);
    QFETCH(QString, suite);
    Banc banc;
    banc.PasserLesQuestions(QStringLiteral("/1"), 60);
    // Both failures are set after the questions and before Quitter, which does the recording.
    banc.score.enregistre = enregistre;
    banc.score.journalPossible = journal;
    banc.affichage.journal.clear();
    QVERIFY(banc.exercice.Quitter());
    QCOMPARE(banc.affichage.journal, QStringList{InfoScore(QStringLiteral("Echec !"), 60) + suite});
}

// The theme stays "REPERAGE" until a level is known. An argument without a slash is not an option
// and is ignored silently; one with a slash that cannot be read gives a message and leaves the
// level at -1.
void TstExerciseRules::options_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("lecture");
    QTest::addColumn<bool>("variante");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("erreur");
    const QString aucun = QStringLiteral("REPERAGE");
    QTest::newRow("sans argument") << "" << -1 << false << false << aucun << "";
    QTest::newRow("code élève") << "DUPONT" << -1 << false << false << aucun << "";
    QTest::newRow("chiffre sans barre") << "3" << -1 << false << false << aucun << "";
    QTest::newRow("marquage") << "/3" << 3 << false << false << "CARTI3"
                              << "";
    QTest::newRow("lecture") << "/-3" << 3 << true << true << "CARTI3Lu"
                             << "";
    // A plus sign and leading zeros are accepted, but the theme is built from the number and not
    // from the typed text, so "/-02" gives "CARTI2Lu".
    QTest::newRow("signe plus") << "/+2" << 2 << false << false << "CARTI2"
                                << "";
    QTest::newRow("zéros devant") << "/-02" << 2 << true << true << "CARTI2Lu"
                                  << "";
    // Reading the option does not check the range 1 to 4: 0 and 5 are accepted as levels, and only
    // the draw of the target treats them differently.
    QTest::newRow("niveau zéro") << "/0" << 0 << false << false << "CARTI0"
                                 << "";
    QTest::newRow("niveau cinq") << "/5" << 5 << false << false << "CARTI5"
                                 << "";
    QTest::newRow("plus grand sur 16 bits") << "/-32767" << 32767 << true << true << "CARTI32767Lu"
                                            << "";
    QTest::newRow("lettres") << "/abc" << -1 << false << false << aucun << "abc";
    QTest::newRow("barre seule") << "/" << -1 << false << false << aucun << "";
    QTest::newRow("signe seul") << "/-" << -1 << false << false << aucun << "-";
    QTest::newRow("décimal") << "/2,5" << -1 << false << false << aucun << "2,5";
    QTest::newRow("espace") << "/ 2" << -1 << false << false << aucun << " 2";
    QTest::newRow("suffixe") << "/2x" << -1 << false << false << aucun << "2x";
    QTest::newRow("dépasse 16 bits") << "/32768" << -1 << false << false << aucun << "32768";
    // 65539 is 65536 + 3, so keeping only its low 16 bits would start level 3 without a word. The
    // value must be checked before it is narrowed.
    QTest::newRow("reviendrait à 3 sur 16 bits")
        << "/65539" << -1 << false << false << aucun << "65539";
    // Refused although it fits 16 bits, because its level would be 32768 once the sign is removed,
    // one more than the largest allowed.
    QTest::newRow("plus petit sur 16 bits")
        << "/-32768" << -1 << false << false << aucun << "-32768";
    QTest::newRow("très long") << "/99999999999" << -1 << false << false << aucun << "99999999999";
}

void TstExerciseRules::options()
{
    QFETCH(QString, argument);
    QFETCH(int, niveau);
    QFETCH(bool, lecture);
    QFETCH(bool, variante);
    QFETCH(QString, theme);
    QFETCH(QString, erreur);
    Banc banc;
    banc.exercice.Preparer();
    QCOMPARE(banc.exercice.LireOptions(argument), variante);
    QCOMPARE(banc.exercice.Niveau(), niveau);
    QCOMPARE(banc.exercice.ModeLecture(), lecture);
    QCOMPARE(banc.score.theme, theme);
    // Worked out from the row itself: a slash followed by a level still at -1 means that the
    // option was refused and that one message is due.
    const bool rejete = argument.startsWith(QLatin1Char('/')) && niveau == -1;
    const QStringList attendu =
        rejete ? QStringList{QStringLiteral("boite Cartilo: '%1' n'est pas une valeur entière "
                                            "correcte")
                                 .arg(erreur)}
               : QStringList{};
    QCOMPARE(banc.affichage.journal, attendu);
}

// The position counts from 0, so the level is position + 1, and -1 for no selection gives level 0.
// A readable option overrides both the position and the mode; an unreadable one leaves the choices
// in force.
void TstExerciseRules::commencer_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("lectureChoisie");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("lecture");
    QTest::addColumn<QString>("theme");
    QTest::newRow("choix par défaut") << "" << 3 << false << 4 << false << "CARTI4";
    QTest::newRow("choix lecture") << "" << 1 << true << 2 << true << "CARTI2Lu";
    QTest::newRow("aucune entrée") << "" << -1 << false << 0 << false << "CARTI0";
    QTest::newRow("choix après une option illisible")
        << "/abc" << 0 << true << 1 << true << "CARTI1Lu";
    QTest::newRow("option lecture, choix ignorés")
        << "/-3" << 0 << false << 3 << true << "CARTI3Lu";
    QTest::newRow("option marquage, choix ignorés") << "/3" << 1 << true << 3 << false << "CARTI3";
}

void TstExerciseRules::commencer()
{
    QFETCH(QString, argument);
    QFETCH(int, position);
    QFETCH(bool, lectureChoisie);
    QFETCH(int, niveau);
    QFETCH(bool, lecture);
    QFETCH(QString, theme);
    Banc banc;
    banc.exercice.Preparer();
    banc.exercice.LireOptions(argument);
    banc.exercice.Commencer(position, lectureChoisie);
    QCOMPARE(banc.exercice.Niveau(), niveau);
    QCOMPARE(banc.exercice.ModeLecture(), lecture);
    QCOMPARE(banc.exercice.Identifiant(), theme);
    QCOMPARE(banc.score.theme, theme);
    // In reading mode the mark is already visible when the run starts, before any question is
    // asked, since the number is still -1.
    QCOMPARE(banc.exercice.MarqueVisible(), lecture);
    QCOMPARE(banc.exercice.NumQuestion(), -1);
}

// A main without any graphical interface: it provides a core application only, so the tests also
// run on a machine with no display.
QTEST_GUILESS_MAIN(TstExerciseRules)
#include "tst_exercise_rules.moc"
