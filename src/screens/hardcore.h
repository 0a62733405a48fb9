#pragma once

#include "app/screen.h"
#include "engine/matchengine.h"
#include "engine/matchview.h"
#include "engine/randomsource.h"
#include "screens/actionpanel.h"
#include "screens/healthbar.h"
#include "screens/logbox.h"

#include <QStringList>

#include <memory>

class ClickLabel;
class ListBox;
class Picture;
class QComboBox;
class QPushButton;

// The match screen: a thin view over the match engine, which it owns with the match's dice. Escape
// leaves it as "<-Leave Game" does. Each turn's start says to screen readers what happened since the
// last one (the new commentary lines and both healths), once, before anything about the focus; keys
// that did nothing re-read the commentary (ReadingKeys).
class hardcore : public Screen, public MatchView {
    Q_OBJECT
public:
    // The game's dice roll with the clock; tests pass dice that script every roll.
    explicit hardcore(std::unique_ptr<RandomSource> dice = std::make_unique<ClockRandom>());
    ~hardcore() override;

    void Form_Load() override; // opens the match before the screen is first seen
    void List1_Click();
    void do1_Click();
    void List2_DblClick();
    void text1_GotFocus();
    void Text1_KeyPress(QKeyEvent* event); // swallows the character
    void Label4_Click();                   // "<-Leave Game" or Escape: closes the screen, then Main

    const MatchEngine& matchEngine() const { return engine; }

    // The commentary's lines as they were said, oldest first (at most KeptLines), and the one the
    // reading keys last read.
    static constexpr qsizetype KeptLines = 200;
    static const QString ReadingKeysHelp; // the screen's description until the first key
    static const QString NoMoveChosen;    // said by "Do it!" with no move chosen
    const QStringList& saidLines() const { return lines; }
    void readLastLine();    // Alt+L
    void readEarlierLine(); // Alt+Left
    void readLaterLine();   // Alt+Right

    // MatchView
    void setCaption(const QString& caption) override;
    void setPanelCaption(const QString& caption) override;
    void setPanelVisible(bool visible) override;
    void setBar1Value(float health) override;
    void setBar2Value(float health) override;
    void setLogLook(int alignment, std::uint32_t rgb) override;
    void setLogText(const QString& text) override;
    void appendLogText(const QString& piece) override;
    QString logText() const override;
    void setEntries(MatchList list, const QStringList& entries) override;
    void select(MatchList list, int index) override;
    QString selectedText(MatchList list) const override;
    void focusMoves() override;
    void showMessage(const QString& text) override;

    HealthBar* Bar1;
    HealthBar* Bar2;
    LogBox* text1;
    ActionPanel* action;
    ListBox* List1;
    ListBox* List2;
    QComboBox* Combo1;
    QPushButton* do1;
    ClickLabel* Label4;
    Picture* Image1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListBox* listBox(MatchList list) const; // List1 or List2
    void sayTurn();                         // what the last move did, as the turn comes back
    void hidePanelNow();

    // A move hides the panel, refills it and shows it again within one handler: the hiding waits
    // for the handler's end, so that nothing of the panel is repainted but what changed in it.
    bool panelHiding = false;
    // The targets' list was set again to the entries it had: "nothing selected" until select() says
    // which, without the drop-down being cleared and filled again in between.
    bool targetsUnselected = false;
    qsizetype logSaid = 0; // how much of the log has been said
    bool firstTurnSaid = false;
    bool movedByKeys = false; // the last press of "Do it!" or the move list was a key's
    QObject* movesViewport = nullptr;
    QStringList lines;
    qsizetype reading = -1;
    // The move list's description: after a pick its category and moves, else the chosen move.
    void sayMoveListHelp(bool picked);

    std::unique_ptr<RandomSource> dice;
    MatchEngine engine;
};
