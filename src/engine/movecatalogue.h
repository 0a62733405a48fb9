#pragma once

#include <QStringView>

#include <cstdint>
#include <span>

// The fixed moves of a match: which lists offer them and what each one does. Plain data, read by
// the match engine; the order of every array is binding.

// One row of the move table. Rows are compared in array order; the first equal text wins.
struct MoveRow {
    QStringView text;
    std::int16_t kind;     // MoveKind: 0 to 4 as the finisher types, 5 a strike, 6 the iris whip
    std::int16_t strength; // AttackStrength, the top of the player's attack roll
    std::int16_t damage;   // MoveDamage, what the opponent loses when the move lands
};

// clang-format off
inline constexpr MoveRow MoveTable[] = {
    {u"Slap",             5, 8, 3},
    {u"Punch",            5, 8, 3},
    {u"Chop",             5, 9, 2},
    {u"Jab",              5, 9, 2},
    {u"Kick",             5, 7, 3},
    {u"Low Bow*",         3, 6, 10},
    {u"Face Rake*",       3, 6, 7},
    {u"Head Butt",        5, 5, 7},
    {u"Drop Kick",        0, 5, 6},
    {u"Fireman's Carry",  0, 7, 3},
    {u"Iris Whip",        6, 5, 5},
    {u"Small Package",    4, 6, 1},
    {u"Body Slam",        0, 6, 6},
    {u"Arm Drag",         0, 6, 3},
    {u"Side Buster",      0, 5, 7},
    {u"DDT",              0, 5, 8},
    {u"Superplex",        0, 4, 9},
    {u"SuperKick",        0, 4, 12},
    {u"Piledriver",       0, 4, 13},
    {u"PowerBomb",        0, 3, 14},
    {u"Neck Breaker",     0, 4, 8},
    {u"Clothesline",      0, 5, 8},
    {u"Body Press",       3, 5, 5},
};
// clang-format on

// The player's finisher, compared after every fixed row; its kind is the player's finisher type.
inline constexpr std::int16_t FinisherStrength = 2;
inline constexpr std::int16_t FinisherDamage = 20;

inline constexpr QStringView StrikeMoves[] = {u"Slap",     u"Chop",       u"Jab",       u"Punch",    u"Kick",
                                              u"Low Bow*", u"Face Rake*", u"Head Butt", u"Drop Kick"};
inline constexpr QStringView HoldMoves[] = {
    u"Fireman's Carry", u"Iris Whip",  u"Small Package", u"Body Slam",   u"Arm Drag", u"Side Buster", u"DDT",
    u"Superplex",       u"Piledriver", u"PowerBomb",     u"Neck Breaker"};
inline constexpr QStringView RunMoves[] = {u"Clothesline", u"Body Press", u"Drop Kick", u"SuperKick"};
inline constexpr QStringView LadderMoves[] = {u"Climb to reach the top", u"Climb to Elbow Drop",
                                              u"Trow on the opponent*", u"Attack with it*", u"Trow away"};
inline constexpr QStringView ChairMoves[] = {u"Attack*", u"Trow Away", u"let in the mat"};

// When an entry of a list is offered, by what is in hand (ChairState, LadderState at 2) or can
// still be taken (at 1).
enum class Offered { Always, LadderInHand, ChairInHand, ChairToTake, LadderToTake };

struct OfferedEntry {
    QStringView text;
    Offered when;
};

// The category list, in list order.
inline constexpr OfferedEntry OfferedCategories[] = {
    {u"Strike", Offered::Always},       {u"Hold", Offered::Always},       {u"Run", Offered::Always},
    {u"Ladder", Offered::LadderInHand}, {u"Chair", Offered::ChairInHand}, {u"Finisher", Offered::Always},
    {u"Other", Offered::Always},
};

// The "Other" list. None of its moves is done yet; taking a prop does not change its state.
inline constexpr QStringView OtherCategory = u"Other";
inline constexpr OfferedEntry OtherMoves[] = {
    {u"Call Outside Interference*", Offered::Always},
    {u"Take the Chair*", Offered::ChairToTake},
    {u"Take the Ladder*", Offered::LadderToTake},
};

// The "Finisher" list holds the player's finisher name alone.
inline constexpr QStringView FinisherCategory = u"Finisher";

// The lists that do not depend on the match. The "Attack" and "Top Rope" lists are left out:
// no category ever offers them, and none of their moves is done.
struct MoveList {
    QStringView category;
    std::span<const QStringView> moves;
};
inline constexpr MoveList FixedMoveLists[] = {
    {u"Strike", StrikeMoves}, {u"Hold", HoldMoves},   {u"Run", RunMoves},
    {u"Ladder", LadderMoves}, {u"Chair", ChairMoves},
};

// ChairState and LadderState: the prop can be taken (1) or is in hand (2).
inline constexpr std::int16_t PropAvailable = 1;
inline constexpr std::int16_t PropInHand = 2;
