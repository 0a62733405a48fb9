#include "screentest.h"

#include "roster/roster.h"
#include "roster/showntext.h"
#include "screens/announcer.h"
#include "screens/clicklabel.h"
#include "screens/hardcore.h"
#include "screens/listbox.h"
#include "screens/mains.h"
#include "screens/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
    }
    return texts;
}

// The draws in this order, over and over.
class Scripted final : public RandomSource {
public:
    explicit Scripted(QList<double> draws) : draws(std::move(draws)) {}
    void ReseedFromClock() override {}
    double DrawUniform() override { return draws[next++ % draws.size()]; }

private:
    QList<double> draws;
    qsizetype next = 0;
};

class MatchScreen : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Player.Name = QStringLiteral("<b>Rex</b>");
        Player.Abbreviation = QStringLiteral("<i>R</i>");
        Player.FinisherName = QStringLiteral("Torch Drop");
        Cpu.Name = QStringLiteral("Bull Varga");
        Cpu.Abbreviation = QStringLiteral("Bull");
        match = open<hardcore>(std::make_unique<AlwaysHits>());
        Activate(match);
    }

    // Picks a category with the mouse and then a move, as the player does.
    void choose(const QString& category, const QString& move) {
        const auto found = match->List1->findItems(category, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        match->List1->setCurrentItem(found.first());
        const auto moves = match->List2->findItems(move, Qt::MatchExactly);
        ASSERT_EQ(moves.size(), 1);
        match->List2->setCurrentItem(moves.first());
    }

    qsizetype logLines() const { return match->logText().count(QStringLiteral("\r\n")); }

    // A point of the list's viewport, in the screen's window, where the platform delivers clicks.
    QPoint inWindow(const ListBox* list, QPoint point) const { return list->viewport()->mapTo(match, point); }
    QPoint onEntry(const ListBox* list, int row) const {
        return inWindow(list, list->visualItemRect(list->item(row)).center());
    }
    // Just above the list's bottom edge, below its last entry.
    QPoint belowEntries(const ListBox* list) const {
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        EXPECT_LT(last.bottom(), list->viewport()->height() - 3) << "the list has no empty part";
        return inWindow(list, {list->viewport()->width() / 2, list->viewport()->height() - 2});
    }
    QPoint onSelected(const ListBox* list) const {
        EXPECT_EQ(list->selectedItems().size(), 1);
        return onEntry(list, list->currentRow());
    }
    static QString selected(const ListBox* list) {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }

    hardcore* match = nullptr;
};

} // namespace

// When first seen the screen shows the opened match: panel, lists, full bars, the log's header.
TEST_F(MatchScreen, OpensWithThePanelListsBarsAndHeader) {
    EXPECT_TRUE(match->action->isVisible());
    EXPECT_EQ(match->action->title(), QStringLiteral("<i>R</i> - Your turn"));
    EXPECT_EQ(Entries(match->List1), (QStringList{"Strike", "Hold", "Run", "Finisher", "Other"}));
    EXPECT_TRUE(match->List1->selectedItems().isEmpty());
    EXPECT_EQ(match->List2->count(), 0);
    EXPECT_EQ(match->Combo1->currentText(), QStringLiteral("Bull Varga"));
    EXPECT_FALSE(match->Combo1->isEditable());
    EXPECT_EQ(match->Bar1->value(), 100);
    EXPECT_EQ(match->Bar2->value(), 100);
    EXPECT_EQ(
        match->text1->toPlainText(),
        QStringLiteral(
            "Exploding Barbed Wire Ladder Deathmatch:\n<b>Rex</b> vs Bull Varga\n\nThe Match starts!\n"));
    EXPECT_EQ(match->text1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(match->text1->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(QApplication::focusWidget(), match->List1);
    EXPECT_FALSE(match->windowIcon().isNull());
}

// Tab runs List1, do1, Combo1, List2, then on to List1 again, where the log would have sent it; Shift+Tab
// runs the other way, passing the log by to List2 (the log would have sent it straight back). The log
// never has the focus, so screen readers never hear it; a click into it hands the focus to List1 too.
TEST_F(MatchScreen, TabPassesTheLogByToTheCategories) {
    QList<QWidget*> focused;
    const auto watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { focused << now; });
    const QList<QWidget*> order{match->List1, match->do1, match->Combo1, match->List2, match->List1};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
    }
    const QList<QWidget*> back{match->List2, match->Combo1, match->do1, match->List1, match->List2};
    for (qsizetype i = 0; i < back.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), back[i]) << "back " << i;
    }
    QObject::disconnect(watch);
    EXPECT_FALSE(focused.contains(match->text1));

    QTest::mouseClick(match->text1->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), match->List1);
}

// Escape, wherever the focus is, leaves the match as "<-Leave Game" does; the screen says so to screen
// readers.
TEST_F(MatchScreen, EscapeLeavesTheMatchAsLeaveGameDoes) {
    EXPECT_EQ(match->accessibleDescription(), hardcore::ReadingKeysHelp);
    EXPECT_TRUE(hardcore::ReadingKeysHelp.startsWith(QStringLiteral("Escape leaves the game.")));
    for (const char* control : {"List1", "do1", "Combo1", "List2"}) {
        SCOPED_TRACE(control);
        auto* fight = open<hardcore>(std::make_unique<AlwaysHits>());
        Activate(fight);
        auto* where = fight->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_NE(where, nullptr);
        where->setFocus(Qt::TabFocusReason);
        QTest::keyClick(where, Qt::Key_Escape);
        EXPECT_FALSE(fight->isVisible());
        EXPECT_FALSE(OpenScreens().contains(fight));
        FinishHandlers();
    }
    // The first match, never touched, and one fresh menu for each Escape.
    ASSERT_EQ(OpenScreens().size(), 5);
    EXPECT_EQ(OpenScreens().first(), match);
    for (Screen* screen : OpenScreens().sliced(1)) {
        EXPECT_NE(qobject_cast<Mains*>(screen), nullptr);
    }
}

// The start of each turn says, once, what happened since the last: the new commentary lines (at the
// first turn the opening lines), then both healths by name. The first turn's is heard with the category
// list, after the screen's title; every later one before the focus comes back to the list, so that it
// comes first.
TEST_F(MatchScreen, EachTurnSaysItsLinesAndBothHealthsOnce) {
    QStringList said;
    SetAnnouncementHookForTesting([&](const QString& message) { said.append(message); });
    const auto saidAtTurn = [&](bool first) {
        EXPECT_EQ(said.size(), 1);
        const QString message = said.value(0);
        said.clear();
        // Qt 6.4 on AT-SPI: at the first turn the category list, which has the focus, carries it as its
        // description.
        EXPECT_EQ(match->List1->accessibleDescription(),
                  SendsAnnouncementEvents || !first ? QString() : message);
        return message;
    };
    // The screen was opened before the hook listened: open another one.
    match = open<hardcore>(std::make_unique<AlwaysHits>());
    Activate(match);
    EXPECT_EQ(saidAtTurn(true),
              QStringLiteral("Exploding Barbed Wire Ladder Deathmatch: <b>Rex</b> vs Bull Varga. "
                             "The Match starts! Your health 100, opponent's health 100."));
    // Said once: the focus leaving the list takes it away.
    QTest::keyClick(match->List1, Qt::Key_Tab);
    EXPECT_TRUE(match->List1->accessibleDescription().isEmpty());
    EXPECT_TRUE(said.isEmpty());

    int theirs = 100;
    for (int move = 1; move <= 25; ++move) { // past the clearing of a full log
        SCOPED_TRACE(move);
        choose("Strike", "Slap");
        QTest::mouseClick(match->do1, Qt::LeftButton);
        theirs -= 3;
        EXPECT_EQ(match->Bar2->value(), theirs);
        EXPECT_EQ(QApplication::focusWidget(), match->List1);
        EXPECT_EQ(saidAtTurn(false),
                  QStringLiteral("<i>R</i> Slaps Bull. Your health 100, opponent's health %1.").arg(theirs));
    }
}

// Typing into the log changes nothing.
TEST_F(MatchScreen, TheLogSwallowsTypedCharacters) {
    const QString before = match->text1->toPlainText();
    QTest::keyClicks(match->text1, QStringLiteral("ab\r"));
    QTest::keyClick(match->text1, Qt::Key_Backspace);
    EXPECT_EQ(match->text1->toPlainText(), before);
    EXPECT_EQ(match->logText().count(QStringLiteral("\r\n")), 4);
}

// The first arrow key in the category list selects "Strike", fills the moves and moves the focus.
TEST_F(MatchScreen, FirstArrowKeySelectsACategoryAndFocusesTheMoves) {
    QTest::keyClick(match->List1, Qt::Key_Down);
    ASSERT_EQ(match->List1->selectedItems().size(), 1);
    EXPECT_EQ(match->List1->selectedItems().first()->text(), QStringLiteral("Strike"));
    EXPECT_EQ(Entries(match->List2).value(0), QStringLiteral("Slap"));
    EXPECT_EQ(QApplication::focusWidget(), match->List2);
}

// A double-click on a move performs it exactly as "Do it!": one more line, the panel back.
TEST_F(MatchScreen, DoubleClickOnAMoveDoesIt) {
    choose("Strike", "Slap");
    const qsizetype before = logLines();
    const QRect slap = match->List2->visualItemRect(match->List2->currentItem());
    // Through the window, as the platform delivers it: press, release, press and double-click.
    QTest::mouseDClick(match->windowHandle(), Qt::LeftButton, {},
                       match->List2->viewport()->mapTo(match, slap.center()));

    EXPECT_EQ(logLines(), before + 1);
    QTest::mouseClick(match->do1, Qt::LeftButton);
    EXPECT_EQ(logLines(), before + 2);
    EXPECT_TRUE(match->action->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), match->List1); // the next turn starts on the categories
    EXPECT_TRUE(match->logText().contains(QStringLiteral("Slap")));
    EXPECT_TRUE(messages.isEmpty());
}

// A move without a row answers "Not yet done" and the turn stays.
TEST_F(MatchScreen, AMoveNotYetDoneSaysSo) {
    choose("Other", "Take the Chair*");
    const QString before = match->logText();
    QTest::mouseClick(match->do1, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Not yet done"));
    EXPECT_EQ(match->logText(), before);
}

// Names are shown as the characters they are, in the log and the panel; the log shows exactly the
// text the match wrote.
TEST_F(MatchScreen, NamesShowAsPlainText) {
    EXPECT_TRUE(match->text1->toPlainText().contains(QStringLiteral("<b>Rex</b>")));
    EXPECT_FALSE(match->text1->toHtml().contains(QStringLiteral("<b>Rex</b>")));
    EXPECT_EQ(match->action->title(), QStringLiteral("<i>R</i> - Your turn"));
    choose("Finisher", "Torch Drop");
    QTest::mouseClick(match->do1, Qt::LeftButton);
    EXPECT_TRUE(match->logText().startsWith(QStringLiteral("Exploding")));
    EXPECT_EQ(match->text1->toPlainText(),
              QString(match->logText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A health bar keeps its drawing between repaints but draws anew for every new value.
TEST_F(MatchScreen, HealthBarsDrawEveryNewValue) {
    const QImage full = match->Bar2->grab().toImage();
    match->setBar2Value(30);
    const QImage lower = match->Bar2->grab().toImage();
    EXPECT_NE(lower, full);
    match->setBar2Value(100);
    EXPECT_EQ(match->Bar2->grab().toImage(), full);
    EXPECT_EQ(match->Bar1->grab().toImage(), full); // both bars at 100 look alike
}

// Roster texts of any length show shortened to ShownTextLimit characters and "…" in the panel's
// caption, the target and move lists and each line of the log, while the match uses them whole: the
// target and the finisher are read back in full, and the log's text holds every name exactly.
TEST_F(MatchScreen, LongRosterTextsShowShortenedAndAreUsedWhole) {
    const QString huge(20'000, u'N');
    Player.Name = huge + QStringLiteral("1");
    Player.Abbreviation = huge + QStringLiteral("2");
    Player.FinisherName = huge + QStringLiteral("3");
    Cpu.Name = huge + QStringLiteral("4");
    Cpu.Abbreviation = huge + QStringLiteral("5");
    Cpu.ManagerStyle = 1;
    Cpu.ManagerName = huge + QStringLiteral("6");
    CloseScreen(match);
    FinishHandlers();
    // The first move lands, the second is countered (its line is written in two pieces).
    match = open<hardcore>(std::make_unique<Scripted>(QList<double>{0.0, 0.999, 0.999, 0.0}));
    Activate(match);

    const QString cut = QString(ShownTextLimit, u'N') + QChar(0x2026);
    EXPECT_EQ(match->action->title(), cut);
    QStringList targets;
    for (int i = 0; i < match->Combo1->count(); ++i) {
        targets.append(match->Combo1->itemText(i));
    }
    EXPECT_EQ(targets, (QStringList{cut, "Referee*", cut}));
    EXPECT_EQ(match->selectedText(MatchList::Targets), Cpu.Name);
    for (int move = 0; move < 2; ++move) {
        choose("Finisher", cut);
        QTest::mouseClick(match->do1, Qt::LeftButton);
    }
    EXPECT_TRUE(messages.isEmpty()); // the finisher was found by its whole name
    EXPECT_EQ(match->logText(), "Exploding Barbed Wire Ladder Deathmatch:\r\n" + Player.Name + " vs " +
                                    Cpu.Name + "\r\n\r\nThe Match starts!\r\n" + Player.Abbreviation + " " +
                                    Player.FinisherName + "s " + Cpu.Abbreviation + "\r\n" +
                                    Cpu.Abbreviation + " Counters the " + Player.FinisherName +
                                    " with a Take Down!\r\n");
    EXPECT_EQ(match->text1->toPlainText(), QStringList({"Exploding Barbed Wire Ladder Deathmatch:", cut, "",
                                                        "The Match starts!", cut, cut, ""})
                                               .join(u'\n'));
}

// A move hands the turn back to the category list without the focus passing through the log on the
// way (the log would then redraw itself whole after every move).
TEST_F(MatchScreen, AMoveNeverPassesTheFocusThroughTheLog) {
    QList<QWidget*> focused;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged,
                                        [&](QWidget* before, QWidget* now) { focused << before << now; });
    choose("Strike", "Slap");
    QTest::mouseClick(match->do1, Qt::LeftButton);
    QObject::disconnect(watch);
    EXPECT_FALSE(focused.contains(match->text1));
    EXPECT_EQ(QApplication::focusWidget(), match->List1);
}

// The log shows exactly the text the match wrote after every move, also when the match clears a full
// log and starts it again (a move's line is added to what is shown, a cleared log is set whole).
TEST_F(MatchScreen, LogShowsTheMatchTextAfterEveryMoveAndClear) {
    bool cleared = false;
    for (int move = 0; move < 30; ++move) {
        SCOPED_TRACE(move);
        const qsizetype before = logLines();
        choose("Strike", "Slap");
        QTest::mouseClick(match->do1, Qt::LeftButton);
        cleared = cleared || logLines() < before;
        ASSERT_EQ(match->text1->toPlainText(),
                  QString(match->logText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    EXPECT_TRUE(cleared);
}

// Leaving closes the match and shows a fresh menu; the closed screen goes after the handler.
TEST_F(MatchScreen, LeaveGameReturnsToTheMenu) {
    QTest::mouseClick(match->Label4, Qt::LeftButton);
    EXPECT_NE(shown<Mains>(), nullptr);
    EXPECT_FALSE(match->isVisible());
    EXPECT_EQ(match->Label4->text(), QStringLiteral("<-Leave Game"));
}

// A list box only selects: neither a click below its entries nor a Ctrl+click on the selected entry
// clears its selection, in the category list or the move list; "Do it!" then performs the chosen move.
TEST_F(MatchScreen, ListBoxesKeepTheirSelection) {
    choose("Run", "Body Press");
    ASSERT_EQ(selected(match->List2), QStringLiteral("Body Press"));
    struct Click {
        const char* name;
        ListBox* list;
        std::function<QPoint()> where;
        Qt::KeyboardModifiers modifiers;
    };
    const Click clicks[] = {
        {"below the moves", match->List2, [&] { return belowEntries(match->List2); }, {}},
        {"Ctrl on the chosen move", match->List2, [&] { return onSelected(match->List2); },
         Qt::ControlModifier},
        {"Ctrl on the chosen category", match->List1, [&] { return onSelected(match->List1); },
         Qt::ControlModifier},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        const QString before = selected(click.list);
        QTest::mouseClick(match->windowHandle(), Qt::LeftButton, click.modifiers, click.where());
        EXPECT_EQ(selected(click.list), before);
        QTest::keyClick(click.list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(selected(click.list), before);
    }
    EXPECT_EQ(selected(match->List1), QStringLiteral("Run"));
    EXPECT_EQ(selected(match->List2), QStringLiteral("Body Press"));
    const qsizetype before = logLines();
    QTest::mouseClick(match->do1, Qt::LeftButton);
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_TRUE(messages.isEmpty());
}

// A click on another entry still selects that one.
TEST_F(MatchScreen, AClickOnAnEntrySelectsIt) {
    choose("Run", "Body Press");
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::mouseClick(match->windowHandle(), Qt::LeftButton, modifiers, onEntry(match->List2, 3));
        EXPECT_EQ(selected(match->List2), QStringLiteral("SuperKick"));
        QTest::mouseClick(match->windowHandle(), Qt::LeftButton, modifiers, onEntry(match->List2, 1));
        EXPECT_EQ(selected(match->List2), QStringLiteral("Body Press"));
    }
}

// A double-click anywhere in the move list runs "Do it!": below the entries it performs the chosen
// move; on an empty list, with no move chosen, it answers "Not yet done" as the button does.
TEST_F(MatchScreen, ADoubleClickAnywhereInTheMovesDoesIt) {
    QTest::mouseDClick(match->windowHandle(), Qt::LeftButton, {},
                       inWindow(match->List2, match->List2->viewport()->rect().center()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Not yet done"));

    choose("Run", "Body Press");
    const qsizetype before = logLines();
    QTest::mouseDClick(match->windowHandle(), Qt::LeftButton, {}, belowEntries(match->List2));
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_TRUE(match->logText().endsWith(QStringLiteral("Body Presss Bull\r\n")))
        << match->logText().toStdString();
    EXPECT_EQ(messages.size(), 1);
}

// The whole box of "<-Leave Game" on its red face leaves the match, its right-hand end too.
TEST_F(MatchScreen, TheRightHandEndOfLeaveGameLeaves) {
    const QRect face = TwipsRect(5760, 4920, 1530, 240);
    const QPointer<hardcore> left = match;
    // Through the window, as the platform delivers it; the closed screen may be gone afterwards.
    QTest::mouseClick(match->windowHandle(), Qt::LeftButton, {}, QPoint(face.right() - 1, face.center().y()));
    EXPECT_NE(shown<Mains>(), nullptr);
    EXPECT_TRUE(left.isNull() || !left->isVisible());
}

// The commentary is re-read without leaving the panel: Alt+L says the last line again, Alt+Left and
// Alt+Right step back and forward through the lines before it, past the clearing of a full log; the
// focus stays where it is.
TEST_F(MatchScreen, ReadingKeysSayTheCommentaryAgain) {
    for (int move = 0; move < 22; ++move) { // the log is cleared at its 20th line
        choose("Strike", "Slap");
        QTest::mouseClick(match->do1, Qt::LeftButton);
    }
    const QStringList& lines = match->saidLines();
    ASSERT_EQ(lines.size(), 3 + 22); // the three opening lines and one a move
    EXPECT_EQ(lines.first(), QStringLiteral("Exploding Barbed Wire Ladder Deathmatch:"));
    EXPECT_EQ(lines.last(), QStringLiteral("<i>R</i> Slaps Bull."));
    QStringList said;
    SetAnnouncementHookForTesting([&](const QString& message) { said.append(message); });
    match->Combo1->setFocus(Qt::TabFocusReason);
    const auto keys = [&](std::initializer_list<QKeyCombination> pressed) {
        said.clear();
        for (QKeyCombination key : pressed) {
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        }
        EXPECT_EQ(QApplication::focusWidget(), match->Combo1);
        return said;
    };
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_L}), QStringList{lines.last()});
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Right}), QStringList{"No later line."});
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Left, Qt::ALT | Qt::Key_Left, Qt::ALT | Qt::Key_Left}),
              (QStringList{lines[lines.size() - 2], lines[lines.size() - 3], lines[lines.size() - 4]}));
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Right}), QStringList{lines[lines.size() - 3]});
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_L, Qt::ALT | Qt::Key_Left}),
              (QStringList{lines.last(), lines[lines.size() - 2]}));
    for (int i = 0; i < 30; ++i) {
        keys({Qt::ALT | Qt::Key_Left});
    }
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Left}), QStringList{"No earlier line."});
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Right}), QStringList{lines[1]});
    // A new turn starts the stepping again from its line.
    choose("Strike", "Slap");
    QTest::mouseClick(match->do1, Qt::LeftButton);
    match->Combo1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(keys({Qt::ALT | Qt::Key_Left}), QStringList{lines[lines.size() - 2]});
}

// The keys are told once, with "Escape leaves the game", as the match opens: the first key takes the
// screen's description away.
TEST_F(MatchScreen, TheReadingKeysAreToldOnce) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(match)->text(QAccessible::Description),
              hardcore::ReadingKeysHelp);
    QTest::keyClick(match->List1, Qt::Key_Tab);
    EXPECT_TRUE(match->accessibleDescription().isEmpty());
}

// A pick says the category, its number of moves and the move that is current; the move list, when the
// focus comes back to it, says the chosen move; "Do it!" without a move says so before its box, which
// is the same as for a move not done yet. After the box, a move made by keys goes on in the move list.
TEST_F(MatchScreen, PicksAndMovesAreNamedToScreenReaders) {
    struct Case {
        const char* category;
        const char* heard;
    };
    const Case cases[] = {{"Strike", "Strike: 9 moves. Slap."},
                          {"Hold", "Hold: 11 moves. Fireman's Carry."},
                          {"Run", "Run: 4 moves. Clothesline."},
                          {"Finisher", "Finisher: 1 move. Torch Drop."},
                          {"Other", "Other: 3 moves. Call Outside Interference*."}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.category);
        match->List1->setFocus(Qt::TabFocusReason);
        match->List1->setCurrentItem(
            match->List1->findItems(QString::fromLatin1(each.category), Qt::MatchExactly).first());
        EXPECT_EQ(QApplication::focusWidget(), match->List2);
        EXPECT_EQ(match->List2->accessibleDescription(), QString::fromLatin1(each.heard));
    }
    QTest::keyClick(match->List2, Qt::Key_Down);
    EXPECT_EQ(match->List2->accessibleDescription(), QStringLiteral("Call Outside Interference*."));

    QStringList said;
    SetAnnouncementHookForTesting([&](const QString& message) { said.append(message); });
    match->List1->setCurrentItem(match->List1->item(0));
    match->do1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(match->do1, Qt::Key_Return);
    EXPECT_EQ(said, QStringList{hardcore::NoMoveChosen});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Not yet done"));
    EXPECT_EQ(QApplication::focusWidget(), match->List2);
    // A move not done yet: the same box, nothing said before it.
    said.clear();
    choose("Other", "Take the Chair*");
    match->do1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(match->do1, Qt::Key_Space);
    EXPECT_TRUE(said.isEmpty());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, QStringLiteral("Not yet done"));
    EXPECT_EQ(QApplication::focusWidget(), match->List2);
    // By the mouse the focus stays on the button, as ever.
    QTest::mouseClick(match->do1, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), match->do1);
}

// The bars are read as whose health they show, with it, and report no new value of their own (the
// outcome says both healths): with no value to read, Qt's AT-SPI bridge passes no change of it on.
TEST_F(MatchScreen, TheBarsAreNamedAndSilent) {
    choose("Strike", "Slap");
    QTest::mouseClick(match->do1, Qt::LeftButton);
    EXPECT_EQ(match->Bar2->value(), 97);
    QAccessibleInterface* bar1 = QAccessible::queryAccessibleInterface(match->Bar1);
    QAccessibleInterface* bar2 = QAccessible::queryAccessibleInterface(match->Bar2);
    EXPECT_EQ(bar1->text(QAccessible::Name), QStringLiteral("Your health 100"));
    EXPECT_EQ(bar2->text(QAccessible::Name), QStringLiteral("Opponent's health 97"));
    EXPECT_EQ(bar2->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar1->valueInterface(), nullptr);
    EXPECT_EQ(bar2->valueInterface(), nullptr);
}
