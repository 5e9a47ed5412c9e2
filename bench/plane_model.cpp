// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanModele.h"

#include <benchmark/benchmark.h>

namespace {

// The exercise's map: -6.55..6.55 at 30 pixels a unit on 393 x 393 pixels.
TPlanModele Carte()
{
    TPlanModele modele;
    modele.FixerTaille(393, 393);
    modele.FixerOrthoCentre(30);
    return modele;
}

void PointVersPixel(benchmark::State& state)
{
    const TPlanModele modele = Carte();
    double x = -6.5;
    for (auto _ : state) {
        qint16 px = 0;
        qint16 py = 0;
        modele.PointVersPixel(x, -x, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        x = x < 6.5 ? x + 0.001 : -6.5;
    }
}
BENCHMARK(PointVersPixel);

// Points far outside the picture take the clamping branches.
void PointVersPixelBorne(benchmark::State& state)
{
    const TPlanModele modele = Carte();
    double x = 1e4;
    for (auto _ : state) {
        qint16 px = 0;
        qint16 py = 0;
        modele.PointVersPixel(x, -x, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        x = x < 1e300 ? x * 3 : 1e4;
    }
}
BENCHMARK(PointVersPixelBorne);

} // namespace

BENCHMARK_MAIN();
