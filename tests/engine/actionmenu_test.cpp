#include "fakes.h"

#include <gtest/gtest.h>

namespace {

struct ActionMenu : ::testing::Test {
    Ringside<> ring;

    void SetUp() override { ring.engine.Form_Load(); }

    // The moves the list shows for a category, picked as a player would.
    QStringList movesOf(const QString& category) {
        EXPECT_TRUE(ring.view.pick(MatchList::Categories, category)) << category.toStdString();
        ring.engine.List1_Click();
        return ring.view.entries(MatchList::Moves);
    }
    // Presses "Do it!" expecting a resolution with these two rolls asked for.
    void resolveWith(std::int16_t strength) {
        ring.dice.resolution(5, 1, strength, 1);
        ring.engine.do1_Click();
        EXPECT_TRUE(ring.dice.exhausted());
        EXPECT_TRUE(ring.view.messages.isEmpty());
    }
    void expectMove(std::int16_t kind, std::int16_t strength, std::int16_t damage) {
        EXPECT_EQ(ring.state().MoveKind, kind);
        EXPECT_EQ(ring.state().AttackStrength, strength);
        EXPECT_EQ(ring.state().MoveDamage, damage);
    }
};

} // namespace

// The category list depends on what is in hand: "Ladder" and "Chair" appear only at state 2, and
// "Other" offers to take only what is not in hand. Each rebuild leaves nothing selected.
TEST_F(ActionMenu, CategoriesAndOtherMovesFollowChairAndLadder) {
    struct Case {
        std::int16_t chair;
        std::int16_t ladder;
        QStringList categories;
        QStringList other;
    };
    const Case cases[] = {
        {1,
         1,
         {"Strike", "Hold", "Run", "Finisher", "Other"},
         {"Call Outside Interference*", "Take the Chair*", "Take the Ladder*"}},
        {2,
         2,
         {"Strike", "Hold", "Run", "Ladder", "Chair", "Finisher", "Other"},
         {"Call Outside Interference*"}},
        {2,
         1,
         {"Strike", "Hold", "Run", "Chair", "Finisher", "Other"},
         {"Call Outside Interference*", "Take the Ladder*"}},
        {1,
         2,
         {"Strike", "Hold", "Run", "Ladder", "Finisher", "Other"},
         {"Call Outside Interference*", "Take the Chair*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chair " << c.chair << " ladder " << c.ladder);
        ring.state().ChairState = c.chair;
        ring.state().LadderState = c.ladder;
        ring.engine.Main1();
        EXPECT_EQ(ring.view.entries(MatchList::Categories), c.categories);
        EXPECT_EQ(ring.view.at(MatchList::Categories).selected, -1);
        EXPECT_EQ(movesOf(QStringLiteral("Other")), c.other);
    }
}

// Each list holds its moves in its own binding order, which is not the move table's order.
TEST_F(ActionMenu, EachCategoryListsItsMovesInOrder) {
    ring.state().ChairState = 2;
    ring.state().LadderState = 2;
    ring.engine.Main1();
    const std::pair<QString, QStringList> lists[] = {
        {"Strike",
         {"Slap", "Chop", "Jab", "Punch", "Kick", "Low Bow*", "Face Rake*", "Head Butt", "Drop Kick"}},
        {"Hold",
         {"Fireman's Carry", "Iris Whip", "Small Package", "Body Slam", "Arm Drag", "Side Buster", "DDT",
          "Superplex", "Piledriver", "PowerBomb", "Neck Breaker"}},
        {"Run", {"Clothesline", "Body Press", "Drop Kick", "SuperKick"}},
        {"Ladder",
         {"Climb to reach the top", "Climb to Elbow Drop", "Trow on the opponent*", "Attack with it*",
          "Trow away"}},
        {"Chair", {"Attack*", "Trow Away", "let in the mat"}},
        {"Finisher", {"Skull Crusher"}},
    };
    for (const auto& [category, moves] : lists) {
        const int focuses = ring.view.moveFocuses;
        EXPECT_EQ(movesOf(category), moves) << category.toStdString();
        EXPECT_EQ(ring.view.moveFocuses, focuses + 1);
        EXPECT_EQ(ring.view.at(MatchList::Moves).selected, -1);
    }
}

// A category click with nothing selected empties the move list.
TEST_F(ActionMenu, NoCategorySelectedGivesNoMoves) {
    movesOf(QStringLiteral("Strike"));
    ring.view.at(MatchList::Categories).selected = -1;
    ring.engine.List1_Click();
    EXPECT_TRUE(ring.view.entries(MatchList::Moves).isEmpty());
}

// Every fixed move, picked from its list, resolves with its own kind, strength and damage. The
// scripted dice check that the attack roll is asked out of the move's strength.
TEST_F(ActionMenu, EveryFixedMoveResolvesWithItsOwnParameters) {
    struct Row {
        const char* category;
        const char* move;
        std::int16_t kind;
        std::int16_t strength;
        std::int16_t damage;
    };
    const Row rows[] = {
        {"Strike", "Slap", 5, 8, 3},
        {"Strike", "Punch", 5, 8, 3},
        {"Strike", "Chop", 5, 9, 2},
        {"Strike", "Jab", 5, 9, 2},
        {"Strike", "Kick", 5, 7, 3},
        {"Strike", "Low Bow*", 3, 6, 10},
        {"Strike", "Face Rake*", 3, 6, 7},
        {"Strike", "Head Butt", 5, 5, 7},
        {"Strike", "Drop Kick", 0, 5, 6},
        {"Run", "Drop Kick", 0, 5, 6},
        {"Hold", "Fireman's Carry", 0, 7, 3},
        {"Hold", "Iris Whip", 6, 5, 5},
        {"Hold", "Small Package", 4, 6, 1},
        {"Hold", "Body Slam", 0, 6, 6},
        {"Hold", "Arm Drag", 0, 6, 3},
        {"Hold", "Side Buster", 0, 5, 7},
        {"Hold", "DDT", 0, 5, 8},
        {"Hold", "Superplex", 0, 4, 9},
        {"Run", "SuperKick", 0, 4, 12},
        {"Hold", "Piledriver", 0, 4, 13},
        {"Hold", "PowerBomb", 0, 3, 14},
        {"Hold", "Neck Breaker", 0, 4, 8},
        {"Run", "Clothesline", 0, 5, 8},
        {"Run", "Body Press", 3, 5, 5},
        {"Finisher", "Skull Crusher", 2, 2, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.move);
        ASSERT_TRUE(ring.choose(QString::fromUtf8(r.category), QString::fromUtf8(r.move)));
        resolveWith(r.strength);
        EXPECT_EQ(ring.state().MoveName, QString::fromUtf8(r.move));
        expectMove(r.kind, r.strength, r.damage);
    }
}

// Moves without a row answer "Not yet done": nothing is drawn or written, the move parameters
// keep their values (only MoveName takes the rejected text) and the panel stays as it is.
TEST_F(ActionMenu, MovesWithoutARowAnswerNotYetDone) {
    ring.state().ChairState = 2;
    ring.state().LadderState = 2;
    ring.engine.Main1();
    ASSERT_TRUE(ring.choose("Hold", "Body Slam"));
    resolveWith(6);
    ring.state().ChairState = 1; // "Other" then offers both props again
    ring.state().LadderState = 1;

    const std::pair<const char*, const char*> unfinished[] = {
        {"Other", "Call Outside Interference*"},
        {"Other", "Take the Chair*"},
        {"Other", "Take the Ladder*"},
        {"Ladder", "Climb to reach the top"},
        {"Ladder", "Climb to Elbow Drop"},
        {"Ladder", "Trow on the opponent*"},
        {"Ladder", "Attack with it*"},
        {"Ladder", "Trow away"},
        {"Chair", "Attack*"},
        {"Chair", "Trow Away"},
        {"Chair", "let in the mat"},
    };
    for (const auto& [category, move] : unfinished) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(ring.choose(category, move));
        const QString log = ring.view.log;
        const int hides = ring.view.panelHides;
        const FakeView::ListState moves = ring.view.at(MatchList::Moves);
        ring.view.messages.clear();

        ring.engine.do1_Click();

        EXPECT_EQ(ring.view.messages, QStringList{"Not yet done"});
        EXPECT_EQ(ring.dice.reseeds, 1);
        EXPECT_EQ(ring.view.log, log);
        EXPECT_EQ(ring.view.panelHides, hides);
        EXPECT_EQ(ring.view.at(MatchList::Moves).entries, moves.entries);
        EXPECT_EQ(ring.view.at(MatchList::Moves).selected, moves.selected);
        EXPECT_EQ(ring.state().MoveName, QString::fromUtf8(move));
        expectMove(0, 6, 6);
        EXPECT_EQ(ring.state().ChairState, 1);
        EXPECT_EQ(ring.state().LadderState, 1);
    }
}

// Fixed rows are compared before the finisher, so a finisher named "DDT" is the fixed DDT.
TEST_F(ActionMenu, FinisherNamedLikeAFixedMoveResolvesAsTheFixedMove) {
    ring.player.FinisherName = QStringLiteral("DDT");
    ring.player.FinisherType = 4;
    ASSERT_TRUE(ring.choose("Finisher", "DDT"));
    resolveWith(5);
    expectMove(0, 5, 8);
}

// The finisher's kind is the player's finisher type unchanged, also the strike and whip codes.
TEST_F(ActionMenu, FinisherKindIsTheFinisherType) {
    for (std::int16_t type = 0; type <= 6; ++type) {
        ring.player.FinisherType = type;
        ASSERT_TRUE(ring.choose("Finisher", "Skull Crusher"));
        resolveWith(2);
        expectMove(type, 2, 20);
    }
    ring.state().CpuHealth = 100;
    ring.dice.resolution(5, 2, 2, 1);
    ring.engine.do1_Click();
    EXPECT_EQ(ring.view.logLines().value(ring.view.logLines().size() - 1),
              QStringLiteral("XYZ reverses the iris whip and trows ABC on the exploding barbed wire!"));
}

// An empty finisher name is one empty entry; it, and "Do it!" with no move selected, resolve the
// finisher with an empty MoveName.
TEST_F(ActionMenu, EmptyFinisherNameResolvesAsTheFinisher) {
    ring.player.FinisherName.clear();
    EXPECT_EQ(movesOf("Finisher"), QStringList{QString()});
    ASSERT_TRUE(ring.view.pick(MatchList::Moves, QString()));
    resolveWith(2);
    EXPECT_EQ(ring.state().MoveName, QString());
    expectMove(2, 2, 20);

    movesOf("Hold"); // the list is refilled and nothing is selected
    resolveWith(2);
    EXPECT_EQ(ring.state().MoveName, QString());
    expectMove(2, 2, 20);
}

// No move selected, with a named finisher: "Not yet done". At the first turn the move list is
// empty, so "Do it!" before any category answers the same.
TEST_F(ActionMenu, NoMoveSelectedAnswersNotYetDone) {
    ring.engine.do1_Click();
    EXPECT_EQ(ring.view.messages, QStringList{"Not yet done"});
    EXPECT_EQ(ring.state().MoveName, QString());
    EXPECT_EQ(ring.dice.reseeds, 0);

    movesOf("Strike");
    ring.engine.do1_Click();
    EXPECT_EQ(ring.view.messages, (QStringList{"Not yet done", "Not yet done"}));
    EXPECT_EQ(ring.dice.reseeds, 0);
}

// The move list keeps its entries and selection across the turn, so "Do it!" repeats the move;
// the category list is rebuilt with nothing selected.
TEST_F(ActionMenu, PreviousMoveIsRepeatedAtTheNextTurn) {
    ASSERT_TRUE(ring.choose("Run", "SuperKick"));
    resolveWith(4);
    EXPECT_EQ(ring.view.at(MatchList::Categories).selected, -1);
    EXPECT_EQ(ring.view.selectedText(MatchList::Moves), QStringLiteral("SuperKick"));
    ring.dice.resolution(5, 1, 4, 4);
    ring.engine.do1_Click();
    EXPECT_TRUE(ring.dice.exhausted());
    EXPECT_EQ(ring.view.logLines().value(ring.view.logLines().size() - 1),
              QStringLiteral("ABC SuperKicks XYZ"));
    EXPECT_EQ(ring.state().CpuHealth, 88);
}

// The target list: the opponent, "Referee*", and the manager only when the manager style is not
// 0, even with an empty name. The opponent is selected after every rebuild.
TEST_F(ActionMenu, TargetListOffersTheManagerByStyle) {
    struct Case {
        std::int16_t style;
        const char* manager;
        QStringList targets;
    };
    const Case cases[] = {
        {0, "Manny", {"Xavier Yank Zulu", "Referee*"}},
        {1, "Manny", {"Xavier Yank Zulu", "Referee*", "Manny"}},
        {6, "", {"Xavier Yank Zulu", "Referee*", ""}},
        {-1, "Manny", {"Xavier Yank Zulu", "Referee*", "Manny"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ring.cpu.ManagerStyle = c.style;
        ring.cpu.ManagerName = QString::fromUtf8(c.manager);
        ring.view.at(MatchList::Targets).selected = 1; // the player picked another target
        ASSERT_TRUE(ring.choose("Strike", "Chop"));
        resolveWith(9);
        EXPECT_EQ(ring.view.entries(MatchList::Targets), c.targets);
        EXPECT_EQ(ring.view.at(MatchList::Targets).selected, 0);
    }
}
