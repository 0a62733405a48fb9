#include "screentest.h"

#include "app/application.h"
#include "app/messagebox.h"
#include "roster/roster.h"
#include "roster/showntext.h"
#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/hardcore.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/wedit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

struct Transition {
    const char* name;
    std::function<Screen*()> from;        // shows the screen the handler runs on
    std::function<void(Screen*)> trigger; // runs the handler as the user would
    const char* next;                     // class of the screen shown afterwards
    QStringList messages;                 // shown in between, in order
    bool builtFirst;                      // the next screen is built before this one is hidden
};

// Whether the first screen of a class is built while a given screen is still shown: a screen
// reader would otherwise take what the build sends for the new screen's focus.
class BuildOrder : public QObject {
public:
    BuildOrder(QWidget* closing, const char* next) : closing(closing), next(next) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::ChildAdded && qobject_cast<Screen*>(watched) &&
            qstrcmp(watched->metaObject()->className(), next) == 0) {
            seen = true;
            whileShown = closing && closing->isVisible();
        }
        return false;
    }
    bool seen = false;
    bool whileShown = false;

private:
    QPointer<QWidget> closing;
    const char* next;
};

template <class T> std::function<Screen*()> opening(std::function<T*()> make) {
    return [make] {
        T* screen = make();
        ShowScreen(screen);
        return screen;
    };
}

template <class T, class Control> std::function<void(Screen*)> clicking(MemberOf<T, Control*> control) {
    return
        [control](Screen* screen) { QTest::mouseClick(static_cast<T*>(screen)->*control, Qt::LeftButton); };
}

ListedRoster TwoWrestlers() {
    return Listed({QStringLiteral("Ace"), QStringLiteral("Bull")});
}

class Switching : public ScreenTest {};

} // namespace

// Every hand-over closes the screen it runs on, shows the next one fresh, and the closed screen is
// destroyed only after the handler has ended.
TEST_F(Switching, EveryHandlerClosesItsScreenAndShowsTheNext) {
    const Transition table[] = {
        {"menu Match", opening<Mains>([] { return new Mains; }), clicking(&Mains::Label9), "Match", {}, true},
        {"menu Editor",
         opening<Mains>([] { return new Mains; }),
         clicking(&Mains::Label10),
         "wedit",
         {},
         true},
        {"menu About",
         opening<Mains>([] { return new Mains; }),
         clicking(&Mains::Label11),
         "about",
         {},
         true},
        {"setup OK",
         opening<Match>([] { return new Match(TwoWrestlers()); }),
         clicking(&Match::Command1),
         "hardcore",
         {},
         true},
        {"setup Back",
         opening<Match>([] { return new Match(TwoWrestlers()); }),
         clicking(&Match::Command2),
         "Mains",
         {},
         true},
        {"match Leave",
         opening<hardcore>([] { return new hardcore; }),
         clicking(&hardcore::Label4),
         "Mains",
         {},
         false},
        {"editor Back",
         opening<wedit>([] { return new wedit; }),
         clicking(&wedit::Command2),
         "Mains",
         {},
         true},
        {"about You RULE!",
         opening<about>([] { return new about; }),
         clicking(&about::Command1),
         "Mains",
         {},
         true},
        {"about You Suck",
         opening<about>([] { return new about; }),
         clicking(&about::Command2),
         "Mains",
         {QString::fromLatin1(YouSuckMessage)},
         false},
    };
    writeRoster(Record(QStringLiteral("Ace")) + Record(QStringLiteral("Bull")));
    for (const Transition& row : table) {
        SCOPED_TRACE(row.name);
        messages.clear();
        QPointer<Screen> before = row.from();
        FinishHandlers();
        BuildOrder order(before, row.next);
        qApp->installEventFilter(&order);
        row.trigger(before);
        qApp->removeEventFilter(&order);
        EXPECT_TRUE(order.seen);
        EXPECT_EQ(order.whileShown, row.builtFirst);
        ASSERT_FALSE(before.isNull()) << "destroyed while its handler ran";
        EXPECT_FALSE(before->isVisible());
        Screen* after = shown<Screen>();
        ASSERT_NE(after, nullptr);
        EXPECT_STREQ(after->metaObject()->className(), row.next);
        EXPECT_TRUE(after->isVisible());
        QStringList texts;
        for (const Shown& message : messages) {
            texts.append(message.text);
        }
        EXPECT_EQ(texts, row.messages);
        FinishHandlers();
        EXPECT_TRUE(before.isNull()) << "still alive after its handler";
        CloseScreen(after);
        FinishHandlers();
    }
    EXPECT_TRUE(ends.isEmpty());
}

// "You Suck" closes the credits before its message, and the menu comes only after OK; the program
// keeps running meanwhile with no screen open.
TEST_F(Switching, YouSuckShowsItsMessageBetweenTheScreens) {
    auto* credits = open<about>();
    QTest::mouseClick(credits->Command2, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].openScreens, 0);
    EXPECT_EQ(messages[0].visibleScreens, 0);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_NE(shown<Mains>(), nullptr);
}

// Enter right after the credits open presses "You RULE!"; Escape does nothing.
TEST_F(Switching, EnterOnTheCreditsActsAsYouRule) {
    auto* credits = open<about>();
    Activate(credits);
    EXPECT_EQ(QApplication::focusWidget(), credits->Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(shown<about>(), credits);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_NE(shown<Mains>(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
}

// The version is drawn nowhere, but a screen reader reads it from the credits' description.
TEST_F(Switching, TheCreditsTellAScreenReaderTheVersion) {
    auto* credits = open<about>();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(credits);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->text(QAccessible::Description)
                    .endsWith(QStringLiteral(" Skarnox version " SKARNOX_EXPECTED_VERSION ".")))
        << read->text(QAccessible::Description).toStdString();
}

// A screen closed by the window system goes like any closed screen; with none left the program ends.
TEST_F(Switching, ClosingTheLastScreenByTheWindowSystemEndsTheProgram) {
    auto* first = open<Mains>();
    auto* second = open<about>();
    second->close();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(shown<Mains>(), first);
    first->close();
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_TRUE(OpenScreens().isEmpty());
}

// The real box: the program's title, one OK button and the text shown as typed, never as markup.
TEST_F(Switching, MessageBoxShowsPlainTextUnderTheProgramTitle) {
    SetMessageSinkForTesting({});
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QList<QAbstractButton*> buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        buttons = box->buttons();
        box->accept();
    });
    ShowMessage(QStringLiteral("<b>Rex</b>"));
    EXPECT_EQ(title, QStringLiteral("WinSkarnox"));
    EXPECT_EQ(text, QStringLiteral("<b>Rex</b>"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons.size(), 1);
}

// Once a real box has gone, the screen it lay over is the active window again, keys and all, with or
// without a window manager to see to it (Match on the menu with no wrestlers, Enter on the box), and the
// focus on the Editor, where the message sends the player.
TEST_F(Switching, AfterAMessageBoxTheScreenBeneathIsActiveAgain) {
    SetMessageSinkForTesting({});
    auto* menu = new Mains;
    ShowScreen(menu);
    Activate(menu);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(menu->Label9, Qt::Key_Return);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu, 1000));
    EXPECT_EQ(QApplication::activeWindow(), menu);
    EXPECT_EQ(QApplication::focusWidget(), menu->Label10);
}

// A message may quote a roster text of any length: each of its lines shows at most the limit, so a
// hostile name cannot stall the box.
TEST_F(Switching, AMessageIsShownWholeWhateverItsLength) {
    // Whoever quotes a roster text shortens it; the box never cuts a message, so no reason is lost.
    const QString message = QStringLiteral("The roster file ") + QString(2'000, QChar(u'p')) +
                            QStringLiteral(" could not be read: Input/output error.");
    ShowMessage(message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, message);
}

// An exception escaping a handler never crosses the event loop: its box, then the end.
TEST_F(Switching, AnEscapingExceptionStopsTheProgramWithItsReason) {
    struct Throwing : QObject {
        bool event(QEvent*) override { throw std::runtime_error("the ring collapsed"); }
    } throwing;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&throwing, &event);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("the ring collapsed"));
    EXPECT_EQ(ends, QList<int>{1});
}

// Every screen is a borderless tool window (no task-bar entry) of its fixed size, centred.
TEST_F(Switching, ScreensHaveTheirSizesAndWindowKind) {
    writeRoster(Record(QStringLiteral("Ace")));
    const std::pair<std::function<Screen*()>, QSize> screens[] = {
        {[] { return new Mains; }, {481, 335}},    {[] { return new Match(TwoWrestlers()); }, {377, 257}},
        {[] { return new hardcore; }, {493, 352}}, {[] { return new wedit; }, {227, 375}},
        {[] { return new about; }, {305, 334}},
    };
    for (const auto& [make, size] : screens) {
        Screen* screen = make();
        ShowScreen(screen);
        SCOPED_TRACE(screen->metaObject()->className());
        EXPECT_EQ(screen->size(), size);
        EXPECT_EQ(screen->minimumSize(), size);
        EXPECT_EQ(screen->maximumSize(), size);
        EXPECT_TRUE(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(screen->windowType(), Qt::Tool);
        EXPECT_EQ(screen->frameGeometry().center(), screen->screen()->availableGeometry().center());
        CloseScreen(screen);
        FinishHandlers();
    }
}

// The credits' labels have no handlers: clicking the home page or the title does nothing.
TEST_F(Switching, CreditLabelsReactToNothing) {
    auto* credits = open<about>();
    QTest::mouseClick(credits->Label13, Qt::LeftButton);
    QTest::mouseClick(credits, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(shown<about>(), credits);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

// A wrestler saved in the editor is listed the next time the setup screen opens, once per save.
TEST_F(Switching, WrestlersSavedInTheEditorAreListedForTheNextMatch) {
    auto* editor = open<wedit>();
    for (int save = 0; save < 2; ++save) {
        editor->Text1->setText(QStringLiteral("Rex"));
        QTest::mouseClick(editor->Command1, Qt::LeftButton);
    }
    QTest::mouseClick(editor->Command2, Qt::LeftButton);
    FinishHandlers();
    QTest::mouseClick(shown<Mains>()->Label9, Qt::LeftButton);
    Match* setup = shown<Match>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Combo1->count(), 2);
    EXPECT_EQ(setup->Combo1->itemText(1), QStringLiteral("Rex"));
    EXPECT_EQ(setup->Combo2->currentText(), QStringLiteral("Rex"));
    EXPECT_TRUE(messages.isEmpty());
}
