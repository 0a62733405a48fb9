/*
 * Gives the screen tests a private world: a roster folder of their own, and hooks that record
 * messages and program ends in the fixture's lists. SetUp installs these process-wide hooks and
 * resets shared state such as Player and Cpu; TearDown closes the screens first and then removes
 * the hooks. The free functions build roster data in memory, activate windows, read drawn pixels
 * and run deferred deletions.
 */
#include "screentest.h"

#include "app/messagebox.h"
#include "app/programend.h"
#include "roster/roster.h"
#include "screens/announcer.h"
#include "screens/focusring.h"
#include "screens/match.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <algorithm>

void ScreenTest::SetUp() {
    ASSERT_TRUE(folder.isValid());
    SetRosterFolderForTesting(folder.path());
    SetMessageSinkForTesting([this](const QString& text) {
        // Counted while the message is being shown, because the screens may have changed by the
        // time a test reads the list.
        const QList<Screen*> screens = OpenScreens();
        const auto visible =
            std::count_if(screens.begin(), screens.end(), [](Screen* s) { return s->isVisible(); });
        messages.append({text, screens.size(), visible});
    });
    SetProgramEndForTesting([this](int code) { ends.append(code); });
    Player = Participant();
    Cpu = Participant();
    ResetFocusRingForTesting(); // every test starts as a run that has seen no key yet
    ForgetShownRosterMessageForTesting();
}

void ScreenTest::TearDown() {
    for (Screen* screen : OpenScreens()) {
        CloseScreen(screen);
    }
    // Destroys the closed screens while the hooks still point at this fixture, whose lists must
    // outlive their use.
    FinishHandlers();
    SetAnnouncementHookForTesting({});
    SetMessageSinkForTesting({});
    SetProgramEndForTesting({});
    SetRosterFolderForTesting(QString());
}

QString ScreenTest::rosterPath() const {
    return folder.filePath(QStringLiteral("wrs.dat"));
}

void ScreenTest::writeRoster(const QByteArray& bytes) const {
    QFile file(rosterPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ScreenTest::rosterBytes() const {
    QFile file(rosterPath());
    // A missing file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FinishHandlers() {
    // processEvents() alone leaves deferred deletions pending, so they are sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray Record(const QString& name) {
    const QStringList lines{name,
                            name.left(3),
                            QStringLiteral("300"),
                            QStringLiteral("6'0"),
                            QStringLiteral("0"),
                            QStringLiteral("0"),
                            name + QStringLiteral(" Driver"),
                            QStringLiteral("0"),
                            QStringLiteral("0"),
                            QString()};
    // join() puts CR LF only between lines, so the tenth, empty line needs its own.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

ListedRoster Listed(const QStringList& names) {
    ListedRoster listed;
    std::int64_t offset = 0;
    for (const QString& name : names) {
        const QByteArray head = name.toLatin1();
        listed.names.Start(offset);
        listed.names.Add(head.constData(), static_cast<std::size_t>(head.size()));
        listed.names.Commit(false);
        // Each name's offset is where the record before it ends: Ace starts at 0 and Bull at 46,
        // Ace's 26 characters plus ten CR LF pairs.
        offset += Record(name).size();
    }
    return listed;
}

Screen* MatchOfTwo() {
    return new Match(Listed({QStringLiteral("Ace"), QStringLiteral("Bull")}));
}

QColor PixelAt(QWidget* widget, QPoint position) {
    // grab() draws the widget afresh, and position counts the image's device pixels.
    return widget->grab().toImage().pixelColor(position);
}

void Activate(QWidget* screen) {
    screen->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QApplication::setActiveWindow(screen); // later Qt activates it through activateWindow() alone
#endif
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
}

void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
