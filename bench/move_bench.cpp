// A move's latency on the real match screen, offscreen: from the click on "Do it!" to the screen
// updated and painted. The engine-only turn is turn_bench.
#include "offscreen.h"

#include "roster/roster.h"
#include "screens/controls.h"
#include "screens/hardcore.h"

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>

namespace {

// Selects the entry with the given text; false when the list has none.
bool pick(QListWidget* list, const QString& text) {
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

void ClickDoIt(benchmark::State& state) {
    Player = {QStringLiteral("Alpha Bravo Charlie"),
              QStringLiteral("ABC"),
              QStringLiteral("Skull Crusher"),
              {},
              0,
              0,
              2,
              0};
    Cpu = {QStringLiteral("Xavier Yank Zulu"),
           QStringLiteral("XYZ"),
           QStringLiteral("Big Drop"),
           QStringLiteral("Manny"),
           0,
           0,
           0,
           1};
    auto* screen = new hardcore;
    ShowScreen(screen);
    Settle();
    PaintCounter painted(screen);
    for (auto _ : state) {
        state.PauseTiming();
        // Main1 refills the categories, so the move is picked again before each click.
        const bool ready =
            pick(screen->List1, QStringLiteral("Hold")) && pick(screen->List2, QStringLiteral("Body Slam"));
        // Both sides back to full health, as turn_bench does: every click is then a mid-match move
        // with partly filled health bars, the common case (an empty bar draws faster).
        MatchState& match = const_cast<MatchEngine&>(screen->matchEngine()).mutableState();
        match.PlayerHealth = 100;
        match.CpuHealth = 100;
        Settle();
        painted.reset();
        state.ResumeTiming();

        ClickAndSettle(screen->do1);

        if (!ready || painted.paints() == 0) {
            state.SkipWithError(ready ? "the click painted nothing" : "no \"Body Slam\" to pick");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    CloseScreen(screen);
    Settle();
}

} // namespace

BENCHMARK(ClickDoIt)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    StartOffscreenGame(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
