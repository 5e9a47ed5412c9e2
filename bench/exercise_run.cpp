// SPDX-License-Identifier: GPL-3.0-or-later
// One whole run of the rules, in each mode, with collaborators that show nothing.
#include <QLocale>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <exercise/rules/Exercice.h>
#include <random>

namespace {

// Keeps the mark and theme in memory only, so a run's timing holds no file access.
// EnregistrerScore hands back a default result.
class ScoreMuet : public TDetenteurScore
{
public:
    int Note() const override { return m_note; }
    // Marks are held to 0..100: 120 is stored as 100, -5 as 0.
    void SetNote(int note) override { m_note = std::clamp(note, 0, 100); }
    void SetTheme(const QString& theme) override { m_theme = theme; }
    TIssueEnregistrement EnregistrerScore(const TBilanPartie& partie) override
    {
        benchmark::DoNotOptimize(m_note);
        benchmark::DoNotOptimize(partie.questions.size());
        return {};
    }

private:
    int m_note = 0;
    QString m_theme;
};

// The exercise's map: 393 pixels square, 30 pixels per unit, centred on the origin.
class CarteExercice : public TConversionCarte
{
public:
    void PointVersPixel(double x, double y, qint16& px, qint16& py) const override
    {
        // The origin gives 6.55 * 30 = 196.5, a tie that nearbyint rounds to the even 196 in the
        // default rounding mode; py then loses one more pixel and is 195. Pixel rows grow
        // downwards, hence Bord - y.
        px = qint16(std::nearbyint((x + Bord) * Pixels));
        py = qint16(std::nearbyint((Bord - y) * Pixels) - 1);
    }
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const override
    {
        // Not an exact inverse: the rounding and the extra pixel are not undone, so row 195 gives
        // y = 0.05 where the point was at 0.
        x = px / Pixels - Bord;
        y = Bord - py / Pixels;
    }

private:
    static constexpr double Pixels = 30.0;
    static constexpr double Bord = 6.55;
};

class AffichageMuet : public TAffichageExercice
{
public:
    TBoutonPresse AfficherBoite(const QString& texte, const QString&, TBoutons) override
    {
        benchmark::DoNotOptimize(texte.size());
        // Answering Oui at once lets a run pass any question box without waiting.
        return TBoutonPresse::Oui;
    }
    void AfficherAvis(const QString& texte) override { benchmark::DoNotOptimize(texte.size()); }
    void DessinerMarques() override {}
    void AfficherCoordonnees(const QString& texte) override
    {
        benchmark::DoNotOptimize(texte.size());
    }
    void ActiverReponse() override {}
    void ViderReponse() override {}
    void Fermer() override {}
};

struct Run
{
    ScoreMuet score;
    CarteExercice carte;
    AffichageMuet affichage;
    // The fixed seed gives each process the same draws; iterations sharing one Run continue the
    // sequence rather than restart it.
    std::mt19937 moteur{12345};
    std::uniform_real_distribution<double> loi{0.0, 1.0};
    // Declared last, since its initializer uses the members above. Some standard libraries can
    // round a draw up to 1.0; the min keeps it strictly below.
    TExercice exercice{score, carte, affichage,
                       [this] { return std::min(loi(moteur), std::nextafter(1.0, 0.0)); }};

    void Commencer(const QString& option)
    {
        exercice.Preparer();
        exercice.LireOptions(option);
        exercice.Commencer(-1, false);
        // Opens the first question, so the callers' loops ask for the next one only after a right
        // answer.
        exercice.QuestionSuivante();
    }
};

// Each question: a far miss, a near miss, then a click on the target.
void BM_RunMarquage(benchmark::State& state)
{
    // The default locale is process-wide, so it is set before anything in the run can use it.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Run run;
    for (auto _ : state) {
        run.Commencer(QStringLiteral("/4"));
        while (run.exercice.NumQuestion() < run.exercice.NbQuestions()) {
            qint16 px = 0;
            qint16 py = 0;
            run.carte.PointVersPixel(run.exercice.CibleX(), run.exercice.CibleY(), px, py);
            // At 30 pixels per unit, 100 pixels is about 3.3 units off and 10 pixels a third of a
            // unit.
            run.exercice.VerifierClic(qint16(px + 100), py);
            run.exercice.VerifierClic(qint16(px + 10), py);
            // The loop ends only through NumQuestion, so a refused exact click would repeat the
            // same question.
            if (run.exercice.VerifierClic(px, py))
                run.exercice.QuestionSuivante();
        }
        benchmark::DoNotOptimize(run.exercice.Quitter());
    }
}
BENCHMARK(BM_RunMarquage);

// Each question: a form error, a wrong pair, then the right pair as the pupil would type it.
void BM_RunLecture(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Run run;
    for (auto _ : state) {
        run.Commencer(QStringLiteral("/-4"));
        while (run.exercice.NumQuestion() < run.exercice.NbQuestions()) {
            run.exercice.VerifierReponse(QStringLiteral("2,5 ; 3"));
            // 9 lies beyond the map's edge at 6.55.
            run.exercice.VerifierReponse(QStringLiteral("( 9 ; 9 )"));
            // The exercise supplies its own right answer, so the text follows its format.
            if (run.exercice.VerifierReponse(run.exercice.TexteCoordonnees()))
                run.exercice.QuestionSuivante();
        }
        benchmark::DoNotOptimize(run.exercice.Quitter());
    }
}
BENCHMARK(BM_RunLecture);

} // namespace

BENCHMARK_MAIN();
