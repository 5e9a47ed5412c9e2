// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <plane/model/PlanModele.h>

namespace {

// The exercise's map: -6.55..6.55 at 30 pixels a unit on 393 x 393 pixels.
TPlanModele Carte()
{
    TPlanModele modele;
    modele.FixerTaille(393, 393);
    modele.FixerOrthoCentre(30);
    return modele;
}

// Converts the points (x, -x) for x = debut, suivant(debut), ... until x leaves [debut, fin).
template <typename Suivant>
void Convertir(benchmark::State& state, double debut, double fin, Suivant suivant)
{
    const TPlanModele modele = Carte();
    double x = debut;
    for (auto _ : state) {
        qint16 px = 0;
        qint16 py = 0;
        modele.PointVersPixel(x, -x, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        x = x < fin ? suivant(x) : debut;
    }
}

// Points of the picture, as the exercise converts them.
void PointVersPixel(benchmark::State& state)
{
    Convertir(state, -6.5, 6.5, [](double x) { return x + 0.001; });
}
BENCHMARK(PointVersPixel);

// Points far outside the picture take the clamping branches.
void PointVersPixelBorne(benchmark::State& state)
{
    Convertir(state, 1e4, 1e300, [](double x) { return x * 3; });
}
BENCHMARK(PointVersPixelBorne);

} // namespace

BENCHMARK_MAIN();
