#include "fakes.h"

#include <gtest/gtest.h>

namespace {

// A match opened at full health, ready to resolve a move given straight in the match state.
struct Resolution : ::testing::Test {
    Ringside<> ring;

    void SetUp() override { ring.engine.Form_Load(); }

    void setMove(const char* name, std::int16_t kind, std::int16_t strength, std::int16_t damage) {
        MatchState& s = ring.state();
        s.MoveName = QString::fromUtf8(name);
        s.MoveKind = kind;
        s.AttackStrength = strength;
        s.MoveDamage = damage;
    }
    QString lastLine() const { return ring.view.logLines().value(ring.view.logLines().size() - 1); }
};

} // namespace

// Every kind against every outcome: the exact commentary line and who loses how much. A counter
// costs the player by kind only; a hit costs the opponent the move's damage, except the whip's 10.
TEST_F(Resolution, EachKindCountersHitsAndDodgesExactlyAsTabled) {
    struct Case {
        std::int16_t kind;
        std::int16_t defenceRoll;
        std::int16_t attackRoll;
        const char* line;
        int playerLoss;
        int cpuLoss;
    };
    const Case cases[] = {
        {0, 2, 1, "XYZ Counters the Body Slam with a Take Down!", 4, 0},
        {1, 2, 1, "XYZ Counters the Body Slam with a Back Suplex!", 4, 0},
        {2, 2, 1, "XYZ Counters the Body Slam with Punch!", 5, 0},
        {3, 2, 1, "XYZ Counters the Body Slam with a Kick!", 3, 0},
        {4, 2, 1, "XYZ Counters the Body Slam with a DDT!", 7, 0},
        {5, 2, 1, "XYZ Counters the Body Slam with a Kick!", 3, 0},
        {6, 2, 1, "XYZ reverses the iris whip and trows ABC on the exploding barbed wire!", 10, 0},
        {0, 1, 2, "ABC Body Slams XYZ", 0, 6},
        {1, 1, 2, "ABC Body Slams XYZ", 0, 6},
        {2, 1, 2, "ABC Body Slams XYZ", 0, 6},
        {3, 1, 2, "ABC Body Slams XYZ", 0, 6},
        {4, 1, 2, "ABC Body Slams XYZ", 0, 6},
        {5, 5, 6, "ABC Body Slams XYZ", 0, 6},
        {6, 1, 2, "ABC whips XYZ on the exploding barbed wire!!", 0, 10},
        {0, 3, 3, "XYZ moves away from ABC's attack", 0, 0},
        {1, 1, 1, "XYZ moves away from ABC's attack", 0, 0},
        {2, 5, 5, "XYZ moves away from ABC's attack", 0, 0},
        {3, 2, 2, "XYZ moves away from ABC's attack", 0, 0},
        {4, 4, 4, "XYZ moves away from ABC's attack", 0, 0},
        {5, 3, 3, "XYZ moves away from ABC's attack", 0, 0},
        {6, 1, 1, "XYZ moves away from ABC's attack", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ring.state().PlayerHealth = 100;
        ring.state().CpuHealth = 100;
        ring.view.log.clear();
        setMove("Body Slam", c.kind, 6, 6);
        ring.dice.resolution(5, c.defenceRoll, 6, c.attackRoll);

        ring.engine.ResolveMove();

        EXPECT_TRUE(ring.dice.exhausted());
        EXPECT_EQ(ring.view.logLines(), QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(ring.state().PlayerHealth, 100 - c.playerLoss);
        EXPECT_EQ(ring.state().CpuHealth, 100 - c.cpuLoss);
        EXPECT_EQ(ring.view.bar1, 100.0f - static_cast<float>(c.playerLoss));
        EXPECT_EQ(ring.view.bar2, 100.0f - static_cast<float>(c.cpuLoss));
    }
}

// The opponent's defence class follows its health, both bounds of each band included; the
// scripted dice fail the test if the defence roll asks for any other N.
TEST_F(Resolution, DefenceClassFollowsTheHealthBands) {
    const std::pair<std::int16_t, std::int16_t> bands[] = {
        {0, 1}, {9, 1}, {10, 2}, {39, 2}, {40, 3}, {49, 3}, {50, 4}, {69, 4}, {70, 5}, {100, 5},
    };
    for (const auto& [health, defenceClass] : bands) {
        SCOPED_TRACE(health);
        ring.state().CpuHealth = health;
        setMove("Body Slam", 0, 6, 6);
        ring.dice.resolution(defenceClass, 1, 6, 1);
        ring.engine.ResolveMove();
        EXPECT_EQ(ring.state().DefenceClass, defenceClass);
        EXPECT_TRUE(ring.dice.exhausted());
    }
}

// One reseed, then the defence roll, then the attack roll out of the move's strength.
TEST_F(Resolution, ReseedsOnceBeforeBothDraws) {
    setMove("PowerBomb", 0, 3, 14);
    ring.dice.resolution(5, 4, 3, 3);
    ring.engine.ResolveMove();
    EXPECT_EQ(ring.dice.reseeds, 1);
    EXPECT_EQ(ring.dice.drawsSinceReseed, 2);
    EXPECT_EQ(ring.state().DefenceRoll, 4);
    EXPECT_EQ(ring.state().AttackRoll, 3);
    EXPECT_EQ(lastLine(), QStringLiteral("XYZ Counters the PowerBomb with a Take Down!"));
}

// The move's text goes into the line as listed, star and all; a kind no fixed move has (a finisher
// type out of range) is countered as a take down, so the line is still whole.
TEST_F(Resolution, MoveTextAndOddKindsStillGiveWholeLines) {
    struct Case {
        const char* move;
        std::int16_t kind;
        std::int16_t attackRoll; // against a defence roll of 2
        const char* line;
        int playerHealth;
        int cpuHealth;
    };
    const Case cases[] = {
        {"Low Bow*", 3, 6, "ABC Low Bow*s XYZ", 100, 80},
        {"Face Rake*", 3, 1, "XYZ Counters the Face Rake* with a Kick!", 97, 100},
        {"Big Boot", 9, 1, "XYZ Counters the Big Boot with a Take Down!", 96, 100},
        {"Big Boot", -1, 1, "XYZ Counters the Big Boot with a Take Down!", 96, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ring.state().PlayerHealth = 100;
        ring.state().CpuHealth = 100;
        setMove(c.move, c.kind, 6, 20);
        ring.dice.resolution(5, 2, 6, c.attackRoll);
        ring.engine.ResolveMove();
        EXPECT_EQ(lastLine(), QString::fromUtf8(c.line));
        EXPECT_EQ(ring.state().PlayerHealth, c.playerHealth);
        EXPECT_EQ(ring.state().CpuHealth, c.cpuHealth);
    }
}

// Health is clamped at 0 by Main1, on the state and the bar, and the player keeps the turn.
TEST_F(Resolution, HealthBelowZeroIsClampedAndPlayGoesOn) {
    struct Case {
        std::int16_t kind;
        std::int16_t playerHealth;
        std::int16_t cpuHealth;
        std::int16_t defenceClass;
        std::int16_t defenceRoll;
        std::int16_t attackRoll;
    };
    const Case cases[] = {
        {4, 3, 100, 5, 2, 1}, // counter 3 - 7
        {6, 5, 100, 5, 2, 1}, // whip counter 5 - 10
        {0, 50, 5, 1, 1, 2},  // hit 5 - 20
        {0, 50, 0, 1, 1, 2},  // hit on 0 stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ring.state().PlayerHealth = c.playerHealth;
        ring.state().CpuHealth = c.cpuHealth;
        setMove("Skull Crusher", c.kind, 2, 20);
        ring.dice.resolution(c.defenceClass, c.defenceRoll, 2, c.attackRoll);
        const int shows = ring.view.panelShows;
        ring.engine.ResolveMove();
        const bool countered = c.attackRoll < c.defenceRoll;
        EXPECT_EQ(countered ? ring.state().PlayerHealth : ring.state().CpuHealth, 0);
        EXPECT_EQ(countered ? ring.view.bar1 : ring.view.bar2, 0.0f);
        EXPECT_TRUE(ring.view.panelVisible);
        EXPECT_EQ(ring.view.panelShows, shows + 1);
    }
}
