#pragma once

#include "bigroster.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <map>
#include <string>
#include <vector>

// Helpers shared by the roster and setup-screen benchmarks.

// The roster sizes every big-roster benchmark runs at.
inline constexpr int rosterSizes[] = {1'000, 100'000, 1'000'000};

// The roster of the given size, generated once per process in a temporary folder.
const BigRoster& CachedRoster(int records);

// The baseline: reads the roster's name lines and sorts them with `sort -f` (C locale), as a shell
// pipeline. Returns false when the pipeline fails.
bool RunSortBaseline(const QString& rosterPath);

// Registers the baseline at every roster size, as "SortBaseline/<n>".
void RegisterSortBaseline();

// One ratio to print after the run: the per-iteration real time of `numerator` over `denominator`,
// held against `limit` (0: shown without a target).
struct RatioCheck {
    std::string what;
    std::string numerator;
    std::string denominator;
    double limit;
};

// The n log n bound on the time ratio when a roster grows from `small` to `large` records.
double NLogNBound(int small, int large);

// Runs the registered benchmarks and then prints each ratio (with "met" or "MISSED"), using the median
// of the repetitions when there are several. Returns the process's exit code.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioCheck>& checks);
