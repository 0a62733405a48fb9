#include "engine/matchengine.h"
#include "engine/matchview.h"
#include "engine/participant.h"
#include "engine/randomsource.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

namespace {

// The least a screen can be: it keeps the log text and the lists, and draws nothing.
class MinimalView final : public MatchView {
public:
    void setCaption(const QString&) override {}
    void setPanelCaption(const QString&) override {}
    void setPanelVisible(bool) override {}
    void setBar1Value(float) override {}
    void setBar2Value(float) override {}
    void setLogLook(int, std::uint32_t) override {}
    void setLogText(const QString& text) override { log = text; }
    QString logText() const override { return log; }
    void setEntries(MatchList list, const QStringList& entries) override {
        lists[index(list)] = entries;
        selected[index(list)] = -1;
    }
    void select(MatchList list, int i) override { selected[index(list)] = i; }
    QString selectedText(MatchList list) const override {
        const int i = selected[index(list)];
        return i < 0 ? QString() : lists[index(list)].at(i);
    }
    void focusMoves() override {}
    void showMessage(const QString&) override {}

private:
    static std::size_t index(MatchList list) { return static_cast<std::size_t>(list); }
    QString log;
    std::array<QStringList, 3> lists;
    std::array<int, 3> selected{-1, -1, -1};
};

// A generator without reseeding cost, to tell the engine's share of a turn from the generator's.
class PlainRandom final : public RandomSource {
public:
    void ReseedFromClock() override {}
    double DrawUniform() override { return static_cast<double>(generator() >> 11) * 0x1p-53; }

private:
    std::mt19937_64 generator{42};
};

// One player turn with the game's own generator: "Do it!" on a selected move, the resolution with
// its reseed, rolls and log rewrite, and Main1 refilling the panel. The move stays selected, so
// every iteration repeats it, as a player pressing "Do it!" again would.
template <typename Dice> void BM_PlayerTurn(benchmark::State& state) {
    const Participant player{"Alpha Bravo Charlie", "ABC", "Skull Crusher", "", 0, 0, 2, 0};
    const Participant cpu{"Xavier Yank Zulu", "XYZ", "Big Drop", "Manny", 0, 0, 0, 1};
    Dice dice;
    MinimalView view;
    MatchEngine engine(player, cpu, dice, view);
    engine.Form_Load();
    view.setEntries(MatchList::Categories, {"Hold"});
    view.select(MatchList::Categories, 0);
    engine.List1_Click();
    view.select(MatchList::Moves, 3); // "Body Slam"
    for (auto _ : state) {
        engine.do1_Click();
        // Keep the opponent in the full defence band so the mix of outcomes stays the same.
        engine.mutableState().CpuHealth = 100;
        engine.mutableState().PlayerHealth = 100;
    }
    benchmark::DoNotOptimize(view.logText());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerTurn<ClockRandom>);
BENCHMARK(BM_PlayerTurn<PlainRandom>);

} // namespace

BENCHMARK_MAIN();
