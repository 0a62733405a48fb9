#pragma once

#include "app/screen.h"

class Picture;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The wrestler editor: one record at a time, appended to the roster by Save Wrestler. A hint label
// shows an example for the text box that last got the focus; screen readers speak each box's hint
// with the box, and hear that a save was made.
class wedit : public Screen {
    Q_OBJECT
public:
    wedit();

    void Form_Load() override;
    void Combo4_Click(); // the manager rule: the manager name is open unless the style is "None"
    void text1_GotFocus();
    void Text2_GotFocus();
    void Text3_GotFocus();
    void Text4_GotFocus();
    void Text5_GotFocus();
    void Text6_GotFocus();
    void Command1_Click(); // Save Wrestler
    void Command2_Click(); // Back

    static const QString ManagerNameOpens; // said when a style opens the manager-name box

    QLineEdit* Text1;  // name
    QLineEdit* Text2;  // abbreviation
    QLineEdit* Text3;  // weight
    QLineEdit* Text4;  // height
    QLineEdit* Text5;  // finisher name
    QLineEdit* Text6;  // manager name
    QComboBox* Combo1; // category
    QComboBox* Combo2; // style
    QComboBox* Combo3; // finisher type
    QComboBox* Combo4; // manager style
    QLabel* t;         // the hint
    QPushButton* Command1;
    QPushButton* Command2;
    Picture* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
