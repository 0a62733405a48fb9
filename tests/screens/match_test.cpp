#include "screentest.h"

#include "roster/roster.h"
#include "roster/showntext.h"
#include "screens/announcer.h"
#include "screens/clicklabel.h"
#include "screens/focusring.h"
#include "screens/hardcore.h"
#include "screens/mains.h"
#include "screens/match.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

QStringList Items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->itemText(i));
    }
    return texts;
}

class MatchSetup : public ScreenTest {
protected:
    // The setup screen as the menu's "Match" opens it.
    Match* fromMenu() {
        auto* menu = open<Mains>();
        QTest::mouseClick(menu->Label9, Qt::LeftButton);
        FinishHandlers();
        return qobject_cast<Match*>(OpenScreens().value(0));
    }
};

} // namespace

// The wrestler lists are sorted ignoring case: the player starts on the first name, the computer on
// the second; duplicates and an empty name are listed like any other.
TEST_F(MatchSetup, ListsAreSortedAndStartOnTheFirstTwoNames) {
    writeRoster(Record(QStringLiteral("Zed")) + Record(QStringLiteral("adam")) +
                Record(QStringLiteral("Zed")) + Record(QString()));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    const QStringList sorted{QString(), QStringLiteral("adam"), QStringLiteral("Zed"), QStringLiteral("Zed")};
    EXPECT_EQ(Items(setup->Combo1), sorted);
    EXPECT_EQ(Items(setup->Combo2), sorted);
    EXPECT_EQ(setup->Combo1->currentIndex(), 0);
    EXPECT_EQ(setup->Combo2->currentText(), QStringLiteral("adam"));
    EXPECT_TRUE(messages.isEmpty());
}

// Screen readers hear each drop-down's current entry with its label: on AT-SPI, where Qt 6.4 gives
// Orca no value, as its description.
TEST_F(MatchSetup, EachDropDownCarriesItsEntryForScreenReaders) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    for (QComboBox* list : {setup->Combo1, setup->Combo2, setup->Combo3, setup->Combo4}) {
        for (int entry : {1, 0}) {
            list->setCurrentIndex(entry);
#ifdef Q_OS_WIN
            EXPECT_TRUE(list->accessibleDescription().isEmpty()); // UI Automation reads the value itself
#else
            EXPECT_EQ(list->accessibleDescription(), list->currentText());
            EXPECT_FALSE(list->accessibleDescription().isEmpty());
#endif
        }
    }
}

// A drop-down's list opens below its box, as a classic drop-down does, with rows of one height: the
// menu-like list that opens over the box measures every entry first, half a second for a roster of
// 100,000 wrestlers.
TEST_F(MatchSetup, WrestlerListsDropBelowTheirBoxes) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) +
                Record(QStringLiteral("Cid")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    Activate(setup);
    for (QComboBox* list : {setup->Combo1, setup->Combo2}) {
        list->showPopup();
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_GE(popup->geometry().top(), list->mapToGlobal(QPoint(0, list->height())).y() - 1);
        EXPECT_TRUE(qobject_cast<QListView*>(list->view())->uniformItemSizes());
        list->hidePopup();
    }
}

// The match type and gimmick lists keep their order of adding; every list is pick-only.
TEST_F(MatchSetup, MatchTypesAndGimmicksAreListedInOrder) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(Items(setup->Combo3),
              (QStringList{"Barbed Wire", "Double Hell", "Spike Nails", "Exploding Cage", "Eletrified Cage",
                           "Barbed Wire Cage", "Spidernet Trap", "Fire Deathmatch", "Barbed Wire-Tumbtacks",
                           "Land Mine-Barbed Wire", "Barbed Wire-Time Bomb", "Scafold"}));
    EXPECT_EQ(Items(setup->Combo4), (QStringList{"Normal(Pin/Submission)", "Submission Only", "First Blood",
                                                 "Ladder", "KO", "I Quit"}));
    for (QComboBox* list : {setup->Combo1, setup->Combo2, setup->Combo3, setup->Combo4}) {
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(list->currentIndex(), 0 + (list == setup->Combo2));
    }
}

// Focus starts on the player's list and runs Combo1, Combo2, Combo3, Combo4, OK, Back.
TEST_F(MatchSetup, TabOrderRunsDownTheListsThenOkThenBack) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    Activate(setup);
    const QList<QWidget*> order{setup->Combo1,   setup->Combo2,   setup->Combo3, setup->Combo4,
                                setup->Command1, setup->Command2, setup->Combo1};
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
    }
}

// No roster, or none with a whole record: the menu says so, naming the roster, and stays.
TEST_F(MatchSetup, WithoutWrestlersTheMenuSaysSoAndStays) {
    const std::pair<const char*, std::optional<QByteArray>> rosters[] = {
        {"no file", std::nullopt}, {"empty file", QByteArray()}, {"a short record", "Ace\r\nAce\r\n"}};
    for (const auto& [name, bytes] : rosters) {
        SCOPED_TRACE(name);
        QFile::remove(rosterPath());
        if (bytes) {
            writeRoster(*bytes);
        }
        messages.clear();
        auto* menu = open<Mains>();
        QTest::mouseClick(menu->Label9, Qt::LeftButton);
        FinishHandlers();
        EXPECT_EQ(shown<Mains>(), menu);
        EXPECT_TRUE(menu->isVisible());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("no wrestlers yet")))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Editor")));
        EXPECT_TRUE(messages[0].text.contains(RosterPath())) << messages[0].text.toStdString();
        CloseScreen(menu);
        FinishHandlers();
    }
    EXPECT_TRUE(ends.isEmpty());
}

// A roster that cannot be read may hold any number of wrestlers: the menu says why it cannot read it,
// gives its path, and never claims there are none.
TEST_F(MatchSetup, AnUnreadableRosterIsNeverSaidToHoldNoWrestlers) {
    QFile::remove(rosterPath());
    ASSERT_TRUE(QDir().mkdir(rosterPath())); // a folder where the roster should be: it cannot be read
    messages.clear();
    auto* menu = open<Mains>();
    QTest::mouseClick(menu->Label9, Qt::LeftButton);
    FinishHandlers();
    EXPECT_EQ(shown<Mains>(), menu);
    ASSERT_EQ(messages.size(), 1);
    const QString text = messages[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(rosterPath()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be read"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("no wrestlers"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Editor"))) << text.toStdString();
    CloseScreen(menu);
    FinishHandlers();
    ASSERT_TRUE(QDir().rmdir(rosterPath()));
}

// A broken piece after whole records is reported by its line, then the whole records are offered.
TEST_F(MatchSetup, ABrokenTailIsReportedThenTheWholeRecordsAreOffered) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) + "Cut\r\nshort\r\n");
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("21"))) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].visibleScreens, 0); // before the setup screen is seen
    EXPECT_EQ(Items(setup->Combo1), (QStringList{"Ace", "Bull"}));
}

// A single wrestler is offered on both sides.
TEST_F(MatchSetup, ASingleWrestlerIsChosenOnBothSides) {
    writeRoster(Record(QStringLiteral("Ace")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Combo1->currentText(), QStringLiteral("Ace"));
    EXPECT_EQ(setup->Combo2->currentText(), QStringLiteral("Ace"));
    QTest::mouseClick(setup->Command1, Qt::LeftButton);
    EXPECT_NE(shown<hardcore>(), nullptr);
    EXPECT_EQ(Player.Name, QStringLiteral("Ace"));
    EXPECT_EQ(Cpu.Name, QStringLiteral("Ace"));
}

// OK loads the chosen records into Player and Cpu; of two records with one name, the first. The
// match type and gimmick are not looked at.
TEST_F(MatchSetup, OkLoadsBothWrestlersAndStartsTheMatch) {
    QByteArray second = Record(QStringLiteral("Ace"));
    second.replace("Ace Driver", "Second Driver");
    writeRoster(Record(QStringLiteral("Bull")) + Record(QStringLiteral("Ace")) + second);
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    setup->Combo1->setCurrentIndex(1); // the second "Ace" entry
    setup->Combo2->setCurrentIndex(2);
    setup->Combo3->setCurrentIndex(5);
    setup->Combo4->setCurrentIndex(3);
    QTest::mouseClick(setup->Command1, Qt::LeftButton);
    EXPECT_EQ(Player.Name, QStringLiteral("Ace"));
    EXPECT_EQ(Player.FinisherName, QStringLiteral("Ace Driver"));
    EXPECT_EQ(Cpu.Name, QStringLiteral("Bull"));
    hardcore* match = shown<hardcore>();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->windowTitle(), QStringLiteral("Exploding Barbed Wire Ladder Deathmatch"));
    EXPECT_TRUE(messages.isEmpty());
}

// Names of any length are listed shortened to ShownTextLimit characters and "…", still sorted by the
// whole name ignoring case; OK loads the whole names of the chosen entries, not their shortened texts.
TEST_F(MatchSetup, LongNamesShowShortenedAndLoadWhole) {
    const QString head(ShownTextLimit + 100, u'x');
    writeRoster(Record(head + QStringLiteral("b")) + Record(QStringLiteral("Ace")) +
                Record(head + QStringLiteral("A")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    const QString cut = QString(ShownTextLimit, u'x') + QChar(0x2026);
    EXPECT_EQ(Items(setup->Combo1), (QStringList{"Ace", cut, cut}));
    EXPECT_EQ(Items(setup->Combo2), Items(setup->Combo1));
    setup->Combo1->setCurrentIndex(1);
    setup->Combo2->setCurrentIndex(2);
    QTest::mouseClick(setup->Command1, Qt::LeftButton);
    ASSERT_NE(shown<hardcore>(), nullptr);
    EXPECT_EQ(Player.Name, head + QStringLiteral("A"));
    EXPECT_EQ(Cpu.Name, head + QStringLiteral("b"));
    EXPECT_TRUE(messages.isEmpty());
}

// The roster changed behind the setup screen: OK says why, then returns to the menu.
TEST_F(MatchSetup, OkAfterTheRosterChangedReturnsToTheMenu) {
    const std::pair<const char*, std::optional<QByteArray>> changes[] = {
        {"file gone", std::nullopt},
        {"name gone", Record(QStringLiteral("Cid"))},
        {"names moved",
         Record(QStringLiteral("Zed")) + Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull"))}};
    for (const auto& [name, bytes] : changes) {
        SCOPED_TRACE(name);
        writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
        Match* setup = fromMenu();
        ASSERT_NE(setup, nullptr);
        QFile::remove(rosterPath());
        if (bytes) {
            writeRoster(*bytes);
        }
        messages.clear();
        QTest::mouseClick(setup->Command1, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(messages[0].text.isEmpty());
        EXPECT_NE(shown<Mains>(), nullptr);
        CloseScreen(OpenScreens().first());
        FinishHandlers();
    }
    EXPECT_TRUE(ends.isEmpty());
}

// A hand editor's slip is said as the setup screen opens, once: the next visits say nothing while the
// file stays so, the lists are as they would be without the message, and a new slip is said again.
TEST_F(MatchSetup, AHandEditorsSlipIsSaidOnceThenTheListsAsEver) {
    const QByteArray slipped = Record(QStringLiteral("Ace")) + "\r\n" + Record(QStringLiteral("Bull"));
    writeRoster(slipped);
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].text.contains(QStringLiteral("line 11 should hold a wrestler's name but is empty")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(rosterPath())) << messages[0].text.toStdString();
    const QStringList listed = Items(setup->Combo1);
    EXPECT_EQ(listed.size(), 2);
    for (int visit = 0; visit < 2; ++visit) {
        QTest::mouseClick(shown<Match>()->Command2, Qt::LeftButton); // Back
        FinishHandlers();
        CloseScreen(shown<Mains>());
        FinishHandlers();
        ASSERT_NE(fromMenu(), nullptr);
        EXPECT_EQ(messages.size(), 1) << "visit " << visit;
        EXPECT_EQ(Items(shown<Match>()->Combo1), listed);
    }
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) +
                "Cid\r\nC\r\n300\r\n6'0\r\nfour\r\n");
    QTest::mouseClick(shown<Match>()->Command2, Qt::LeftButton);
    FinishHandlers();
    CloseScreen(shown<Mains>());
    FinishHandlers();
    ASSERT_NE(fromMenu(), nullptr);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.contains(
        QStringLiteral("line 25 should hold the Category number but holds \"four\"")))
        << messages[1].text.toStdString();
}

// A closed drop-down says each new value as the keys change it (Qt 6.4 on AT-SPI says nothing of its
// own), on every drop-down of the screen; a value set while the list has no focus is not said.
TEST_F(MatchSetup, AClosedDropDownSaysEachNewValue) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) +
                Record(QStringLiteral("Cy")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    Activate(setup);
    QStringList said;
    SetAnnouncementHookForTesting([&](const QString& message) { said.append(message); });
    setup->Combo3->setCurrentIndex(2);
    EXPECT_TRUE(said.isEmpty());
    struct Case {
        QComboBox* list;
        QStringList heard; // after Down, Down, End, Home
    };
    const Case cases[] = {
        {setup->Combo1, {"Bull", "Cy", "Ace"}},
        {setup->Combo2, {"Cy", "Ace"}},
        {setup->Combo3, {"Exploding Cage", "Eletrified Cage", "Scafold", "Barbed Wire"}},
        {setup->Combo4, {"Submission Only", "First Blood", "I Quit", "Normal(Pin/Submission)"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.list->objectName().toStdString());
        each.list->setFocus(Qt::TabFocusReason);
        said.clear();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
            QTest::keyClick(each.list, key);
        }
        EXPECT_FALSE(each.list->view()->isVisible());
        EXPECT_EQ(said, each.heard);
    }
}

// What screen readers receive of a said value (Qt 6.4 on AT-SPI): an object of the notification role,
// named by the value, appears in a status bar of the window (which Orca speaks without the role), one
// object for each message, so that a reader late to read one still reads its own. (Offscreen, Qt has no
// accessibility bridge and sends no events: what Orca makes of them is tests/e2e/orca.sh's.)
TEST_F(MatchSetup, ASaidValueAppearsAsANotificationInAStatusBar) {
    if constexpr (SendsAnnouncementEvents) {
        GTEST_SKIP() << "this build sends announcement events";
    }
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) +
                Record(QStringLiteral("Cy")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    Activate(setup);
    setup->Combo1->setFocus(Qt::TabFocusReason);
    SuspendFocusRingForTesting(); // the ring the keys bring is drawn on purpose; not what this looks for
    const QImage before = setup->grab().toImage();
    QTest::keyClick(setup->Combo1, Qt::Key_Down);
    QTest::keyClick(setup->Combo1, Qt::Key_Down);
    const QList<Announcer*> said = setup->findChildren<Announcer*>();
    ASSERT_EQ(said.size(), 2);
    const QString names[] = {QStringLiteral("Bull"), QStringLiteral("Cy")};
    for (qsizetype i = 0; i < said.size(); ++i) {
        QAccessibleInterface* message = QAccessible::queryAccessibleInterface(said[i]);
        EXPECT_EQ(message->text(QAccessible::Name), names[i]);
        EXPECT_EQ(message->role(), QAccessible::Notification);
        ASSERT_NE(message->parent(), nullptr);
        EXPECT_EQ(message->parent()->role(), QAccessible::StatusBar);
        EXPECT_TRUE(said[i]->size().isEmpty());
        EXPECT_TRUE(said[i]->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    EXPECT_FALSE(said[0]->isVisible()); // hidden again, and still there to be read
    EXPECT_TRUE(said[1]->isVisible());
    // Nothing of it is seen: back on the first value, the screen is drawn as before.
    setup->Combo1->setCurrentIndex(0);
    EXPECT_EQ(setup->grab().toImage(), before);
}

// Typing the start of a name on the closed drop-down finds it, as in the open list: the letters typed
// in quick succession make one search.
TEST_F(MatchSetup, TypingTheStartOfANameFindsItOnTheClosedList) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")) +
                Record(QStringLiteral("Big Kegger")) + Record(QStringLiteral("Bison")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    Activate(setup);
    setup->Combo1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(setup->Combo1, QStringLiteral("bis"));
    EXPECT_EQ(setup->Combo1->currentText(), QStringLiteral("Bison"));
    EXPECT_FALSE(setup->Combo1->view()->isVisible());
    QTest::keyClicks(setup->Combo1, QStringLiteral("bu"), Qt::NoModifier,
                     2 * QApplication::keyboardInputInterval());
    EXPECT_EQ(setup->Combo1->currentText(), QStringLiteral("Bull")); // a new search after a pause
}

// The note that the match type and gimmick change nothing is heard as the screen opens.
TEST_F(MatchSetup, TheNoteIsHeardWithTheScreen) {
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
    Match* setup = fromMenu();
    ASSERT_NE(setup, nullptr);
    auto* note = setup->findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(setup)->text(QAccessible::Description), note->text());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(setup)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(setup)->text(QAccessible::Name), QStringLiteral("Match"));
}
