// SPDX-License-Identifier: GPL-3.0-or-later
// Coaching after a wrong try, in the rules with fakes around them: the sentence for each kind of
// error in both modes, the right point during a coached skip, and penalties, score and recorded
// lines that do not depend on the setting.
#include "FauxCollaborateurs.h"

#include <QLocale>
#include <QtTest>
#include <cmath>
#include <exercise/rules/Conseils.h>
#include <exercise/rules/Exercice.h>

namespace {

// The random number that makes level 4 draw the value v (a half from -6 to 6.5).
double TiragePourNiveau4(double v)
{
    // The range holds 26 halves, and v sits in slot (v + 6) * 2. The added 0.5 aims at the middle
    // of the slot, where a rounding error cannot tip the draw into a neighbour. For 2.5 that is
    // slot 17, so 17.5 / 26, about 0.673.
    return ((v + 6) * 2 + 0.5) / 26;
}

// The pixel of the fake map that PixelVersPoint turns into (about) the world point (x, y).
QPoint PixelDe(double x, double y)
{
    // Rounding to a whole pixel shifts the point by at most half a pixel, 1/60 of a unit, which is
    // far below the half-unit steps between targets.
    return {qRound((x + FausseCarte::Bord) * FausseCarte::Pixels),
            qRound((FausseCarte::Bord - y) * FausseCarte::Pixels)};
}

// The rules wired to the fakes. The exercise is declared last because it is built from the members
// above it, and its generator reads tirages through this. A Banc must therefore stay where it was
// built: a copied generator would still read the first object's queue.
struct Banc
{
    FauxScore score;
    FausseCarte carte;
    FauxAffichage affichage;
    QList<double> tirages;
    TExercice exercice{score, carte, affichage,
                       [this] { return tirages.isEmpty() ? 0.0 : tirages.takeFirst(); }};

    // Level 4 with the target (cibleX, cibleY), coaching as asked; forgets what it showed.
    void Demarrer(bool lecture, bool coaching, double cibleX, double cibleY)
    {
        exercice.DefinirCoaching(coaching);
        exercice.Preparer();
        // The abscissa is drawn first, so its number is queued first. The assignment also drops
        // leftovers from an earlier start; once both numbers are taken, the generator gives 0.0.
        tirages = {TiragePourNiveau4(cibleX), TiragePourNiveau4(cibleY)};
        exercice.Commencer(3, lecture);
        exercice.QuestionSuivante();
        // Drops what starting the question displayed, so that the expected journals begin with the
        // first try.
        affichage.journal.clear();
    }

    // A click near the world point (x, y), with the target's pixel far from it.
    bool Cliquer(double x, double y)
    {
        const QPoint pixel = PixelDe(x, y);
        // The target's pixel goes 100 pixels to the right of the click, so the try is refused
        // whatever its coordinates, even when they round to the target itself.
        carte.pixelX = qint16(pixel.x() + 100);
        carte.pixelY = qint16(pixel.y());
        return exercice.VerifierClic(qint16(pixel.x()), qint16(pixel.y()));
    }
};

const QString CliqueAu = QStringLiteral("Tu as cliqué au point ( %1 ; %2 ).");

} // namespace

// Qt Test runs each slot once per row of its _data slot, and a failed check ends only the current
// row. Each row builds its own Banc, so no score or journal carries over.
class TestConseils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row. The expected texts write 2,5 with a comma, which must not depend on
    // the locale of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void apresUnClic_data();
    void apresUnClic();
    void apresUnCouple_data();
    void apresUnCouple();
    void sansCoachingLesMessagesRestent();
    void sautMontreLeBonPoint_data();
    void sautMontreLeBonPoint();
    void memesPointsAvecOuSans_data();
    void memesPointsAvecOuSans();
};

void TestConseils::apresUnClic_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("conseil");
    // The target is ( 2,5 ; -3 ).
    QTest::newRow("inversion") << -3.0 << 2.5
                               << CliqueAu.arg("-3", "2,5") +
                                      "\nAttention : tu as inversé l'abscisse et l'ordonnée.";
    QTest::newRow("signe de x") << -2.5 << -3.0
                                << CliqueAu.arg("-2,5", "-3") + "\nVérifie le signe de l'abscisse.";
    QTest::newRow("signe de y") << 2.5 << 3.0
                                << CliqueAu.arg("2,5", "3") + "\nVérifie le signe de l'ordonnée.";
    QTest::newRow("deux signes") << -2.5 << 3.0
                                 << CliqueAu.arg("-2,5", "3") +
                                        "\nVérifie les signes de l'abscisse et de l'ordonnée.";
    QTest::newRow("demi-unite") << 3.0 << -3.0
                                << CliqueAu.arg("3", "-3") + "\nRegarde bien les demi-unités.";
    QTest::newRow("une unite") << 2.5 << -2.0
                               << CliqueAu.arg("2,5", "-2") +
                                      "\nTu es à une unité près : compte bien les graduations.";
    // Both coordinates are one unit further from 0 than the target's: 2.5 becomes 3.5 and -3
    // becomes -4. With only one of them off by a unit, the row above applies.
    QTest::newRow("compte depuis 1")
        << 3.5 << -4.0
        << CliqueAu.arg("3,5", "-4") + "\nCompte les graduations à partir de 0, pas de 1.";
    // The ordinate is 4 units off and is not the opposite of -3, so no closer diagnosis fits and
    // only the correct abscissa is left to mention.
    QTest::newRow("une coordonnee")
        << 2.5 << 1.0
        << CliqueAu.arg("2,5", "1") + "\nUne des deux coordonnées est juste : vérifie l'autre.";
    // No kind of error fits, so the message stops after the clicked point.
    QTest::newRow("autre") << 5.0 << 5.0 << CliqueAu.arg("5", "5");
    // Rounding -0.1 to the nearest half can yield a negative zero, which would print as -0; the
    // message must show a plain 0.
    QTest::newRow("a l'origine, sans -0") << -0.1 << 0.1 << CliqueAu.arg("0", "0");
    // This click rounds to ( 2,5 ; -3 ), the target itself. The expected advice names no
    // coordinates, since they would be the right ones in a message that refuses the try.
    QTest::newRow("tout pres mais pas dessus")
        << 2.6 << -3.15
        << "Tu as cliqué à côté du point : vise juste sur le croisement des lignes.";
}

void TestConseils::apresUnClic()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, conseil);
    Banc banc;
    banc.Demarrer(false, true, 2.5, -3.0);
    QVERIFY(!banc.Cliquer(x, y));
    // In marking mode a wrong try repaints the marks, then shows a notice instead of a box.
    // Comparing the whole journal also rules out further display calls.
    QCOMPARE(banc.affichage.journal,
             QStringList({"marques", QStringLiteral("avis: Trop loin\n") + conseil}));
}

void TestConseils::apresUnCouple_data()
{
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("conseil");
    const QString couple = QStringLiteral("Ce ne sont pas les bonnes coordonnées !");
    // Taken from the rules themselves, so the rows that use it check that this advice is appended,
    // not how it is worded.
    const QString ecriture = ConseilEcriture();
    // The target is ( 2,5 ; -6 ).
    QTest::newRow("inversion") << "( -6 ; 2,5 )" << couple
                               << "Attention : tu as inversé l'abscisse et l'ordonnée.";
    QTest::newRow("signe de x") << "( -2,5 ; -6 )" << couple << "Vérifie le signe de l'abscisse.";
    // Written without spaces, so this row also checks that the pair is still read as one.
    QTest::newRow("signe de y") << "(2,5;6)" << couple << "Vérifie le signe de l'ordonnée.";
    QTest::newRow("deux signes") << "( -2,5 ; 6 )" << couple
                                 << "Vérifie les signes de l'abscisse et de l'ordonnée.";
    QTest::newRow("demi-unite") << "( 2 ; -6 )" << couple << "Regarde bien les demi-unités.";
    QTest::newRow("une unite") << "( 2,5 ; -5 )" << couple
                               << "Tu es à une unité près : compte bien les graduations.";
    // -7 is below the lowest target value, -6, yet the pair is still diagnosed like the others
    // rather than refused as badly written.
    QTest::newRow("compte depuis 1")
        << "( 3,5 ; -7 )" << couple << "Compte les graduations à partir de 0, pas de 1.";
    QTest::newRow("une coordonnee")
        << "( 2,5 ; -2 )" << couple << "Une des deux coordonnées est juste : vérifie l'autre.";
    // Unlike a click, a typed pair that fits no kind of error still gets advice: how to read the
    // two axes.
    QTest::newRow("autre") << "( 1 ; 1 )" << couple
                           << "Lis d'abord l'abscisse sur l'axe horizontal, puis l'ordonnée sur "
                              "l'axe vertical.";
    // The numbers are right here, but the writing is judged first: the answer is refused for its
    // missing parentheses.
    QTest::newRow("sans parentheses")
        << "2,5 ; -6"
        << "Il faut répondre par un couple de coordonnées" << ecriture;
    QTest::newRow("sans point-virgule")
        << "( 2,5 -6 )"
        << "Un couple comporte 2 nombres séparés par un ; !" << ecriture;
    QTest::newRow("pas des nombres") << "( a ; 3 )"
                                     << "Un couple comporte 2 nombres !" << ecriture;
}

void TestConseils::apresUnCouple()
{
    QFETCH(QString, reponse);
    QFETCH(QString, message);
    QFETCH(QString, conseil);
    Banc banc;
    banc.Demarrer(true, true, 2.5, -6.0);
    QVERIFY(!banc.exercice.VerifierReponse(reponse));
    // Reading mode gives one box and no repaint, with the advice on the line after the usual
    // message.
    QCOMPARE(banc.affichage.journal,
             QStringList{QStringLiteral("boite Erreur...: %1\n%2").arg(message, conseil)});
}

void TestConseils::sansCoachingLesMessagesRestent()
{
    Banc banc;
    banc.Demarrer(false, false, 2.5, -3.0);
    banc.Cliquer(-3.0, 2.5);
    banc.Demarrer(true, false, 2.5, -6.0);
    banc.exercice.VerifierReponse(QStringLiteral("( -6 ; 2,5 )"));
    // A missing closing parenthesis gets the same message as having no parentheses at all.
    banc.exercice.VerifierReponse(QStringLiteral("( -6 ; 2,5"));
    QCOMPARE(banc.affichage.journal,
             QStringList({"boite Erreur...: Ce ne sont pas les bonnes coordonnées !",
                          "boite Erreur...: Il faut répondre par un couple de coordonnées"}));
}

void TestConseils::sautMontreLeBonPoint_data()
{
    QTest::addColumn<bool>("lecture");
    QTest::addColumn<bool>("coaching");
    QTest::addColumn<QString>("saut");
    const QString texte = QStringLiteral("Trop d'essais !\nPassons à la suite ...");
    QTest::newRow("marquer") << false << true
                             << texte + "\nLe bon point était ( 2,5 ; -6 ) : regarde-le sur la "
                                        "carte.";
    QTest::newRow("lire") << true << true
                          << texte + "\nLes bonnes coordonnées étaient ( 2,5 ; -6 ).";
    QTest::newRow("marquer sans coaching") << false << false << texte;
    QTest::newRow("lire sans coaching") << true << false << texte;
}

void TestConseils::sautMontreLeBonPoint()
{
    QFETCH(bool, lecture);
    QFETCH(bool, coaching);
    QFETCH(QString, saut);
    Banc banc;
    banc.Demarrer(lecture, coaching, 2.5, -6.0);
    // Each repaint tells whether the right point is drawn; each box, whether it is shown.
    QStringList vues;
    // Set after Demarrer, so vues holds one entry for each "marques" left in the journal.
    banc.affichage.surDessin = [&] {
        vues << (banc.exercice.SolutionVisible() ? "solution" : "sans");
    };
    bool suite = false;
    // True means that the exercise moves on, not that the answer was right. Neither try can match
    // the target, so the loop ends at the skip without fixing here how many tries that takes.
    while (!suite)
        suite = lecture ? banc.exercice.VerifierReponse(QStringLiteral("( 1 ; 1 )"))
                        : banc.Cliquer(-5.0, 5.0);
    const QStringList& journal = banc.affichage.journal;
    // With coaching a last repaint follows the box and takes the right point off the map; without
    // it the box is the final call.
    QCOMPARE(journal.last(), coaching ? QStringLiteral("marques") : "boite Tentatives: " + saut);
    const qsizetype boite = journal.indexOf("boite Tentatives: " + saut);
    // Rejects both -1, when the box is absent, and 0, so that the entry before the box can be read
    // below.
    QVERIFY(boite > 0);
    if (coaching) {
        QCOMPARE(journal.at(boite - 1), QStringLiteral("marques"));
        // Read from the end: the repaint after the box no longer shows the point, and the one just
        // before it does. Taking both out leaves the repaints of the earlier tries for the check
        // that follows.
        QCOMPARE(vues.takeLast(), QStringLiteral("sans"));
        QCOMPARE(vues.takeLast(), QStringLiteral("solution"));
    }
    // With coaching this covers the repaints before the skip; without it, all of them. The right
    // point must not appear while the pupil can still try.
    QVERIFY(!vues.contains(QStringLiteral("solution")));
    QVERIFY(!banc.exercice.SolutionVisible());
}

void TestConseils::memesPointsAvecOuSans_data()
{
    QTest::addColumn<bool>("lecture");
    QTest::newRow("marquer") << false;
    QTest::newRow("lire") << true;
}

// The same answers with coaching on and off: the same points after each try, the same score and
// the same recorded line and journal; each coached message starts with the message without
// coaching.
void TestConseils::memesPointsAvecOuSans()
{
    QFETCH(bool, lecture);
    // In order: swapped, closing parenthesis missing, half a unit off, and right. The loop below
    // uses the first three.
    const QStringList reponses{"( -6 ; 2,5 )", "(2,5;-6", "( 2 ; -6 )", "( 2,5 ; -6 )"};
    struct TRun
    {
        QList<int> points;
        QStringList journal;
        int note = 0;
        QList<FauxScore::Ligne> lignes;
        bool reussi = false;
        TBilanPartie bilan;
    };
    // Plays one whole game on a fresh Banc and copies out what the checks need, since the Banc is
    // gone when the lambda returns.
    const auto jouer = [&](bool coaching) -> TRun {
        Banc banc;
        banc.Demarrer(lecture, coaching, 2.5, -6.0);
        TRun run;
        for (int essai = 0; essai < 3; ++essai) {
            if (lecture)
                banc.exercice.VerifierReponse(reponses.at(essai));
            else
                banc.Cliquer(essai == 1 ? 2.0 : -6.0, 2.5);
            run.points << banc.exercice.PointsQuestion();
        }
        if (lecture) {
            run.reussi = banc.exercice.VerifierReponse(reponses.last());
        } else {
            // The target's pixel is moved under the click, which is enough for success: pixel ( 40
            // ; 40 ) converts to about ( -5.2 ; 5.2 ), nowhere near ( 2,5 ; -6 ), so the pixels
            // decide.
            banc.carte.pixelX = 40;
            banc.carte.pixelY = 40;
            run.reussi = banc.exercice.VerifierClic(40, 40);
        }
        // Left during the second question: the score line is recorded.
        banc.exercice.QuestionSuivante();
        // Answers the question that Quitter asks; with an empty queue the fake would say Non.
        banc.affichage.reponses = {TBoutonPresse::Oui};
        banc.exercice.Quitter();
        run.journal = banc.affichage.journal;
        run.note = banc.score.note;
        run.lignes = banc.score.lignes;
        run.bilan = banc.exercice.Bilan();
        return run;
    };
    const TRun sans = jouer(false);
    const TRun avec = jouer(true);
    QVERIFY(sans.reussi && avec.reussi);
    QCOMPARE(avec.points, sans.points);
    QCOMPARE(avec.note, sans.note);
    // Fixed totals, so that two runs wrong in the same way cannot pass by merely agreeing.
    QCOMPARE(avec.note, lecture ? 11 : 8);
    QCOMPARE(avec.lignes.size(), 1);
    QCOMPARE(avec.lignes.first().note, sans.lignes.first().note);
    QCOMPARE(avec.lignes.first().theme, sans.lignes.first().theme);
    // What the run's journal records: tries, skips and kinds of error.
    QCOMPARE(avec.bilan.questions.size(), sans.bilan.questions.size());
    for (qsizetype i = 0; i < sans.bilan.questions.size(); ++i) {
        QCOMPARE(avec.bilan.questions.at(i).essais, sans.bilan.questions.at(i).essais);
        QCOMPARE(avec.bilan.questions.at(i).passee, sans.bilan.questions.at(i).passee);
        QCOMPARE(avec.bilan.questions.at(i).erreurs, sans.bilan.questions.at(i).erreurs);
    }
    // Three wrong tries and the right one; in reading mode the badly written answer counts as a
    // try too.
    QCOMPARE(avec.bilan.questions.first().essais, 4);
    // Equal sizes keep the loop below within both lists. They hold because the fourth try
    // succeeds: a coached skip would add repaints.
    QCOMPARE(avec.journal.size(), sans.journal.size());
    for (qsizetype i = 0; i < sans.journal.size(); ++i)
        QVERIFY2(avec.journal.at(i).startsWith(sans.journal.at(i)), qPrintable(avec.journal.at(i)));
    // Equal journals would satisfy the prefix check as well, so this proves that coaching really
    // added text.
    QVERIFY(avec.journal != sans.journal);
}

// Runs without a GUI application, which is enough as the display is a fake that only fills a
// journal.
QTEST_GUILESS_MAIN(TestConseils)
#include "tst_exercise_conseils.moc"
