#include "screentest.h"

#include "roster/roster.h"
#include "screens/announcer.h"
#include "screens/wedit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <algorithm>

namespace {

class Editor : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        editor = open<wedit>();
        Activate(editor);
    }

    QColor background(QLineEdit* box) const { return box->palette().color(QPalette::Base); }

    wedit* editor = nullptr;
};

const QColor LightGrey(192, 192, 192);

} // namespace

// The hint of each box, joined from its pieces with nothing in between; focusing a drop-down or a
// button leaves the last hint shown.
TEST_F(Editor, EachTextBoxShowsItsHintWhenFocused) {
    editor->Combo4->setCurrentIndex(1); // opens the manager-name box
    const std::pair<QLineEdit*, const char*> hints[] = {
        {editor->Text1, "Example: Vance Morrow, don't use \"\" please"},
        {editor->Text2, "Example: The Foreman, but don't use \"\""},
        {editor->Text3, "Example: 320"},
        {editor->Text4, "Example: 6'1 (no \"\")"},
        {editor->Text5, "Example: The Scorpion Deathlock"},
        {editor->Text6, "Example: Ravella (blank for none)"},
    };
    for (const auto& [box, hint] : hints) {
        editor->Combo1->setFocus();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(editor->t->text(), QString::fromLatin1(hint));
        // What a screen reader reads: the hint itself.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->t)->text(QAccessible::Name),
                  QString::fromLatin1(hint));
    }
    editor->Text4->setFocus();
    QTest::keyClick(editor->Text4, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->Combo1);
    EXPECT_EQ(editor->t->text(), QStringLiteral("Example: 6'1 (no \"\")"));
    EXPECT_EQ(editor->t->textFormat(), Qt::PlainText);
}

// Screen readers speak each box's hint with the box, as its description; the label shows it as ever.
// The manager-name box says too where it is in the keyboard order, which is not where it lies.
TEST_F(Editor, EachTextBoxCarriesItsHintForScreenReaders) {
    editor->Combo4->setCurrentIndex(1); // opens the manager-name box
    for (QLineEdit* box :
         {editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Text5, editor->Text6}) {
        box->setFocus(Qt::TabFocusReason);
        const QString heard =
            box == editor->Text6
                ? editor->t->text() + QStringLiteral(". Before Mananger Style in the Tab order.")
                : editor->t->text();
        EXPECT_FALSE(editor->t->text().isEmpty());
        EXPECT_EQ(box->accessibleDescription(), heard);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description), heard);
    }
}

// Each drop-down's current entry is its description on AT-SPI, where Qt 6.4 gives Orca no value.
TEST_F(Editor, EachDropDownCarriesItsEntryForScreenReaders) {
    for (QComboBox* list : {editor->Combo1, editor->Combo2, editor->Combo3, editor->Combo4}) {
        list->setCurrentIndex(2);
#ifdef Q_OS_WIN
        EXPECT_TRUE(list->accessibleDescription().isEmpty()); // UI Automation reads the value itself
#else
        EXPECT_EQ(list->accessibleDescription(), list->currentText());
#endif
    }
}

// A save is said to screen readers ("Wrestler saved."), each time, with nothing shown; a failed one
// says nothing of the kind (its box says why).
TEST_F(Editor, ASaveIsHeardAndNotSeen) {
    QStringList said;
    SetAnnouncementHookForTesting([&](const QString& message) { said.append(message); });
    editor->Text1->setText(QStringLiteral("Rex"));
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_EQ(said, QStringList{"Wrestler saved."});
    QTest::keyClick(editor->Command1, Qt::Key_Space);
    EXPECT_EQ(said, (QStringList{"Wrestler saved.", "Wrestler saved."}));
    // Where announcements go through an object (Qt 6.4 on AT-SPI), it draws nothing and takes no
    // click: the screen looks the same without it. Qt 6.8 sends events and makes no such object.
    if constexpr (!SendsAnnouncementEvents) {
        auto* announcer = editor->findChild<Announcer*>();
        ASSERT_NE(announcer, nullptr);
        EXPECT_TRUE(announcer->size().isEmpty());
        EXPECT_TRUE(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage withIt = editor->grab().toImage();
        announcer->hide();
        EXPECT_EQ(editor->grab().toImage(), withIt);
        EXPECT_EQ(announcer->accessibleName(), QStringLiteral("Wrestler saved."));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    } else {
        EXPECT_EQ(editor->findChild<Announcer*>(), nullptr);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The screen opens on the name box with its hint, the four lists on their first items.
TEST_F(Editor, OpensOnTheNameBoxWithTheFirstItemsChosen) {
    EXPECT_EQ(QApplication::focusWidget(), editor->Text1);
    EXPECT_EQ(editor->t->text(), QStringLiteral("Example: Vance Morrow, don't use \"\" please"));
    EXPECT_EQ(editor->Combo1->currentText(), QStringLiteral("Jobber"));
    EXPECT_EQ(editor->Combo2->currentText(), QStringLiteral("High Flyier"));
    EXPECT_EQ(editor->Combo3->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(editor->Combo4->currentText(), QStringLiteral("None"));
    EXPECT_EQ(editor->Combo2->count(), 6);
}

// The manager name is open, on white, unless the style is "None"; what was typed stays either way.
TEST_F(Editor, ManagerNameFollowsTheManagerStyle) {
    EXPECT_FALSE(editor->Text6->isEnabled());
    EXPECT_EQ(background(editor->Text6), LightGrey);
    editor->Combo4->setCurrentIndex(3);
    EXPECT_TRUE(editor->Text6->isEnabled());
    EXPECT_EQ(background(editor->Text6), QColor(Qt::white));
    editor->Text6->setText(QStringLiteral("Ravella"));
    editor->Combo4->setCurrentIndex(0);
    EXPECT_FALSE(editor->Text6->isEnabled());
    EXPECT_EQ(background(editor->Text6), LightGrey);
    EXPECT_EQ(editor->Text6->text(), QStringLiteral("Ravella"));
}

// A manager name kept in the disabled box is drawn clearly darker than the box's light grey, which
// stays as it is around the text.
TEST_F(Editor, AKeptManagerNameIsReadableInTheDisabledBox) {
    editor->Text6->setText(QStringLiteral("WWWW"));
    ASSERT_FALSE(editor->Text6->isEnabled());
    const QImage drawn = editor->Text6->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width() / 2; ++x) {
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        }
    }
    EXPECT_LT(darkest, 100);
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 8, drawn.height() / 2), LightGrey);
}

// Tab runs through the boxes as laid down, the manager name before the manager style, skipping the
// manager name while it is closed.
TEST_F(Editor, TabOrderPutsTheManagerNameBeforeTheStyle) {
    const auto walk = [&](QList<QWidget*> order) {
        editor->Text1->setFocus();
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
        }
    };
    walk({editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Combo1, editor->Combo2,
          editor->Text5, editor->Combo3, editor->Combo4, editor->Command1, editor->Command2, editor->Text1});
    editor->Combo4->setCurrentIndex(4);
    walk({editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Combo1, editor->Combo2,
          editor->Text5, editor->Combo3, editor->Text6, editor->Combo4, editor->Command1, editor->Command2});
}

// Save appends the record and empties the boxes; the lists and the manager box's state stay.
TEST_F(Editor, SaveAppendsTheRecordAndEmptiesTheBoxes) {
    const QByteArray untouched("\r\n\r\n\r\n\r\n0\r\n0\r\n\r\n0\r\n0\r\n\r\n");
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_EQ(rosterBytes(), untouched);

    editor->Combo4->setCurrentIndex(3);
    QTest::keyClicks(editor->Text6, QStringLiteral("Ravella"));
    editor->Combo4->setCurrentIndex(0);
    QTest::keyClicks(editor->Text1, QStringLiteral("<b>Rex</b>"));
    QTest::keyClicks(editor->Text4, QStringLiteral("6'1"));
    editor->Combo2->setCurrentIndex(5);
    editor->Combo3->setCurrentIndex(4);
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_EQ(rosterBytes(),
              untouched + QByteArray("<b>Rex</b>\r\n\r\n\r\n6'1\r\n0\r\n5\r\n\r\n4\r\n0\r\nRavella\r\n"));
    for (QLineEdit* box :
         {editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Text5, editor->Text6}) {
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_FALSE(editor->Text6->isEnabled());
    EXPECT_EQ(editor->Combo2->currentIndex(), 5);

    editor->Combo4->setCurrentIndex(4);
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_TRUE(editor->Text6->isEnabled());
    EXPECT_EQ(background(editor->Text6), QColor(Qt::white));
    EXPECT_EQ(editor->Combo4->currentText(), QStringLiteral("Attack all the time"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_NE(shown<wedit>(), nullptr);
}

// A save that fails says why; the file is left as it was and the boxes keep what was typed.
TEST_F(Editor, AFailedSaveGivesTheReasonAndKeepsTheBoxes) {
    const auto type = [&] {
        editor->Text1->setText(QStringLiteral("Rex"));
        editor->Text5->setText(QStringLiteral("Torch Drop"));
    };
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"a folder in the roster's place", [&] { ASSERT_TRUE(QDir().mkpath(rosterPath())); }},
        {"a damaged roster", [&] { writeRoster("half\r\na record\r\n"); }},
        {"a name the file cannot hold", [&] { editor->Text1->setText(QStringLiteral("R\u00e9x \u2603")); }},
    };
    for (const auto& [name, breakIt] : failures) {
        SCOPED_TRACE(name);
        QDir(rosterPath()).removeRecursively();
        QFile::remove(rosterPath());
        type();
        breakIt();
        const QByteArray before = rosterBytes();
        const QString typedName = editor->Text1->text();
        messages.clear();
        QTest::mouseClick(editor->Command1, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(messages[0].text.isEmpty());
        EXPECT_EQ(rosterBytes(), before);
        EXPECT_EQ(editor->Text1->text(), typedName);
        EXPECT_EQ(editor->Text5->text(), QStringLiteral("Torch Drop"));
    }
    EXPECT_TRUE(ends.isEmpty());
}

// A box holds at most what one roster line holds, so no save writes a line that reading refuses; the
// longest text is taken whole. Over such a text the caret stops blinking (each blink repaints the whole
// text), and blinks again once no box holds one.
TEST_F(Editor, BoxesHoldOneRosterLineAndKeepTheCaretStillOverLongTexts) {
    const int blinking = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(blinking, 0);
    for (QLineEdit* box :
         {editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Text5, editor->Text6}) {
        EXPECT_EQ(box->maxLength(), LongestText);
    }
    editor->Text2->setFocus();
    editor->Text2->setText(QString(LongestText + 5, u'a'));
    EXPECT_EQ(editor->Text2->text().size(), LongestText);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    EXPECT_EQ(QApplication::focusWidget(), editor->Text2);
    editor->Text5->setText(QStringLiteral("short"));
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0) << "one long text is enough";
    editor->Text2->setText(QStringLiteral("short again"));
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), blinking);
}
