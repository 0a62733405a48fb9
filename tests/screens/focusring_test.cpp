#include "screentest.h"

#include "roster/roster.h"
#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/focusring.h"
#include "screens/hardcore.h"
#include "screens/listbox.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/wedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

class FocusRing : public ScreenTest {
protected:
    // Whether the ring is drawn around the control: black, white, white just above its top-left
    // corner, in the picture of the whole window.
    static bool DrawnAround(QWidget* control) {
        const QImage image = control->window()->grab().toImage();
        const QPoint corner = control->mapTo(control->window(), QPoint(6, 0));
        return image.pixelColor(corner - QPoint(0, 3)) == QColor(Qt::black) &&
               image.pixelColor(corner - QPoint(0, 2)) == QColor(Qt::white) &&
               image.pixelColor(corner - QPoint(0, 1)) == QColor(Qt::white);
    }
};

struct Opened {
    const char* name;
    std::function<Screen*()> make;
    int tabs; // Tab presses that go once round the screen's controls
};

ListedRoster TwoListed() {
    return Listed({QStringLiteral("Ace"), QStringLiteral("Bull")});
}

} // namespace

// Until a key is pressed nothing is ringed and a click changes nothing the mouse player sees; from the
// first key on, the ring is drawn around the control that has the focus after every Tab, on every
// screen alike.
TEST_F(FocusRing, EveryScreenRingsTheFocusFromTheFirstKeyOn) {
    const Opened screens[] = {
        {"mains", [] { return new Mains; }, 4},
        {"match", [] { return new Match(TwoListed()); }, 6},
        {"hardcore", [] { return new hardcore(std::make_unique<AlwaysHits>()); }, 3},
        {"wedit", [] { return new wedit; }, 11},
        {"about", [] { return new about; }, 2},
    };
    for (const Opened& row : screens) {
        SCOPED_TRACE(row.name);
        ResetFocusRingForTesting();
        Screen* screen = row.make();
        ShowScreen(screen);
        Activate(screen);
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        const QImage before = screen->grab().toImage();
        QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(2, screen->height() - 2)); // the background
        EXPECT_EQ(RingedControl(), nullptr);
        EXPECT_EQ(screen->grab().toImage(), before) << "a click showed a mark";

        for (int tab = 0; tab <= row.tabs; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(RingedControl(), focused) << "after Tab " << tab;
            EXPECT_TRUE(DrawnAround(focused))
                << "after Tab " << tab << " on " << focused->metaObject()->className();
        }
        CloseScreen(screen);
        FinishHandlers();
    }
}

// Once keys are used the ring is there on the next screen at once, around the control that opens with
// the focus, with no key pressed on that screen.
TEST_F(FocusRing, TheNextScreenIsRingedWithoutAnotherKey) {
    auto* menu = open<Mains>();
    Activate(menu);
    QTest::keyClick(menu->Label9, Qt::Key_Down);
    ASSERT_EQ(RingedControl(), menu->Label10);
    QTest::keyClick(menu->Label10, Qt::Key_Return);
    FinishHandlers();
    wedit* editor = shown<wedit>();
    ASSERT_NE(editor, nullptr);
    Activate(editor);
    EXPECT_EQ(RingedControl(), editor->Text1);
    EXPECT_TRUE(DrawnAround(editor->Text1));
}

// Enter on a chosen move does it, as a double-click does; the next turn starts on the categories, and
// the ring is around them. Enter while no move is chosen does nothing.
TEST_F(FocusRing, EnterOnAChosenMoveDoesItAndTheRingFollowsTheTurn) {
    Player.Abbreviation = QStringLiteral("Rex");
    Cpu.Name = QStringLiteral("Bull Varga");
    auto* match = open<hardcore>(std::make_unique<AlwaysHits>());
    Activate(match);
    const auto lines = [match] { return match->logText().count(QStringLiteral("\r\n")); };
    const qsizetype before = lines();
    QTest::keyClick(match->List1, Qt::Key_Down); // Strike, and the focus to its moves
    ASSERT_EQ(QApplication::focusWidget(), match->List2);
    EXPECT_EQ(RingedControl(), match->List2);
    QTest::keyClick(match->List2, Qt::Key_Return);
    EXPECT_EQ(lines(), before) << "Enter with no move chosen";
    QTest::keyClick(match->List2, Qt::Key_Down);
    ASSERT_EQ(match->List2->selectedItems().size(), 1);
    QTest::keyClick(match->List2, Qt::Key_Return);
    FinishHandlers();
    EXPECT_EQ(lines(), before + 1);
    EXPECT_EQ(QApplication::focusWidget(), match->List1);
    EXPECT_EQ(RingedControl(), match->List1);
    EXPECT_TRUE(DrawnAround(match->List1));
    EXPECT_TRUE(messages.isEmpty());
}
