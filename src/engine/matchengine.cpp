/*
 * Plays a match one turn at a time, with everything shown going out through the view. Form_Load
 * resets health and props and StartMatch writes the log header; after that, clicks drive the
 * turns. List1_Click fills the move list for the chosen category, and do1_Click turns the chosen
 * text into a kind, a strength and a damage stored in the match state. ResolveMove reads those
 * fields, compares two rolls and lowers at most one side's health, and Main1 then clamps and
 * redraws for the next turn.
 */
#include "engine/matchengine.h"

#include "engine/movecatalogue.h"
#include "engine/randomsource.h"

#include <algorithm>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString MatchTitleText = QStringLiteral("Exploding Barbed Wire Ladder Deathmatch");

// What the computer side says, and what the player loses, when it counters a move of kind 0 to 5.
struct CounterEnding {
    // Starts with a space, because it is appended straight after the word "with".
    QStringView text;
    std::int16_t playerLoss;
};
// Indexed by MoveKind, so the order matters: a countered Slap, kind 5, takes the last entry and
// costs the player 3.
constexpr CounterEnding CounterEndings[] = {
    {u" a Take Down!", 4}, {u" a Back Suplex!", 4}, {u" Punch!", 5},
    {u" a Kick!", 3},      {u" a DDT!", 7},         {u" a Kick!", 3},
};
constexpr std::int16_t WhipKind = 6;
constexpr std::int16_t WhipDamage = 10;

// The bands of CpuHealth, each with its lower bound; health is 0 to 100 when a resolution starts.
struct DefenceBand {
    std::int16_t lowestHealth;
    std::int16_t defenceClass;
};
// Must stay in descending order, since the first band whose bound is reached wins: health 45 fails
// 70 and 50, then gives class 3. Below 10 the class is 1.
constexpr DefenceBand DefenceBands[] = {{70, 5}, {50, 4}, {40, 3}, {10, 2}};

std::int16_t DefenceClassFor(std::int16_t cpuHealth) {
    for (const DefenceBand& band : DefenceBands) {
        if (cpuHealth >= band.lowestHealth) {
            return band.defenceClass;
        }
    }
    return 1;
}

// The result may be negative; Main1 brings it back to 0 before the bars are set.
std::int16_t Lowered(std::int16_t health, std::int16_t loss) {
    return static_cast<std::int16_t>(health - loss);
}

// The match is exact and case-sensitive. The pointer refers to the constant table and stays valid;
// null means no fixed row has that text.
const MoveRow* FindMove(const QString& text) {
    const auto row = std::ranges::find_if(MoveTable, [&](const MoveRow& r) { return r.text == text; });
    return row == std::end(MoveTable) ? nullptr : row;
}

bool IsOffered(Offered when, const MatchState& match) {
    switch (when) {
    case Offered::Always:
        return true;
    case Offered::LadderInHand:
        return match.LadderState == PropInHand;
    case Offered::ChairInHand:
        return match.ChairState == PropInHand;
    case Offered::ChairToTake:
        return match.ChairState == PropAvailable;
    case Offered::LadderToTake:
        return match.LadderState == PropAvailable;
    }
    return false;
}

QStringList OfferedList(std::span<const OfferedEntry> entries, const MatchState& match) {
    QStringList list;
    for (const OfferedEntry& entry : entries) {
        if (IsOffered(entry.when, match)) {
            list.append(entry.text.toString());
        }
    }
    return list;
}

QStringList ToList(std::span<const QStringView> moves) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(moves.size()));
    for (QStringView move : moves) {
        list.append(move.toString());
    }
    return list;
}

} // namespace

MatchEngine::MatchEngine(const Participant& player, const Participant& cpu, RandomSource& dice,
                         MatchView& view)
    : Player(player), Cpu(cpu), dice(dice), view(view) {}

void MatchEngine::Form_Load() {
    match.PlayerHealth = 100;
    match.CpuHealth = 100;
    match.ChairState = PropAvailable;
    match.LadderState = PropAvailable;
    StartMatch();
}

// Keeps health and props as they are, so Form_Load has to set them first.
void MatchEngine::StartMatch() {
    view.setLogLook(2, 0xFFFFFF);
    match.MatchTitle = MatchTitleText;
    view.setCaption(match.MatchTitle);
    view.setPanelCaption(Player.Abbreviation + QStringLiteral(" - Your turn"));
    view.setLogText(match.MatchTitle + QStringLiteral(":") + LineEnd + Player.Name + QStringLiteral(" vs ") +
                    Cpu.Name + LineEnd + LineEnd);
    AppendLog(QStringLiteral("The Match starts!") + LineEnd);
    // The four lines written so far: title, names, a blank one and the start message.
    match.LogEntries = 4;
    FillActionMenu();
    Main1();
}

void MatchEngine::Main1() {
    match.PlayerHealth = std::max<std::int16_t>(match.PlayerHealth, 0);
    match.CpuHealth = std::max<std::int16_t>(match.CpuHealth, 0);
    view.setBar1Value(static_cast<float>(match.PlayerHealth));
    view.setBar2Value(static_cast<float>(match.CpuHealth));
    // The panel is hidden while its lists are rebuilt, and shown again once they are complete.
    view.setPanelVisible(false);
    FillActionMenu();
    view.setPanelVisible(true);
}

void MatchEngine::FillActionMenu() {
    view.setEntries(MatchList::Categories, OfferedList(OfferedCategories, match));

    QStringList targets{Cpu.Name, QStringLiteral("Referee*")};
    if (Cpu.ManagerStyle != 0) {
        targets.append(Cpu.ManagerName);
    }
    view.setEntries(MatchList::Targets, targets);
    // setEntries leaves nothing selected, so the opponent is chosen here as the default; the
    // category list stays unselected until the player picks.
    view.select(MatchList::Targets, 0);
}

// A selected text that matches no category empties the move list.
void MatchEngine::FillMoveList() {
    const QString category = view.selectedText(MatchList::Categories);
    QStringList moves;
    if (category == FinisherCategory) {
        moves.append(Player.FinisherName);
    } else if (category == OtherCategory) {
        moves = OfferedList(OtherMoves, match);
    } else {
        const auto list =
            std::ranges::find_if(FixedMoveLists, [&](const MoveList& l) { return l.category == category; });
        if (list != std::end(FixedMoveLists)) {
            moves = ToList(list->moves);
        }
    }
    view.setEntries(MatchList::Moves, moves);
}

void MatchEngine::List1_Click() {
    view.focusMoves();
    FillMoveList();
}

void MatchEngine::do1_Click() {
    match.MoveName = view.selectedText(MatchList::Moves);
    // Fixed rows come before the finisher, so a finisher named "DDT" would resolve with the
    // table's strength 5 and damage 8, not 2 and 20.
    if (const MoveRow* row = FindMove(match.MoveName)) {
        match.MoveKind = row->kind;
        match.AttackStrength = row->strength;
        match.MoveDamage = row->damage;
    } else if (match.MoveName == Player.FinisherName) {
        match.MoveKind = Player.FinisherType;
        match.AttackStrength = FinisherStrength;
        match.MoveDamage = FinisherDamage;
    } else {
        view.showMessage(QStringLiteral("Not yet done"));
        // No roll is made and the turn does not pass; only MoveName has changed, while the kind,
        // strength and damage of the previous move remain.
        return;
    }
    ResolveMove();
}

// The higher roll wins. At CpuHealth 45 the defence rolls 1 to 3, and a Slap attacks with 1 to 8:
// of 24 equally likely pairs, 18 land, 3 are countered and 3 tie.
void MatchEngine::ResolveMove() {
    dice.ReseedFromClock();
    match.DefenceClass = DefenceClassFor(match.CpuHealth);
    // Defence is drawn before attack; scripted dice depend on that order.
    match.DefenceRoll = dice.DrawOneTo(match.DefenceClass);
    match.AttackRoll = dice.DrawOneTo(match.AttackStrength);
    TrimLog();

    const QString& me = Player.Abbreviation;
    const QString& them = Cpu.Abbreviation;
    if (match.AttackRoll < match.DefenceRoll) {
        // A whip costs the loser WhipDamage in either direction; MoveDamage is not read for this
        // kind.
        if (match.MoveKind == WhipKind) {
            AppendLog(them + QStringLiteral(" reverses the iris whip and trows ") + me +
                      QStringLiteral(" on the exploding barbed wire!") + LineEnd);
            match.PlayerHealth = Lowered(match.PlayerHealth, WhipDamage);
        } else {
            // A kind outside 0 to 6 (no loaded wrestler has one) is countered as kind 0, so the
            // line is always whole.
            const bool known = match.MoveKind >= 0 && match.MoveKind < std::ssize(CounterEndings);
            const CounterEnding& ending = CounterEndings[known ? match.MoveKind : 0];
            // No line end here: the counter's text completes the same log line.
            AppendLog(them + QStringLiteral(" Counters the ") + match.MoveName + QStringLiteral(" with"));
            AppendLog(ending.text.toString() + LineEnd);
            match.PlayerHealth = Lowered(match.PlayerHealth, ending.playerLoss);
        }
    } else if (match.DefenceRoll < match.AttackRoll) {
        if (match.MoveKind == WhipKind) {
            AppendLog(me + QStringLiteral(" whips ") + them +
                      QStringLiteral(" on the exploding barbed wire!!") + LineEnd);
            match.CpuHealth = Lowered(match.CpuHealth, WhipDamage);
        } else {
            AppendLog(me + QStringLiteral(" ") + match.MoveName + QStringLiteral("s ") + them + LineEnd);
            match.CpuHealth = Lowered(match.CpuHealth, match.MoveDamage);
        }
    } else {
        // Equal rolls cost neither side health.
        AppendLog(them + QStringLiteral(" moves away from ") + me + QStringLiteral("'s attack") + LineEnd);
    }
    Main1();
}

// Called once per resolution, before its text, so a clear never splits a turn's line. From the
// starting 4, the count reaches 21 after 17 resolutions; the 18th clears the log and leaves the
// count at 2.
void MatchEngine::TrimLog() {
    if (match.LogEntries > 20) {
        view.setLogText(QString());
        match.LogEntries = 1;
    }
    ++match.LogEntries;
}

void MatchEngine::AppendLog(const QString& piece) {
    view.appendLogText(piece);
}
