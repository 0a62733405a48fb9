#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The three lists of the action panel.
enum class MatchList {
    Categories, // List1, under "Action:"
    Moves,      // List2, under "Move:"
    Targets,    // Combo1, under "On:"
};

// Everything the match does to the match screen's controls. The screen implements it with widgets;
// tests implement it with plain values and see exactly what a player would see.
class MatchView {
public:
    virtual ~MatchView() = default;

    virtual void setCaption(const QString& caption) = 0;      // the screen's title
    virtual void setPanelCaption(const QString& caption) = 0; // the action panel's frame
    virtual void setPanelVisible(bool visible) = 0;
    virtual void setBar1Value(float health) = 0; // the player's health bar, 0 to 100
    virtual void setBar2Value(float health) = 0; // the opponent's health bar, 0 to 100

    // The log's look for all its text: alignment 2 is centred; rgb is 0xRRGGBB.
    virtual void setLogLook(int alignment, std::uint32_t rgb) = 0;
    // The log's whole text, always plain text, never markup.
    virtual void setLogText(const QString& text) = 0;
    virtual QString logText() const = 0;
    // Appends a piece to the log's whole text: the same as setting the text joined with the piece, which
    // a view may do without copying the whole text (a log of the longest names is tens of megabytes).
    virtual void appendLogText(const QString& piece) { setLogText(logText() + piece); }

    // Replaces a list's entries in the given order, with nothing selected.
    virtual void setEntries(MatchList list, const QStringList& entries) = 0;
    virtual void select(MatchList list, int index) = 0;
    // The selected entry's text, or the empty text when nothing is selected.
    virtual QString selectedText(MatchList list) const = 0;
    virtual void focusMoves() = 0;

    // A modal message with one OK button; returns once it is dismissed.
    virtual void showMessage(const QString& text) = 0;
};
