#pragma once

#include "app/screen.h"

class ClickLabel;
class Picture;
class QLabel;
class Shape;

// The main menu: four ovals on the left that turn red under the mouse, each under an invisible
// click area. The keyboard works it too: the click areas take the focus from keys alone (Match on
// opening), Tab, Shift+Tab and the arrow keys move between them, Enter or Space presses one, and the
// focused one shows a dotted focus mark once a key has been pressed. The keyboard never changes the
// ovals' colours, which follow the mouse alone.
class Mains : public Screen {
    Q_OBJECT
public:
    Mains();

    void Label9_Click();  // Match
    void Label10_Click(); // Editor
    void Label11_Click(); // About
    void Label12_Click(); // Exit: ends the program at once
    void Label9_MouseMove();
    void Label10_MouseMove();
    void Label11_MouseMove();
    void Label12_MouseMove();
    void Image1_MouseMove();

    ClickLabel* Label9;
    ClickLabel* Label10;
    ClickLabel* Label11;
    ClickLabel* Label12;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    Shape* Shape1;
    Shape* Shape2;
    Shape* Shape3;
    Shape* Shape4;
    Picture* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// What "Match" says when the roster holds no whole record yet.
QString NoWrestlersMessage(const QString& problem);
// What it says when the roster cannot be read at all: never that there are no wrestlers.
QString UnreadableRosterMessage(const QString& problem);
