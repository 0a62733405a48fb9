#include "screentest.h"

#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/focusring.h"
#include "screens/mains.h"
#include "screens/wedit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include <QTest>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// Centres of the four entries' click areas, a point of picture between the first two, and a point
// on the title.
const QPoint Entry[] = {{64, 40}, {64, 120}, {64, 200}, {64, 280}};
const QPoint PictureBetween(64, 80);
const QPoint Title(330, 30);

class MainMenu : public ScreenTest {
protected:
    // The fill colours of the four ovals as drawn, read beside each caption.
    QList<QColor> ovals() {
        const QImage image = menu->grab().toImage();
        QList<QColor> colours;
        for (const QPoint& entry : Entry) {
            colours.append(image.pixelColor(entry.x() - 40, entry.y()));
        }
        return colours;
    }

    // Whether each entry shows the focus ring as drawn: black, white, white just above its click
    // area, which no oval reaches.
    QList<bool> marked() {
        const QImage image = menu->grab().toImage();
        QList<bool> shown;
        for (ClickLabel* area : {menu->Label9, menu->Label10, menu->Label11, menu->Label12}) {
            const QPoint above = area->geometry().topLeft() + QPoint(20, 0);
            shown.append(image.pixelColor(above - QPoint(0, 3)) == QColor(Qt::black) &&
                         image.pixelColor(above - QPoint(0, 2)) == QColor(Qt::white) &&
                         image.pixelColor(above - QPoint(0, 1)) == QColor(Qt::white) &&
                         RingedControl() == area);
        }
        return shown;
    }

    void SetUp() override {
        ScreenTest::SetUp();
        menu = open<Mains>();
    }

    Mains* menu = nullptr;
};

} // namespace

// Each report over an entry reddens its oval; the picture between entries turns all four yellow.
TEST_F(MainMenu, HoverReddensOnlyTheOvalUnderThePointer) {
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Yellow, Yellow}));
    QTest::mouseMove(menu, Entry[0]);
    EXPECT_EQ(ovals(), (QList<QColor>{Red, Yellow, Yellow, Yellow}));
    QTest::mouseMove(menu, PictureBetween);
    QTest::mouseMove(menu, Entry[1]);
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Red, Yellow, Yellow}));
}

// Without a report on the picture in between, both entries stay red; the title changes nothing.
TEST_F(MainMenu, FastMovesAndTheTitleLeaveColoursAsTheyAre) {
    QTest::mouseMove(menu, Entry[2]);
    QTest::mouseMove(menu, Entry[3]);
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Red, Red}));
    QTest::mouseMove(menu, Title);
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Red, Red}));
    QTest::mouseMove(menu, PictureBetween);
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Yellow, Yellow}));
}

// The captions lie under the click areas: the pointer on a caption is over that entry.
TEST_F(MainMenu, CaptionsCountAsTheirEntry) {
    const std::pair<QLabel*, ClickLabel*> entries[] = {{menu->Label4, menu->Label9},
                                                       {menu->Label5, menu->Label10},
                                                       {menu->Label6, menu->Label11},
                                                       {menu->Label7, menu->Label12}};
    for (const auto& [caption, area] : entries) {
        EXPECT_EQ(menu->childAt(caption->geometry().center()), area) << caption->text().toStdString();
    }
    QTest::mouseMove(menu, menu->Label6->geometry().center());
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Red, Yellow}));
}

// Exit ends the program at once, without closing the menu first.
TEST_F(MainMenu, ExitEndsTheProgramWithTheMenuStillOpen) {
    QTest::mouseClick(menu->Label12, Qt::LeftButton);
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_EQ(shown<Mains>(), menu);
    EXPECT_TRUE(menu->isVisible());
}

// The click areas take the focus from keys alone (a click moves none) and carry the entry names for
// screen readers, which hear them as buttons.
TEST_F(MainMenu, ClickAreasTakeTheFocusFromKeysAloneAndCarryTheEntryNames) {
    const std::pair<QWidget*, const char*> areas[] = {{menu->Label9, "Match"},
                                                      {menu->Label10, "Editor"},
                                                      {menu->Label11, "About"},
                                                      {menu->Label12, "Exit"}};
    for (const auto& [area, name] : areas) {
        EXPECT_EQ(area->focusPolicy(), Qt::TabFocus);
        EXPECT_EQ(area->accessibleName(), QString::fromLatin1(name));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(area)->role(), QAccessible::Button);
    }
    Activate(menu);
    QTest::mouseClick(menu->Label12, Qt::LeftButton); // Exit, recorded: the menu stays
    EXPECT_EQ(QApplication::focusWidget(), menu->Label9);
}

// Match has the focus when the menu opens, with no focus mark until a key is pressed.
TEST_F(MainMenu, MatchHasTheFocusOnOpeningWithNoMarkBeforeAKey) {
    Activate(menu);
    EXPECT_EQ(QApplication::focusWidget(), menu->Label9);
    EXPECT_EQ(marked(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Yellow, Yellow}));
}

// Tab and the arrow keys go down the entries, Shift+Tab and the arrows up and left go back up, each
// way round; the focused entry alone shows the mark, and the ovals keep their colours.
TEST_F(MainMenu, TabShiftTabAndTheArrowsMoveOverTheEntries) {
    Activate(menu);
    ClickLabel* const entries[] = {menu->Label9, menu->Label10, menu->Label11, menu->Label12};
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_Tab, 1},     {Qt::Key_Tab, 2},     {Qt::Key_Tab, 3}, {Qt::Key_Tab, 0},
        {Qt::Key_Backtab, 3}, {Qt::Key_Down, 0},    {Qt::Key_Up, 3},  {Qt::Key_Left, 2},
        {Qt::Key_Right, 3},   {Qt::Key_Up, 2},      {Qt::Key_Up, 1},  {Qt::Key_Down, 2},
        {Qt::Key_Backtab, 1}, {Qt::Key_Backtab, 0},
    };
    for (const auto& [key, to] : steps) {
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_EQ(QApplication::focusWidget(), entries[to]) << "key " << key;
        QList<bool> expected{false, false, false, false};
        expected[to] = true;
        EXPECT_EQ(marked(), expected) << "key " << key;
        EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Yellow, Yellow})) << "key " << key;
    }
}

// The mouse keeps its colour rules whatever the keyboard did: keys move the focus and its mark, never
// an oval's colour.
TEST_F(MainMenu, KeysLeaveTheHoverColoursAlone) {
    Activate(menu);
    QTest::mouseMove(menu, PictureBetween); // the pointer may still be where an earlier test left it
    QTest::mouseMove(menu, Entry[2]);
    ASSERT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Red, Yellow}));
    QTest::keyClick(menu->Label9, Qt::Key_Down);
    QTest::keyClick(menu->Label10, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), menu->Label11);
    EXPECT_EQ(marked(), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Red, Yellow}));
    QTest::mouseMove(menu, PictureBetween);
    EXPECT_EQ(ovals(), (QList<QColor>{Yellow, Yellow, Yellow, Yellow}));
    EXPECT_EQ(marked(), (QList<bool>{false, false, true, false}));
}

// Enter or Space on an entry does what its click does.
TEST_F(MainMenu, EnterOrSpacePressesTheFocusedEntry) {
    Activate(menu);
    QTest::keyClick(menu->Label9, Qt::Key_Return); // Match, with no wrestlers yet
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, NoWrestlersMessage(QString()));
    EXPECT_EQ(shown<Mains>(), menu);

    QTest::keyClick(menu->Label12, Qt::Key_Enter); // Exit, on the keypad
    EXPECT_EQ(ends, QList<int>{0});

    QTest::keyClick(menu->Label10, Qt::Key_Space); // Editor
    FinishHandlers();
    wedit* editor = shown<wedit>();
    ASSERT_NE(editor, nullptr);
    CloseScreen(editor);
    FinishHandlers();

    Mains* again = open<Mains>();
    Activate(again);
    QTest::keyClick(again->Label11, Qt::Key_Return); // About
    FinishHandlers();
    EXPECT_NE(shown<about>(), nullptr);
}
