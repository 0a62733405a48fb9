/*
 * Plays random matches on the engine through a recording view until a requested number of turns
 * has been resolved, testing rules that must hold whatever the dice say. Each turn picks entries,
 * takes a snapshot of the match and the log, presses the button and compares the new state, the
 * view and the log with that snapshot. Broken rules are gathered as text instead of stopping the
 * run, so the caller judges the returned figures. Two sources of chance stay apart: the seeded one
 * makes the choices, the caller's dice go to the engine.
 */
#include "matchsoak.h"

#include "soakview.h"

#include "engine/matchengine.h"

#include <random>

namespace {

// Pairings that reach every corner of the move catalogue: finisher kinds 0 to 6, a finisher named
// like a fixed move, empty texts, markup in names, with and without a manager.
const Participant wrestlers[] = {
    {"Rex Ruin", "REX", "Ruin Driver", "Sly", 4, 5, 4, 2},
    {"<b>Bold</b>", "<i>B</i>", "DDT", "", 2, 1, 0, 0},
    {"", "", "", "", 0, 0, 0, 0},
    {"Whip Master", "WM", "Wire Whirl", "", 3, 4, 6, 4},
    {"Kicker", "KK", "Stiff Kick", "Coach", 1, 2, 5, 1},
    {"Top Rope Tim", "TRT", "Sky Fall", "Ma", 0, 0, 2, 3},
    {"Sub Sam", "SS", "Crab", "", 2, 3, 1, 0},
};

// Counts line ends, so text after the last one is not counted; checkLog tests for such a partial
// line itself.
int LinesOf(const QString& log) {
    return static_cast<int>(log.count(QStringLiteral("\r\n")));
}

class Soak {
public:
    // The dice are held by reference and must outlive the run. The seed alone fixes the choices
    // only while the lists they are drawn from keep their sizes, so a full replay needs dice that
    // repeat too.
    Soak(long resolutions, std::uint32_t pickSeed, RandomSource& dice)
        : target(resolutions), picks(pickSeed), dice(dice) {}

    // Refused turns do not count towards the target. A target of 0 or less plays no match and
    // returns the figures untouched.
    SoakFigures run() {
        while (figures.resolutions < target && figures.failures.size() < maxFailures)
            playMatch();
        return figures;
    }

private:
    static constexpr std::size_t maxFailures = 10;

    // Gives 0 to n - 1, so n must be at least 1: with 0 the range would run from 0 to -1, which
    // the distribution does not allow.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(picks); }

    // Reads the current engine and view, so it may be called only while playMatch has both set. It
    // records and returns; the calling check goes on and may add more.
    void fail(const QString& what) {
        // Tested here as well as in the loops, because one turn can break several rules before a
        // loop looks again.
        if (figures.failures.size() >= maxFailures)
            return;
        const MatchState& s = engine->state();
        // The last two texts go in with one call, so a percent sign and digit in a move name is
        // not taken for a place still to be filled.
        figures.failures.push_back(
            QStringLiteral("match %1, resolution %2: %3 (health %4/%5 -> %6/%7, class %8, rolls %9/%10, "
                           "move '%11', log '%12')")
                .arg(figures.matches)
                .arg(resolution)
                .arg(what)
                .arg(before.PlayerHealth)
                .arg(before.CpuHealth)
                .arg(s.PlayerHealth)
                .arg(s.CpuHealth)
                .arg(s.DefenceClass)
                .arg(s.DefenceRoll)
                .arg(s.AttackRoll)
                .arg(s.MoveName, view->logText())
                .toStdString());
    }

    void playMatch() {
        const std::size_t count = std::size(wrestlers);
        // The two picks are independent, so a wrestler can meet himself.
        const Participant& player = wrestlers[static_cast<std::size_t>(pick(static_cast<int>(count)))];
        const Participant& cpu = wrestlers[static_cast<std::size_t>(pick(static_cast<int>(count)))];
        SoakView screen;
        MatchEngine match(player, cpu, dice, screen);
        view = &screen;
        engine = &match;
        // Counted and reset before the first check, so a failure at the opening already names this
        // match and resolution 0.
        ++figures.matches;
        resolution = 0;
        before = match.state();

        match.Form_Load();
        checkOpening();
        // Most matches end while both sides still have health to lose, so every defence class gets
        // its share; some go on long after both are down to 0.
        const int length = 1 + pick(pick(4) == 0 ? 2500 : 120);
        // Three times in four the length is 1 to 120, otherwise 1 to 2500. Only resolved turns use
        // it up.
        while (resolution < length && figures.resolutions < target && figures.failures.size() < maxFailures)
            playTurn();
        // Both point at locals of this method and must not outlive them.
        view = nullptr;
        engine = nullptr;
    }

    void checkOpening() {
        const MatchState& s = engine->state();
        if (!view->panelVisible)
            fail(QStringLiteral("the panel is not shown at the opening"));
        if (LinesOf(view->logText()) != 4 || s.LogEntries != 4)
            fail(QStringLiteral("the opening log is not four lines"));
        if (view->bar1 != 100 || view->bar2 != 100 || s.PlayerHealth != 100 || s.CpuHealth != 100)
            fail(QStringLiteral("a match does not open at health 100"));
    }

    void playTurn() {
        // Now and then "Do it!" is pressed again without choosing a category: the move list keeps
        // the previous turn's entries and selection.
        if (pick(5) != 0) {
            view->select(MatchList::Categories,
                         pick(static_cast<int>(view->entries(MatchList::Categories).size())));
            engine->List1_Click();
        }
        // Read after the click, which may have changed the list. With no entries nothing is
        // picked, but the button is still pressed.
        const auto moves = static_cast<int>(view->entries(MatchList::Moves).size());
        if (moves > 0)
            view->select(MatchList::Moves, pick(moves));

        // The snapshot belongs between the choice and the press, so that every difference found
        // later comes from the press.
        before = engine->state();
        const QString logBefore = view->logText();
        view->startTurn();
        engine->do1_Click();

        if (view->lastTrace().messages > 0)
            checkRefusal(logBefore);
        else
            checkResolution(logBefore);
    }

    // "Not yet done": the turn does not pass and nothing of the match changes.
    void checkRefusal(const QString& logBefore) {
        ++figures.refusals;
        const MatchState& s = engine->state();
        if (view->lastMessage != QStringLiteral("Not yet done"))
            fail(QStringLiteral("unexpected message '%1'").arg(view->lastMessage));
        if (view->lastTrace().hidden || !view->panelVisible)
            fail(QStringLiteral("a refused move hid the panel"));
        if (s.PlayerHealth != before.PlayerHealth || s.CpuHealth != before.CpuHealth ||
            s.LogEntries != before.LogEntries || view->logText() != logBefore)
            fail(QStringLiteral("a refused move changed the match"));
    }

    // The counters go up before the checks because checkLog works from the number of the turn just
    // played, the first being 1.
    void checkResolution(const QString& logBefore) {
        ++figures.resolutions;
        ++resolution;
        checkTurnCycle();
        checkOutcome();
        checkLog(logBefore);
    }

    void checkTurnCycle() {
        const MatchState& s = engine->state();
        const SoakView::Trace& trace = view->lastTrace();
        if (s.PlayerHealth < 0 || s.PlayerHealth > 100 || s.CpuHealth < 0 || s.CpuHealth > 100)
            fail(QStringLiteral("health outside 0 to 100"));
        if (s.PlayerHealth > before.PlayerHealth || s.CpuHealth > before.CpuHealth)
            fail(QStringLiteral("health rose"));
        // Equal values alone would not show that the bars were written: after a dodge the old ones
        // still match.
        if (!trace.bar1Written || !trace.bar2Written || view->bar1 != s.PlayerHealth ||
            view->bar2 != s.CpuHealth)
            fail(QStringLiteral("the bars do not show the health"));
        // A panel that was never hidden would also be visible now, so the hiding and the later
        // showing are both required.
        if (!trace.hidden || !trace.shownAfterHide || !view->panelVisible)
            fail(QStringLiteral("the turn did not come back to the player with the panel shown"));
        if (!trace.categoriesRebuilt || !trace.targetsRebuilt)
            fail(QStringLiteral("the category and target lists were not rebuilt for the next turn"));
        if (view->selectedIndex(MatchList::Categories) != -1 || view->selectedIndex(MatchList::Targets) != 0)
            fail(QStringLiteral("the rebuilt lists do not start with no category and the opponent selected"));
        if (s.ChairState != 1 || s.LadderState != 1)
            fail(QStringLiteral("the chair or the ladder changed"));
    }

    void checkOutcome() {
        const MatchState& s = engine->state();
        if (s.DefenceClass < 1 || s.DefenceClass > 5 || s.DefenceRoll < 1 || s.DefenceRoll > s.DefenceClass ||
            s.AttackRoll < 1 || s.AttackRoll > s.AttackStrength)
            fail(QStringLiteral("a roll outside its range"));
        const bool playerHurt = s.PlayerHealth < before.PlayerHealth;
        const bool cpuHurt = s.CpuHealth < before.CpuHealth;
        // The higher roll wins: attack 2 against defence 4 costs the player, 4 against 2 the
        // opponent, and 3 against 3 nobody.
        if (s.AttackRoll < s.DefenceRoll) {
            ++figures.counters;
            // Health already at 0 cannot fall further, so a loss is demanded only of a side that
            // had some left.
            if (cpuHurt || (before.PlayerHealth > 0 && !playerHurt))
                fail(QStringLiteral("a counter did not cost the player alone"));
        } else if (s.DefenceRoll < s.AttackRoll) {
            ++figures.hits;
            if (playerHurt || (before.CpuHealth > 0 && !cpuHurt))
                fail(QStringLiteral("a hit did not cost the opponent alone"));
        } else {
            ++figures.dodges;
            if (playerHurt || cpuHurt)
                fail(QStringLiteral("a dodge changed health"));
        }
    }

    void checkLog(const QString& logBefore) {
        const QString log = view->logText();
        const int lines = LinesOf(log);
        // The header leaves 4 lines; resolution 18 clears, and every 20th after it.
        const bool cleared = resolution >= 18 && (resolution - 18) % 20 == 0;
        // Resolution 17 gives 21 lines, 18 gives 1, 37 gives 20 and 38 gives 1 again.
        const int expectedLines = resolution <= 17 ? 4 + resolution : (resolution - 18) % 20 + 1;
        // After a clearing the entry count runs one ahead of the lines: resolution 18 leaves 1
        // line but 2 entries.
        const int expectedEntries = resolution <= 17 ? 4 + resolution : (resolution - 18) % 20 + 2;
        if (cleared)
            ++figures.clearings;
        if (lines > 21)
            fail(QStringLiteral("the log holds more than 21 lines"));
        if (lines != expectedLines || engine->state().LogEntries != expectedEntries)
            fail(QStringLiteral("the log holds %1 lines (LogEntries %2), expected %3 (%4)")
                     .arg(lines)
                     .arg(engine->state().LogEntries)
                     .arg(expectedLines)
                     .arg(expectedEntries));
        if (!log.endsWith(QStringLiteral("\r\n")))
            fail(QStringLiteral("the log ends in a partial line"));
        // Only a clearing may drop old text; on other turns the previous log must remain as the
        // beginning of the new one.
        if (!cleared && !log.startsWith(logBefore))
            fail(QStringLiteral("the log changed other than by appending"));
    }

    const long target;
    std::mt19937 picks;
    RandomSource& dice;
    SoakFigures figures;
    SoakView* view = nullptr;
    MatchEngine* engine = nullptr;
    MatchState before;
    // Resolved turns of the current match only, whereas the figures add up all matches.
    int resolution = 0;
};

} // namespace

// Ten failures end the run early, so fewer resolutions than requested can come back.
SoakFigures PlaySoak(long resolutions, std::uint32_t pickSeed, RandomSource& dice) {
    return Soak(resolutions, pickSeed, dice).run();
}
