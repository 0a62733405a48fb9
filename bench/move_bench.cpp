// A move's latency on the real match screen, offscreen: from the click on "Do it!" to the screen
// updated and painted. The engine-only turn is turn_bench.
#include "offscreen.h"

#include "roster/roster.h"
#include "screens/hardcore.h"
#include "screens/listbox.h"

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace {

// Selects the entry with the given text; false when the list has none.
bool Pick(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.first());
    return true;
}

// The measured part, on its own so that a profiler can be pointed at it
// (valgrind --tool=callgrind --toggle-collect='*ClickAndSettle*').
[[gnu::noinline]] void ClickAndSettle(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

// state.range(0): 0 for everyday texts, else the length of every text of both wrestlers (the longest a
// roster line holds is LongestText), so the log's lines are as long as they can be.
void ClickDoIt(benchmark::State& state) {
    const auto text = [&](const char* everyday, char letter) {
        return state.range(0) == 0 ? QString::fromLatin1(everyday)
                                   : QString(static_cast<qsizetype>(state.range(0)), QLatin1Char(letter));
    };
    Player = {text("Alpha Bravo Charlie", 'A'), text("ABC", 'B'), text("Skull Crusher", 'C'), {}, 0, 0, 2, 0};
    Cpu = {text("Xavier Yank Zulu", 'X'),
           text("XYZ", 'Y'),
           text("Big Drop", 'Z'),
           text("Manny", 'M'),
           0,
           0,
           0,
           1};
    auto* screen = new hardcore;
    ShowScreen(screen);
    Settle();
    PaintCounter painted(screen);
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Main1 refills the categories, so the move is picked again before each click.
        const bool ready =
            Pick(screen->List1, QStringLiteral("Hold")) && Pick(screen->List2, QStringLiteral("Body Slam"));
        // Both sides back to full health, as turn_bench does: every click is then a mid-match move
        // with partly filled health bars, the common case (an empty bar draws faster).
        MatchState& match = const_cast<MatchEngine&>(screen->matchEngine()).mutableState();
        match.PlayerHealth = 100;
        match.CpuHealth = 100;
        Settle();
        painted.reset();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        ClickAndSettle(screen->do1);
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());

        if (!ready || painted.paints() == 0) {
            state.SkipWithError(ready ? "the click painted nothing" : "no \"Body Slam\" to pick");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slowest_ms"] = slowest; // the log's longest moment falls among the iterations
    CloseScreen(screen);
    Settle();
}

} // namespace

BENCHMARK(ClickDoIt)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Enough clicks that the log fills to its 20 lines and is cleared again, several times.
BENCHMARK(ClickDoIt)->Arg(LongestText)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    StartOffscreenGame(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
