#include "fakes.h"

#include <gtest/gtest.h>

// Opening a match: the four-line header replaces the box's old content, the look is set once and
// before any text, the captions and bars are set, and the player has the first turn.
TEST(Opening, WritesTheHeaderCaptionsAndFirstTurn) {
    Ringside<> ring;
    ring.engine.Form_Load();

    EXPECT_EQ(ring.view.log, QStringLiteral("Exploding Barbed Wire Ladder Deathmatch:\r\n"
                                            "Alpha Bravo Charlie vs Xavier Yank Zulu\r\n"
                                            "\r\n"
                                            "The Match starts!\r\n"));
    EXPECT_EQ(ring.state().LogEntries, 4);
    EXPECT_EQ(ring.view.logLookSets, 1);
    EXPECT_EQ(ring.view.logWritesAtLook, 0);
    EXPECT_EQ(ring.view.logAlignment, 2);
    EXPECT_EQ(ring.view.logRgb, 0xFFFFFFu);
    EXPECT_EQ(ring.view.caption, QStringLiteral("Exploding Barbed Wire Ladder Deathmatch"));
    EXPECT_EQ(ring.state().MatchTitle, ring.view.caption);
    EXPECT_EQ(ring.view.panelCaption, QStringLiteral("ABC - Your turn"));
    EXPECT_EQ(ring.view.bar1, 100.0f);
    EXPECT_EQ(ring.view.bar2, 100.0f);
    EXPECT_TRUE(ring.view.panelVisible);
    EXPECT_EQ(ring.state().PlayerHealth, 100);
    EXPECT_EQ(ring.state().CpuHealth, 100);
    EXPECT_EQ(ring.state().ChairState, 1);
    EXPECT_EQ(ring.state().LadderState, 1);
    EXPECT_EQ(ring.view.entries(MatchList::Categories),
              (QStringList{"Strike", "Hold", "Run", "Finisher", "Other"}));
    EXPECT_EQ(ring.view.at(MatchList::Categories).selected, -1);
    EXPECT_TRUE(ring.view.entries(MatchList::Moves).isEmpty());
    EXPECT_EQ(ring.view.selectedText(MatchList::Targets), QStringLiteral("Xavier Yank Zulu"));
    EXPECT_TRUE(ring.view.messages.isEmpty());
}

// The caption is the abbreviation joined to " - Your turn", also when the abbreviation is empty.
TEST(Opening, EmptyAbbreviationLeavesTheBareTurnCaption) {
    Ringside<> ring;
    ring.player.Abbreviation.clear();
    ring.engine.Form_Load();
    EXPECT_EQ(ring.view.panelCaption, QStringLiteral(" - Your turn"));
}

// Names are written as they are: the log is plain text, so markup stays visible characters.
TEST(Opening, NamesGoIntoTheLogUnchanged) {
    Ringside<> ring;
    ring.player.Name = QStringLiteral("<b>Rex</b>");
    ring.cpu.Name = QStringLiteral("O'Hara & Sons");
    ring.engine.Form_Load();
    EXPECT_EQ(ring.view.logLines().value(1), QStringLiteral("<b>Rex</b> vs O'Hara & Sons"));
}

// TrimLog clears a full log before the line of resolutions 18, 38, 58, ...: that line is then the
// first of the log and LogEntries restarts at 2. The log never holds more than 21 lines.
TEST(Log, ClearsAtResolutionsEighteenThirtyEightAndFiftyEight) {
    struct Checkpoint {
        int resolution;
        int lines;
        int logEntries;
    };
    const Checkpoint checkpoints[] = {
        {1, 5, 5},  {17, 21, 21}, {18, 1, 2},   {19, 2, 3}, {37, 20, 21},
        {38, 1, 2}, {39, 2, 3},   {57, 20, 21}, {58, 1, 2}, {60, 3, 4},
    };
    Ringside<> ring;
    ring.engine.Form_Load();
    ring.state().CpuHealth = 5; // defence class 1: a roll of 1 against 1 is always a dodge
    const auto* next = std::begin(checkpoints);
    for (int resolution = 1; resolution <= 60; ++resolution) {
        ring.state().MoveName = QStringLiteral("Body Slam");
        ring.state().AttackStrength = 6;
        ring.dice.resolution(1, 1, 6, 1);
        ring.engine.ResolveMove();
        const QStringList lines = ring.view.logLines();
        ASSERT_LE(lines.size(), 21) << resolution;
        if (next != std::end(checkpoints) && next->resolution == resolution) {
            EXPECT_EQ(lines.size(), next->lines) << resolution;
            EXPECT_EQ(ring.state().LogEntries, next->logEntries) << resolution;
            ++next;
        }
    }
    EXPECT_EQ(ring.view.logLookSets, 1);
    EXPECT_EQ(ring.view.logLines(), QStringList(3, QStringLiteral("XYZ moves away from ABC's attack")));
}

// The line of the clearing resolution is the only line after it; the header is gone for good.
TEST(Log, ClearingResolutionWritesTheFirstLineOfTheNewLog) {
    Ringside<> ring;
    ring.engine.Form_Load();
    ring.state().LogEntries = 21;
    ring.state().MoveName = QStringLiteral("DDT");
    ring.state().MoveKind = 0;
    ring.state().AttackStrength = 5;
    ring.state().MoveDamage = 8;
    ring.dice.resolution(5, 3, 5, 1);
    ring.engine.ResolveMove();
    EXPECT_EQ(ring.view.log, QStringLiteral("XYZ Counters the DDT with a Take Down!\r\n"));
    EXPECT_EQ(ring.state().LogEntries, 2);
}

// Every append rewrites the whole text: text put in the box by anyone else is kept in front.
TEST(Log, AppendRewritesTheWholeTextAfterWhatTheBoxHolds) {
    Ringside<> ring;
    ring.engine.Form_Load();
    ring.view.log = QStringLiteral("earlier\r\n");
    ring.state().MoveName = QStringLiteral("Jab");
    ring.state().MoveKind = 5;
    ring.state().AttackStrength = 9;
    ring.dice.resolution(5, 1, 9, 9);
    ring.engine.ResolveMove();
    EXPECT_EQ(ring.view.log, QStringLiteral("earlier\r\nABC Jabs XYZ\r\n"));
}
