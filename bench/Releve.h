// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the ratio benchmarks share: the fastest repetition of each benchmark, kept by name while
// the console shows the table, so that the last lines can print ratios measured in one run.

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

inline double Minimum(const std::vector<double>& valeurs)
{
    return valeurs.empty() ? 0.0 : *std::min_element(valeurs.begin(), valeurs.end());
}

// The fastest of several repetitions is the least disturbed by other work on the machine.
constexpr int RepetitionsReleve = 12;

// Repeats a registered benchmark and reports only its fastest repetition.
inline void AuPlusRapide(benchmark::internal::Benchmark* mesure, benchmark::TimeUnit unite)
{
    mesure->Unit(unite)
        ->Repetitions(RepetitionsReleve)
        ->ComputeStatistics("min", Minimum)
        ->ReportAggregatesOnly(true);
}

// Registers each benchmark under its name, repeated and reported by its fastest repetition.
inline void EnregistrerAuPlusRapide(
    const std::vector<std::pair<std::string, void (*)(benchmark::State&)>>& mesures,
    benchmark::TimeUnit unite)
{
    for (const auto& [nom, fonction] : mesures)
        AuPlusRapide(benchmark::RegisterBenchmark(nom.c_str(), fonction), unite);
}

// Keeps the fastest repetition of each benchmark by name while the console shows the table.
class TReleve : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min")
                continue;
            FTemps[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Temps(const std::string& nom) const
    {
        const auto trouve = FTemps.find(nom);
        return trouve == FTemps.end() ? 0.0 : trouve->second;
    }

private:
    std::map<std::string, double> FTemps;
};

// Runs the benchmarks that enregistrer registers into releve. Their repetitions run in a
// shuffled order, so each measure and its yardstick see the same moments of the machine.
inline void MesurerEnAlternance(int argc, char** argv, void (*enregistrer)(), TReleve& releve)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string melange = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, melange.data());
    int nombre = int(arguments.size());
    benchmark::Initialize(&nombre, arguments.data());
    enregistrer();
    benchmark::RunSpecifiedBenchmarks(&releve);
    benchmark::Shutdown();
}

// Prints "ratio <libelle>: R.RR" with no end of line, and returns the stream for what follows.
inline std::ostream& AfficherRatio(const std::string& libelle, double temps, double reference)
{
    return std::cout << "ratio " << libelle << ": " << std::fixed << std::setprecision(2)
                     << (reference > 0 ? temps / reference : 0.0);
}

// The file benchmarks' yardstick: every byte of the file read in blocks of Taille bytes, with
// nothing done to them.
template <size_t Taille> void LectureParBlocs(benchmark::State& state, const std::string& chemin)
{
    std::array<char, Taille> tampon{};
    for (auto _ : state) {
        const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t lus = 0;
        size_t total = 0;
        while ((lus = ::read(fd, tampon.data(), tampon.size())) > 0)
            total += size_t(lus);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}
