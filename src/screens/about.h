#pragma once

#include "app/screen.h"

class Picture;
class QLabel;
class QPushButton;

// The credits. Both buttons lead back to the menu; "You Suck" first shows a message while no
// screen is open.
class about : public Screen {
    Q_OBJECT
public:
    about();

    void Command1_Click(); // "You RULE!"
    void Command2_Click(); // "You Suck"

    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label13; // the home page, drawn like a link; it reacts to nothing
    Picture* Image1;
};

inline constexpr const char* YouSuckMessage =
    "Ahhhh! You bastard! Delete this game from your computer RIGHT NOW!";
