#pragma once

#include "engine/matchview.h"
#include "engine/participant.h"

#include <QString>

#include <cstdint>

class RandomSource;

// The variables of one match. Their names are the ones the match screen and its tests speak of.
struct MatchState {
    QString MatchTitle;
    std::int16_t ChairState = 1;
    std::int16_t LadderState = 1;
    std::int16_t PlayerHealth = 100;
    std::int16_t CpuHealth = 100;
    QString MoveName;
    std::int16_t MoveKind = 0;
    std::int16_t AttackStrength = 0;
    std::int16_t MoveDamage = 0;
    std::int16_t DefenceClass = 0;
    std::int16_t DefenceRoll = 0;
    std::int16_t AttackRoll = 0;
    std::int16_t LogEntries = 0;
};

// One match between the player and the computer side. It owns the match state and talks to the
// screen only through the view. The participants, dice and view must outlive it.
class MatchEngine {
public:
    MatchEngine(const Participant& player, const Participant& cpu, RandomSource& dice, MatchView& view);

    void Form_Load();      // health 100, chair and ladder 1, then StartMatch
    void StartMatch();     // log header, captions, the first turn
    void Main1();          // clamps health at 0, moves the bars, hands the turn to the player
    void FillActionMenu(); // rebuilds the category and target lists
    void FillMoveList();   // the moves of the selected category
    void List1_Click();    // a category was picked: focus to the moves, then FillMoveList
    void do1_Click();      // resolves the selected move, or says "Not yet done"
    void ResolveMove();    // rolls, one line of commentary, one health change, then Main1
    void TrimLog();        // clears a full log before the next line

    const MatchState& state() const { return match; }
    // For tests and tools that start a resolution from a given position.
    MatchState& mutableState() { return match; }

private:
    // Adds a piece to the log through the view, which appends it without copying the whole text.
    void AppendLog(const QString& piece);

    const Participant& Player;
    const Participant& Cpu;
    RandomSource& dice;
    MatchView& view;
    MatchState match;
};
