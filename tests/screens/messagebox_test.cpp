#include "app/messagebox.h"
#include "app/screen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

QString Unbroken(QString text) {
    return text.remove(QChar(0x200b));
}

} // namespace

// Places to break come after path separators and inside long runs, never inside a character made of
// two code units or before a mark; taking them out again gives back the text.
TEST(MessageBox, LineBreakChancesKeepTheText) {
    const QString path = QStringLiteral("/home/player/Games/Skarnox/skarnox-0.666-linux-x86_64/wrs.dat");
    const QString broken = WithLineBreakChances(path);
    EXPECT_EQ(Unbroken(broken), path);
    EXPECT_GE(broken.count(QChar(0x200b)), 6);
    EXPECT_EQ(WithLineBreakChances(QStringLiteral("No match for </b> in a/b.")),
              QStringLiteral("No match for </b> in a/b.")); // short words stay as they are
    const QString marks =
        QString(40, QChar(u'e')) + QString(QChar(0x0301)) + QString::fromUtf16(u"\U0001F600");
    const QString brokenMarks = WithLineBreakChances(marks);
    EXPECT_EQ(Unbroken(brokenMarks), marks);
    for (qsizetype i = 0; i + 1 < brokenMarks.size(); ++i) {
        if (brokenMarks[i + 1] == QChar(0x200b)) {
            EXPECT_FALSE(brokenMarks[i].isHighSurrogate());
            EXPECT_FALSE(i + 2 < brokenMarks.size() && brokenMarks[i + 2].isMark());
        }
    }
}

// A message that names a long path keeps the box at its usual width, at most half the screen, and
// shows the path whole on several lines, none of it cut off.
TEST(MessageBox, ALongPathWrapsInsideABoxOfReasonableWidth) {
    QString folder = QStringLiteral("C:\\Users\\player\\AppData\\Local");
    for (int i = 0; i < 8; ++i)
        folder += QStringLiteral("\\SkarnoxGamesKeptInAFolderNumber%1").arg(i);
    const QString text = QStringLiteral("The wrestler was not saved: the roster file %1\\wrs.dat cannot be "
                                        "opened for writing: Access is denied.")
                             .arg(folder);
    std::unique_ptr<QMessageBox> box = NewMessageBox(text);
    box->show();
    QApplication::processEvents();
    const int screen = box->screen()->availableGeometry().width();
    EXPECT_LE(box->width(), std::max(screen / 2, 500) + 100) << "screen " << screen;
    QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Unbroken(label->text()), text);
    EXPECT_TRUE(label->wordWrap());
    // All of it fits: the label is as tall as its wrapped text needs, and no wider than the box.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->geometry().right(), box->width());
    EXPECT_GE(label->height(), 5 * label->fontMetrics().height()) << "the path is on several lines";
    box->close();
}

// A screen reader that misses the box's own announcement (the key that opened it let go late) still
// reads the whole text with the button that has the focus, without the places to break; the drawn
// text is kept from screen readers, so that one that does not miss it hears the text once too.
TEST(MessageBox, TheFocusedButtonCarriesTheWholeText) {
    const QString text = QStringLiteral("The roster C:\\Users\\player\\AppData\\Local\\SkarnoxGames\\wrs.dat "
                                        "is in use by another program.");
    std::unique_ptr<QMessageBox> box = NewMessageBox(text);
    box->show();
    QApplication::processEvents();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(box->focusWidget(), ok);
    EXPECT_EQ(ok->accessibleDescription(), text);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QChar(u'\u200b'))); // drawn with its places to break
    QAccessibleInterface* drawn = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->state().invisible);
    EXPECT_TRUE(drawn->text(QAccessible::Name).isEmpty());
    box->close();
}

// A box too short for its own width is still wide enough for its whole title and a window manager's
// buttons beside it, so the title is never cut down to ".".
TEST(MessageBox, AShortMessageLeavesRoomForTheWholeTitle) {
    std::unique_ptr<QMessageBox> box = NewMessageBox(QStringLiteral("Not yet done"));
    box->show();
    QApplication::processEvents();
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("WinSkarnox")) + 100);
    box->close();
}

// A box opens centred over the screen beneath it where that screen was put, even while the toolkit
// believes the screen is somewhere else (as under a window manager that has just mapped it).
TEST(MessageBox, ABoxOpensCentredOverWhereTheScreenWasPut) {
    auto* screen = new Screen(QStringLiteral("Match"), QSize(377, 257), Qt::black);
    ShowScreen(screen);
    const QRect placed = screen->PlacedFrame();
    ASSERT_TRUE(placed.isValid());
    screen->move(0, 0); // what the toolkit may report for a while
    std::unique_ptr<QMessageBox> box = NewMessageBox(QStringLiteral("There are no wrestlers yet."), screen);
    box->show();
    QApplication::processEvents();
    EXPECT_LE((box->frameGeometry().center() - placed.center()).manhattanLength(), 2)
        << "box at " << box->frameGeometry().x() << "," << box->frameGeometry().y();
    box->close();
    CloseScreen(screen);
}
