#include "engine/randomsource.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Returns the given uniform values in turn, so DrawOneTo's arithmetic can be checked exactly.
class FixedUniform final : public RandomSource {
public:
    explicit FixedUniform(std::vector<double> values) : values(std::move(values)) {}
    void ReseedFromClock() override {}
    double DrawUniform() override { return values.at(next++); }

private:
    std::vector<double> values;
    std::size_t next = 0;
};

} // namespace

// floor(r * n) + 1, at both ends of [0, 1) and across band edges.
TEST(DrawOneTo, MapsUniformValuesToOneToN) {
    struct Case {
        double r;
        std::int16_t n;
        std::int16_t expected;
    };
    const Case cases[] = {
        {0.0, 5, 1}, {0.1999, 5, 1},   {0.2, 5, 2}, {0.7999, 5, 4}, {0.8, 5, 5},      {0.999999, 5, 5},
        {0.0, 1, 1}, {0.999999, 1, 1}, {0.5, 2, 2}, {0.4999, 2, 1}, {0.999999, 9, 9},
    };
    for (const Case& c : cases) {
        FixedUniform dice({c.r});
        EXPECT_EQ(dice.DrawOneTo(c.n), c.expected) << "r=" << c.r << " n=" << c.n;
    }
}

// A uniform value of exactly 1 (outside the contract) must still not yield n + 1.
TEST(DrawOneTo, NeverExceedsN) {
    FixedUniform dice({1.0, 0.0});
    EXPECT_EQ(dice.DrawOneTo(5), 5);
    EXPECT_EQ(dice.DrawOneTo(0), 1);
}

// The real generator over many draws: N = 5 gives exactly 1..5, every one of them; N = 1 gives 1.
TEST(ClockRandom, DrawOneToCoversExactlyOneToN) {
    ClockRandom dice;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = dice.DrawOneTo(5);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        seen.insert(v);
        ASSERT_EQ(dice.DrawOneTo(1), 1);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 1000; ++i) {
        const double r = dice.DrawUniform();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

// Reseeding twice with the same time of day must not repeat the rolls: the clock is mixed into
// the state, not put in its place.
TEST(ClockRandom, ReseedWithinOneTickDoesNotRepeatRolls) {
    ClockRandom dice;
    std::vector<double> first, second;
    dice.Reseed(1234.5f);
    for (int i = 0; i < 8; ++i)
        first.push_back(dice.DrawUniform());
    dice.Reseed(1234.5f);
    for (int i = 0; i < 8; ++i)
        second.push_back(dice.DrawUniform());
    EXPECT_NE(first, second);
}
