#pragma once

#include "engine/matchview.h"

#include <array>

// A match screen without widgets: it keeps what a player would see, and what the last turn did to
// the action panel, so a long run can check every turn cheaply.
class SoakView final : public MatchView {
public:
    // What happened to the panel since the last startTurn(), in the order the turn cycle promises.
    struct Trace {
        bool hidden = false;            // the panel was hidden
        bool shownAfterHide = false;    // and shown again after that
        bool categoriesRebuilt = false; // the category list was refilled while hidden
        bool targetsRebuilt = false;    // the target list was refilled while hidden
        bool bar1Written = false;
        bool bar2Written = false;
        int messages = 0;
    };

    void startTurn() { trace = {}; }
    const Trace& lastTrace() const { return trace; }

    bool panelVisible = false;
    float bar1 = -1;
    float bar2 = -1;
    QString lastMessage;

    void setCaption(const QString&) override {}
    void setPanelCaption(const QString&) override {}
    void setPanelVisible(bool visible) override {
        if (!visible)
            trace.hidden = true;
        else if (trace.hidden)
            trace.shownAfterHide = true;
        panelVisible = visible;
    }
    void setBar1Value(float health) override {
        bar1 = health;
        trace.bar1Written = true;
    }
    void setBar2Value(float health) override {
        bar2 = health;
        trace.bar2Written = true;
    }
    void setLogLook(int, std::uint32_t) override {}
    void setLogText(const QString& text) override { log = text; }
    QString logText() const override { return log; }

    void setEntries(MatchList list, const QStringList& entries) override {
        Entries& target = lists[index(list)];
        target.texts = entries;
        target.selected = -1;
        if (trace.hidden && !panelVisible) {
            if (list == MatchList::Categories)
                trace.categoriesRebuilt = true;
            if (list == MatchList::Targets)
                trace.targetsRebuilt = true;
        }
    }
    void select(MatchList list, int at) override { lists[index(list)].selected = at; }
    QString selectedText(MatchList list) const override {
        const Entries& l = lists[index(list)];
        return l.selected >= 0 && l.selected < l.texts.size() ? l.texts[l.selected] : QString();
    }
    void focusMoves() override {}
    void showMessage(const QString& text) override {
        lastMessage = text;
        ++trace.messages;
    }

    const QStringList& entries(MatchList list) const { return lists[index(list)].texts; }
    int selectedIndex(MatchList list) const { return lists[index(list)].selected; }

private:
    struct Entries {
        QStringList texts;
        int selected = -1;
    };
    static std::size_t index(MatchList list) { return static_cast<std::size_t>(list); }

    std::array<Entries, 3> lists;
    QString log;
    Trace trace;
};
