#pragma once

#include "app/screen.h"
#include "roster/listednames.h"
#include "roster/roster.h"

class Picture;
class QComboBox;
class QPushButton;

// The match setup screen: the player's and the computer's wrestler, and a match type and gimmick
// that nothing reads. Opened with the roster as read by the menu, which has at least one name.
class Match : public Screen {
    Q_OBJECT
public:
    explicit Match(ListedRoster roster);

    void Form_Load() override;
    void Command1_Click(); // OK: loads both wrestlers and opens the match
    void Command2_Click(); // Back

    QComboBox* Combo1; // the player, sorted ignoring case
    QComboBox* Combo2; // the computer, sorted ignoring case
    QComboBox* Combo3; // match types, in the order of adding
    QComboBox* Combo4; // gimmicks, in the order of adding
    QPushButton* Command1;
    QPushButton* Command2;
    Picture* Image1;

private:
    ListedRoster roster;           // as read, in file order
    BigArray<std::uint32_t> order; // once loaded, the records in the lists' order
};

// What the setup screen says of the roster as it opens: how it doubts the file (a hand editor's slip,
// another encoding), then the problem of a damaged tail; empty when nothing. Shown once while it stays
// the same, not at every visit.
QString RosterMessageOnSetup(const ListedRoster& roster);

// Forgets the message shown last, as at the start of a run. Tests only.
void ForgetShownRosterMessageForTesting();
