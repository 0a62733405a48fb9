#include "fakes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What the player sees of one turn: enough to tell what a press of "Do it!" changed.
struct Snapshot {
    QString log;
    std::int16_t playerHealth;
    std::int16_t cpuHealth;
    int panelShows;
    int panelHides;
    qsizetype messages;
};

// Only the three fighting lists and the (named) finisher hold moves that are done.
bool Resolves(const QString& category, const QString& move) {
    const bool doneList = category == QStringLiteral("Strike") || category == QStringLiteral("Hold") ||
                          category == QStringLiteral("Run") || category == QStringLiteral("Finisher");
    return doneList && !move.isEmpty();
}

} // namespace

// A whole match of 1,000 resolved turns, played as a player would: a category now and then, a
// move from it (sometimes one that is not done yet), or the previous move again. After every
// press: a resolution adds exactly one whole line (or clears the log at resolutions 18, 38, ...),
// health stays in 0..100 on state and bars, the panel is hidden and shown again; "Not yet done"
// changes nothing but the message.
TEST(Match, ThousandTurnsKeepLogHealthAndTurnRules) {
    Ringside<SeededDice> ring(20261222u);
    std::mt19937 player(7);
    ring.engine.Form_Load();

    int turns = 0;
    int refusals = 0;
    QString category; // the category the current move list came from
    while (turns < 1000) {
        if (category.isEmpty() || player() % 3 != 0) {
            const QStringList& categories = ring.view.entries(MatchList::Categories);
            category = categories.at(static_cast<qsizetype>(player() % categories.size()));
            ASSERT_TRUE(ring.view.pick(MatchList::Categories, category));
            ring.engine.List1_Click();
            const QStringList& moves = ring.view.entries(MatchList::Moves);
            // Now and then no move at all is picked.
            ring.view.at(MatchList::Moves).selected = static_cast<int>(player() % (moves.size() + 1)) - 1;
        }
        const QString move = ring.view.selectedText(MatchList::Moves);
        const Snapshot before{ring.view.log,        ring.state().PlayerHealth, ring.state().CpuHealth,
                              ring.view.panelShows, ring.view.panelHides,      ring.view.messages.size()};
        const long long drawsBefore = ring.dice.draws;

        ring.engine.do1_Click();

        EXPECT_TRUE(ring.view.panelVisible);
        EXPECT_EQ(ring.state().ChairState, 1);
        EXPECT_EQ(ring.state().LadderState, 1);
        if (!Resolves(category, move)) {
            ++refusals;
            ASSERT_EQ(ring.view.messages.size(), before.messages + 1) << move.toStdString();
            EXPECT_EQ(ring.view.messages.last(), QStringLiteral("Not yet done"));
            EXPECT_EQ(ring.view.log, before.log);
            EXPECT_EQ(ring.view.panelHides, before.panelHides);
            EXPECT_EQ(ring.dice.draws, drawsBefore);
            continue;
        }
        ++turns;
        SCOPED_TRACE(testing::Message() << "turn " << turns << ", " << move.toStdString());
        ASSERT_EQ(ring.view.messages.size(), before.messages);
        EXPECT_EQ(ring.dice.draws, drawsBefore + 2);
        EXPECT_EQ(ring.view.panelHides, before.panelHides + 1);
        EXPECT_EQ(ring.view.panelShows, before.panelShows + 1);

        const bool clears = turns >= 18 && (turns - 18) % 20 == 0;
        const QString added = clears ? ring.view.log : ring.view.log.mid(before.log.size());
        if (!clears) {
            ASSERT_TRUE(ring.view.log.startsWith(before.log));
        }
        ASSERT_TRUE(added.endsWith(QStringLiteral("\r\n")));
        ASSERT_EQ(added.count(QStringLiteral("\r\n")), 1) << added.toStdString();
        // The header counts until the first clearing; after it LogEntries runs one ahead of the lines.
        EXPECT_EQ(ring.state().LogEntries, ring.view.logLines().size() + (turns < 18 ? 0 : 1));

        const MatchState& s = ring.state();
        EXPECT_GE(s.PlayerHealth, 0);
        EXPECT_LE(s.PlayerHealth, 100);
        EXPECT_GE(s.CpuHealth, 0);
        EXPECT_LE(s.CpuHealth, 100);
        EXPECT_EQ(ring.view.bar1, static_cast<float>(s.PlayerHealth));
        EXPECT_EQ(ring.view.bar2, static_cast<float>(s.CpuHealth));

        // The line tells who lost health, and health never rises.
        const bool countered = added.startsWith(QStringLiteral("XYZ Counters the ")) ||
                               added.startsWith(QStringLiteral("XYZ reverses the iris whip"));
        const bool dodged = added == QStringLiteral("XYZ moves away from ABC's attack\r\n");
        EXPECT_EQ(countered, s.AttackRoll < s.DefenceRoll);
        EXPECT_EQ(dodged, s.AttackRoll == s.DefenceRoll);
        EXPECT_TRUE(countered || s.PlayerHealth == before.playerHealth);
        EXPECT_TRUE(!countered || s.PlayerHealth < before.playerHealth || before.playerHealth == 0);
        EXPECT_TRUE((!countered && !dodged) || s.CpuHealth == before.cpuHealth);
        EXPECT_TRUE(countered || dodged || s.CpuHealth < before.cpuHealth || before.cpuHealth == 0);
    }
    EXPECT_GT(refusals, 100); // the player did try the moves that are not done
    EXPECT_EQ(ring.dice.reseeds, 1000);
    EXPECT_EQ(ring.state().CpuHealth, 0);
}
