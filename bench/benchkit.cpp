/*
 * Generates the benchmark rosters, times a shell sort as a yardstick and prints how benchmark
 * times compare. Each roster size is written on first request and reused for the rest of the
 * process. A reporter prints results as they arrive and also stores seconds per iteration under
 * each benchmark's name; after the run the ratios are looked up by those names, so a check's
 * strings have to match them exactly. Benchmarks must be registered before RunBenchmarksWithRatios
 * is called.
 */
#include "benchkit.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const BigRoster& CachedRoster(int records) {
    static QTemporaryDir root;
    // Adding to a std::map leaves its other elements in place, so references handed out earlier
    // stay valid.
    static std::map<int, BigRoster> rosters;
    auto found = rosters.find(records);
    if (found == rosters.end()) {
        BigRoster roster = WriteBigRoster(root.filePath(QString::number(records)), records);
        if (roster.path.isEmpty()) {
            std::fprintf(stderr, "cannot write a roster of %d records under %s\n", records,
                         qPrintable(root.path()));
            // Unlike abort, exit destroys static objects, so the temporary folder is still
            // removed.
            std::exit(1);
        }
        found = rosters.emplace(records, roster).first;
    }
    return found->second;
}

bool RunSortBaseline(const QString& rosterPath) {
    // The path comes from QTemporaryDir: no quote can occur in it.
    const std::string script =
        "sed -n '1~10p' '" + rosterPath.toStdString() + "' | LC_ALL=C sort -f >/dev/null";
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    // The exit status means something only after a normal exit, so a shell killed by a signal
    // counts as a failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

void SortBaseline(benchmark::State& state) {
    // Fetched before the timed loop, so writing the roster is not measured.
    const BigRoster& roster = CachedRoster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!RunSortBaseline(roster.path)) {
            state.SkipWithError("sed | sort -f failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Whether a run failed or was skipped: Google Benchmark 1.8 put a skip state in place of error_occurred.
template <typename RunType> bool DidNotRun(const RunType& run) {
    // The condition depends on the template parameter, so the branch naming a member this library
    // version lacks is never compiled.
    if constexpr (requires { run.error_occurred; })
        return run.error_occurred || run.iterations <= 0;
    else
        return run.skipped != decltype(run.skipped){} || run.iterations <= 0; // NotSkipped is 0
}

// Prints as the console reporter does and keeps every run's time per iteration, by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (DidNotRun(run))
                continue;
            // Keyed by name and arguments alone ("ReadListedNames/1000"), without "/real_time".
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // The adjusted time is per iteration in the run's own unit, and the multiplier is
            // units per second: 250 ms / 1000 gives 0.25 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                times[name].push_back(seconds);
            else if (run.aggregate_name == "median")
                medians[name] = seconds; // all there is with --benchmark_report_aggregates_only
        }
    }

    // The median seconds per iteration, or a negative value when the benchmark did not run.
    double median(const std::string& name) const {
        // Single runs take precedence over the library's median. For an even count the middle two
        // are averaged: 1, 2, 4, 9 gives 3.
        auto found = times.find(name);
        if (found == times.end() || found->second.empty()) {
            auto aggregate = medians.find(name);
            return aggregate == medians.end() ? -1 : aggregate->second;
        }
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> medians;
};

} // namespace

void RegisterSortBaseline() {
    auto* bench = benchmark::RegisterBenchmark("SortBaseline", SortBaseline);
    for (int n : rosterSizes)
        bench->Arg(n);
    // The sorting happens in child processes, so this process's CPU time would miss it; wall time
    // counts it.
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The logarithm's base cancels out: 1,000 to 100,000 records gives 100 * 5/3, about 166.7. `small`
// must be above 1, as log(1) is 0.
double NLogNBound(int small, int large) {
    return (large * std::log(static_cast<double>(large))) / (small * std::log(static_cast<double>(small)));
}

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioCheck>& checks) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-52s %12s %12s %8s %8s\n", "ratio", "numerator", "denominator", "ratio", "limit");
    for (const RatioCheck& check : checks) {
        const double top = reporter.median(check.numerator);
        const double bottom = reporter.median(check.denominator);
        // A negative median means no result; a zero denominator is also turned away, as it cannot
        // be divided by.
        if (top < 0 || bottom <= 0) {
            std::printf("%-52s (not run)\n", check.what.c_str());
            continue;
        }
        const double ratio = top / bottom;
        if (check.limit <= 0)
            std::printf("%-52s %9.3f ms %9.3f ms %8.3f %8s\n", check.what.c_str(), top * 1e3, bottom * 1e3,
                        ratio, "-");
        else
            std::printf("%-52s %9.3f ms %9.3f ms %8.3f %8.2f  %s\n", check.what.c_str(), top * 1e3,
                        bottom * 1e3, ratio, check.limit, ratio <= check.limit ? "met" : "MISSED");
    }
    // A missed limit shows only in the table and leaves the exit code at 0.
    return 0;
}
