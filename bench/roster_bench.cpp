// The roster's two readers on big rosters, next to `sed | sort -f` over the same file in the same run.
#include "benchkit.h"

#include "roster/listednames.h"
#include "roster/roster.h"

#include <QFileInfo>

namespace {

// The readers are pointed at a folder, not a file, so only the directory part of the roster's path
// is passed on.
void UseRoster(const BigRoster& roster) {
    SetRosterFolderForTesting(QFileInfo(roster.path).path());
}

// Times one whole read of the name list per iteration. The folder is set before the loop, so
// choosing or making the roster stays out of the measured time.
void ReadListedNamesBench(benchmark::State& state) {
    const BigRoster& roster = CachedRoster(static_cast<int>(state.range(0)));
    UseRoster(roster);
    for (auto _ : state) {
        ListedRoster read = ReadListedNames();
        // A reader that stopped early would look fast, so a wrong count voids the run.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (read.names.size() != state.range(0)) {
            state.SkipWithError("ReadListedNames did not read every record");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Looks up the roster's last name, which a front-to-back search reaches only after passing the
// other records.
void LoadLastParticipant(benchmark::State& state) {
    const BigRoster& roster = CachedRoster(static_cast<int>(state.range(0)));
    UseRoster(roster);
    Participant target;
    for (auto _ : state) {
        // A true result from LoadParticipant counts as failure here; the name is compared as well.
        if (LoadParticipant(roster.lastName, target) || target.Name != roster.lastName) {
            state.SkipWithError("LoadParticipant did not find the last record");
            break;
        }
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

int main(int argc, char** argv) {
    RegisterSortBaseline();
    auto* names = benchmark::RegisterBenchmark("ReadListedNames", ReadListedNamesBench);
    auto* last = benchmark::RegisterBenchmark("LoadParticipantLast", LoadLastParticipant);
    // The size becomes part of the run's name, as in "ReadListedNames/100000", which the table
    // below refers to, so rosterSizes must include 100,000 and 1,000,000.
    for (int n : rosterSizes) {
        names->Arg(n);
        last->Arg(n);
    }
    names->Unit(benchmark::kMillisecond)->UseRealTime();
    last->Unit(benchmark::kMillisecond)->UseRealTime();

    // Ten times the records is more than ten times the work under n log n: 10 × 6/5 = 12.
    const double growth = NLogNBound(100'000, 1'000'000);
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"ReadListedNames / sort -f, 100,000", "ReadListedNames/100000", "SortBaseline/100000", 0},
            {"LoadParticipant(last) / sort -f, 100,000", "LoadParticipantLast/100000", "SortBaseline/100000",
             0},
            {"ReadListedNames 1,000,000 / 100,000 (n log n)", "ReadListedNames/1000000",
             "ReadListedNames/100000", growth},
            {"LoadParticipant 1,000,000 / 100,000 (n log n)", "LoadParticipantLast/1000000",
             "LoadParticipantLast/100000", growth},
            {"sort -f 1,000,000 / 100,000", "SortBaseline/1000000", "SortBaseline/100000", 0},
        });
}
