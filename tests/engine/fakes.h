#pragma once

// Test doubles for the match engine: a view that keeps what the screen would show as plain values,
// and dice whose every roll is scripted. Header-only so any test folder can include it.

#include "engine/matchengine.h"
#include "engine/matchview.h"
#include "engine/participant.h"
#include "engine/randomsource.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <utility>

// The match screen as plain values. A selection index out of range is a test failure, as it would
// be a runtime error on the real screen.
class FakeView final : public MatchView {
public:
    struct ListState {
        QStringList entries;
        int selected = -1; // -1: nothing selected
    };

    QString caption;
    QString panelCaption;
    bool panelVisible = false;
    int panelHides = 0;
    int panelShows = 0;
    float bar1 = -1.0f;
    float bar2 = -1.0f;
    QString log = QStringLiteral("RichText"); // the box's design-time content
    int logWrites = 0;
    int logAlignment = 0;
    std::uint32_t logRgb = 0;
    int logLookSets = 0;
    int logWritesAtLook = -1; // how many text writes came before the look was set
    std::array<ListState, 3> lists;
    int moveFocuses = 0;
    QStringList messages;

    void setCaption(const QString& text) override { caption = text; }
    void setPanelCaption(const QString& text) override { panelCaption = text; }
    void setPanelVisible(bool visible) override {
        panelVisible = visible;
        ++(visible ? panelShows : panelHides);
    }
    void setBar1Value(float health) override { bar1 = health; }
    void setBar2Value(float health) override { bar2 = health; }
    void setLogLook(int alignment, std::uint32_t rgb) override {
        logAlignment = alignment;
        logRgb = rgb;
        logWritesAtLook = logWrites;
        ++logLookSets;
    }
    void setLogText(const QString& text) override {
        log = text;
        ++logWrites;
    }
    QString logText() const override { return log; }
    void setEntries(MatchList list, const QStringList& entries) override { at(list) = {entries, -1}; }
    void select(MatchList list, int index) override {
        if (index < 0 || index >= at(list).entries.size()) {
            ADD_FAILURE() << "selection index " << index << " out of range";
            return;
        }
        at(list).selected = index;
    }
    QString selectedText(MatchList list) const override {
        const ListState& l = at(list);
        return l.selected < 0 ? QString() : l.entries.at(l.selected);
    }
    void focusMoves() override { ++moveFocuses; }
    void showMessage(const QString& text) override { messages.append(text); }

    ListState& at(MatchList list) { return lists[static_cast<std::size_t>(list)]; }
    const ListState& at(MatchList list) const { return lists[static_cast<std::size_t>(list)]; }
    const QStringList& entries(MatchList list) const { return at(list).entries; }

    // Selects the entry with this text, as a player's click would; false when the list lacks it.
    bool pick(MatchList list, const QString& text) {
        const auto index = at(list).entries.indexOf(text);
        if (index < 0) {
            return false;
        }
        at(list).selected = static_cast<int>(index);
        return true;
    }

    // The log's lines without their CR LF; a text not ending in CR LF is a failure.
    QStringList logLines() const {
        if (log.isEmpty()) {
            return {};
        }
        EXPECT_TRUE(log.endsWith(QStringLiteral("\r\n"))) << "partial line in the log";
        QStringList lines = log.split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
};

// Dice that return scripted rolls. Each roll is scripted with the N the engine must ask for; any
// other N, or a draw beyond the script, is a test failure.
class ScriptedDice final : public RandomSource {
public:
    int reseeds = 0;
    int drawsSinceReseed = 0;

    // Queues the two rolls of one resolution: the defence roll (out of defenceClass), then the
    // attack roll (out of attackStrength).
    ScriptedDice& resolution(std::int16_t defenceClass, std::int16_t defenceRoll, std::int16_t attackStrength,
                             std::int16_t attackRoll) {
        script.push_back({defenceClass, defenceRoll});
        script.push_back({attackStrength, attackRoll});
        return *this;
    }
    ScriptedDice& roll(std::int16_t n, std::int16_t value) {
        script.push_back({n, value});
        return *this;
    }
    bool exhausted() const { return script.empty(); }

    void ReseedFromClock() override {
        ++reseeds;
        drawsSinceReseed = 0;
    }
    double DrawUniform() override {
        ADD_FAILURE() << "the engine draws whole numbers only";
        return 0.0;
    }
    std::int16_t DrawOneTo(std::int16_t n) override {
        ++drawsSinceReseed;
        if (script.empty()) {
            ADD_FAILURE() << "unscripted roll out of " << n;
            return 1;
        }
        const auto [expectedN, value] = script.front();
        script.pop_front();
        EXPECT_EQ(n, expectedN) << "roll asked for the wrong N";
        return value;
    }

private:
    std::deque<std::pair<std::int16_t, std::int16_t>> script;
};

// Reproducible dice for long games: a fixed-seed generator; reseeds and draws are only counted.
class SeededDice final : public RandomSource {
public:
    explicit SeededDice(std::uint64_t seed) : generator(seed) {}
    long long reseeds = 0;
    long long draws = 0;
    void ReseedFromClock() override { ++reseeds; }
    double DrawUniform() override {
        ++draws;
        return static_cast<double>(generator() >> 11) * 0x1p-53;
    }

private:
    std::mt19937_64 generator;
};

// A match between two known wrestlers, on a fake screen, with any dice.
//   ABC "Alpha Bravo Charlie", finisher "Skull Crusher" of type 2, against
//   XYZ "Xavier Yank Zulu", no manager.
template <typename Dice = ScriptedDice> struct Ringside {
    Participant player{QStringLiteral("Alpha Bravo Charlie"),
                       QStringLiteral("ABC"),
                       QStringLiteral("Skull Crusher"),
                       QString(),
                       0,
                       0,
                       2,
                       0};
    Participant cpu{QStringLiteral("Xavier Yank Zulu"),
                    QStringLiteral("XYZ"),
                    QStringLiteral("Big Drop"),
                    QStringLiteral("Manny"),
                    0,
                    0,
                    0,
                    0};
    FakeView view;
    Dice dice;
    MatchEngine engine{player, cpu, dice, view};

    template <typename... Args> explicit Ringside(Args&&... args) : dice(std::forward<Args>(args)...) {}

    // Picks a category and then a move, as a player clicks them; false when either is not offered.
    bool choose(const QString& category, const QString& move) {
        if (!view.pick(MatchList::Categories, category)) {
            return false;
        }
        engine.List1_Click();
        return view.pick(MatchList::Moves, move);
    }
    MatchState& state() { return engine.mutableState(); }
};
