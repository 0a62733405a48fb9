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
#include <cstdio>
#include <map>
#include <string>

namespace {

// What the clicks of each benchmark's last run painted, per widget, printed after all the runs.
struct PaintReport {
    std::int64_t clicks = 0;
    PaintCounter::Paints total;
    std::map<QString, PaintCounter::Paints> widgets;
    QSize window;
};
std::map<std::string, PaintReport> paintReports;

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
    PaintReport report;
    report.window = screen->size();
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
        // Not timed: resolving the names and adding up.
        state.PauseTiming();
        ++report.clicks;
        report.total.events += painted.paints();
        report.total.pixels += painted.pixels();
        for (const auto& [name, paints] : painted.perWidget()) {
            report.widgets[name].events += paints.events;
            report.widgets[name].pixels += paints.pixels;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slowest_ms"] = slowest; // the log's longest moment falls among the iterations
    if (report.clicks > 0) {
        const double clicks = static_cast<double>(report.clicks);
        const double window = double(report.window.width()) * report.window.height();
        state.counters["paints"] = static_cast<double>(report.total.events) / clicks;
        state.counters["pixels"] = static_cast<double>(report.total.pixels) / clicks;
        state.counters["x_window"] = static_cast<double>(report.total.pixels) / clicks / window;
        paintReports["ClickDoIt/" + std::to_string(state.range(0))] = std::move(report);
    }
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

    // Per widget, what one click painted on average over each benchmark's last run.
    for (const auto& [name, report] : paintReports) {
        const double clicks = static_cast<double>(report.clicks);
        const double window = double(report.window.width()) * report.window.height();
        std::printf("\npaints per click, %s (%lld clicks, window %dx%d = %.0f px)\n", name.c_str(),
                    static_cast<long long>(report.clicks), report.window.width(), report.window.height(),
                    window);
        std::printf("  %-44s %8s %10s %9s\n", "widget", "paints", "pixels", "x window");
        for (const auto& [widget, paints] : report.widgets)
            std::printf("  %-44s %8.2f %10.0f %9.3f\n", qPrintable(widget),
                        static_cast<double>(paints.events) / clicks,
                        static_cast<double>(paints.pixels) / clicks,
                        static_cast<double>(paints.pixels) / clicks / window);
        std::printf("  %-44s %8.2f %10.0f %9.3f\n", "all", static_cast<double>(report.total.events) / clicks,
                    static_cast<double>(report.total.pixels) / clicks,
                    static_cast<double>(report.total.pixels) / clicks / window);
    }
    return 0;
}
