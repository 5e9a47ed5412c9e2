// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the ratio benchmarks share: the fastest repetition of each benchmark, kept by name while
// the console shows the table, so that the last lines can print ratios measured in one run.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

inline double Minimum(const std::vector<double>& valeurs)
{
    return valeurs.empty() ? 0.0 : *std::min_element(valeurs.begin(), valeurs.end());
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
