#include "matchsoak.h"

#include "runtime/randomsource.h"

#include <gtest/gtest.h>

// A million turns with the game's own generator, reseeded from the clock at every resolution as in
// play: after every turn health stays within 0 to 100, the turn is back with the player on a
// rebuilt panel, and the log holds at most 21 lines, cleared at resolution 18 and every 20th after.
TEST(Soak, AMillionTurnsKeepTheTurnCycleAndTheLogInShape) {
    ClockRandom dice;
    const SoakFigures figures = playSoak(1'000'000, 20261222, dice);

    for (const std::string& failure : figures.failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(figures.resolutions, 1'000'000);
    // The run covered what it is there for: every outcome, refusals, and many clearings.
    EXPECT_GT(figures.counters, 0);
    EXPECT_GT(figures.hits, 0);
    EXPECT_GT(figures.dodges, 0);
    EXPECT_GT(figures.refusals, 0);
    EXPECT_GT(figures.clearings, figures.matches);
    std::printf(
        "%ld resolutions in %ld matches: %ld counters, %ld hits, %ld dodges; %ld refusals, %ld clearings\n",
        figures.resolutions, figures.matches, figures.counters, figures.hits, figures.dodges,
        figures.refusals, figures.clearings);
}
