#include "matchsoak.h"

#include <gtest/gtest.h>

// A million turns: after every one health stays within 0 to 100, the turn is back with the player on
// a rebuilt panel, and the log holds at most 21 lines, cleared at resolution 18 and every 20th
// after. Seeded dice keep it fast and repeatable; the game's clock-seeded generator is soaked by
// the headless match test.
TEST(Soak, AMillionTurnsKeepTheTurnCycleAndTheLogInShape) {
    SeededDice dice(20261222);
    const SoakFigures figures = PlaySoak(1'000'000, 20261222, dice);

    for (const std::string& failure : figures.failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(figures.resolutions, 1'000'000);
    EXPECT_EQ(dice.reseeds, figures.resolutions) << "every resolution reseeds once";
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
