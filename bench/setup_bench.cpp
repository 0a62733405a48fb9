// Opening the match setup screen on big rosters: the menu's "Match" click, from the roster's reading to
// the setup screen painted with both wrestler lists filled and sorted, offscreen. Next to it, in the same
// run, `sed | sort -f` over the same file. Also the opening of the player's drop-down on those lists.
#include "benchkit.h"
#include "offscreen.h"

#include "roster/roster.h"
#include "screens/mains.h"
#include "screens/match.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>

namespace {

Match* OpenSetup() {
    for (Screen* screen : OpenScreens()) {
        if (auto* setup = qobject_cast<Match*>(screen))
            return setup;
    }
    return nullptr;
}

// The measured part, on its own so that a profiler can be pointed at it
// (valgrind --tool=callgrind --toggle-collect='*OpenFromMenu*'). Counts the setup screen's paints.
[[gnu::noinline]] Match* OpenFromMenu(Mains* menu, int& paints) {
    menu->Label9_Click();
    Match* setup = OpenSetup();
    if (!setup)
        return nullptr;
    PaintCounter painted(setup);
    Settle();
    paints = painted.paints();
    return setup;
}

void OpenSetupScreen(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const BigRoster& roster = CachedRoster(records);
    SetRosterFolderForTesting(QFileInfo(roster.path).path());
    for (auto _ : state) {
        state.PauseTiming();
        auto* menu = new Mains;
        ShowScreen(menu);
        Settle();
        state.ResumeTiming();

        int paints = 0;
        Match* setup = OpenFromMenu(menu, paints);
        if (!setup) {
            state.SkipWithError("the setup screen did not open");
            break;
        }

        state.PauseTiming();
        const bool filled = setup->Combo1->count() == records && setup->Combo2->count() == records;
        const bool shown = paints > 0;
        CloseScreen(setup);
        Settle();
        state.ResumeTiming();
        if (!filled || !shown) {
            state.SkipWithError(filled ? "the setup screen was not painted" : "the lists are not full");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// The first opening of the player's drop-down on a fresh setup screen, from the click to the list
// shown (later openings reuse what the first one laid out). Opening and closing the screen are not timed.
void OpenWrestlerList(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    SetRosterFolderForTesting(QFileInfo(CachedRoster(records).path).path());
    for (auto _ : state) {
        state.PauseTiming();
        auto* menu = new Mains;
        ShowScreen(menu);
        Settle();
        int paints = 0;
        Match* setup = OpenFromMenu(menu, paints);
        if (!setup) {
            state.SkipWithError("the setup screen did not open");
            break;
        }
        state.ResumeTiming();

        setup->Combo1->showPopup();
        Settle();

        state.PauseTiming();
        const bool shown = setup->Combo1->view()->isVisible();
        setup->Combo1->hidePopup();
        CloseScreen(setup);
        Settle();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the list did not open");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    StartOffscreenGame(argc, argv);
    RegisterSortBaseline();
    auto* open = benchmark::RegisterBenchmark("OpenSetupScreen", OpenSetupScreen);
    for (int n : rosterSizes)
        open->Arg(n);
    open->Unit(benchmark::kMillisecond)->UseRealTime();
    auto* list = benchmark::RegisterBenchmark("OpenWrestlerList", OpenWrestlerList);
    for (int n : rosterSizes)
        list->Arg(n);
    list->Unit(benchmark::kMillisecond)->UseRealTime();

    // The targets: at most 2 × sort -f at 100,000 records and 0.25 × at 1,000,000; from 100,000 to
    // 1,000,000 records at most 10.5 × (10 × the records, a little more for the sort).
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"setup screen / sort -f, 1,000", "OpenSetupScreen/1000", "SortBaseline/1000", 0},
            {"setup screen / sort -f, 100,000", "OpenSetupScreen/100000", "SortBaseline/100000", 2.0},
            {"setup screen / sort -f, 1,000,000", "OpenSetupScreen/1000000", "SortBaseline/1000000", 0.25},
            {"setup screen 1,000,000 / 100,000", "OpenSetupScreen/1000000", "OpenSetupScreen/100000", 10.5},
        });
}
