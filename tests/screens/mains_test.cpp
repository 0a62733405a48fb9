#include "screentest.h"

#include "screens/clicklabel.h"
#include "screens/mains.h"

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

// The menu is worked by mouse alone, and the click areas are named for screen readers.
TEST_F(MainMenu, ClickAreasTakeNoFocusAndCarryTheEntryNames) {
    const std::pair<QWidget*, const char*> areas[] = {{menu->Label9, "Match"},
                                                      {menu->Label10, "Editor"},
                                                      {menu->Label11, "About"},
                                                      {menu->Label12, "Exit"}};
    for (const auto& [area, name] : areas) {
        EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(area->accessibleName(), QString::fromLatin1(name));
    }
}
