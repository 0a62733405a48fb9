#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Saying a short message to screen readers with nothing shown: a save, a move's outcome, a drop-down's
// new value.
//
// Qt 6.4 has no announcement event, and Orca 43 speaks no name or description change from Qt 6.4
// (the event carries the object where Orca expects the text). What it does speak: the description of
// the object that gets the focus, after its name, and a notification that appears (inside a status
// bar, without the word "notification"). So:
//   - Qt 6.8 or later: an announcement event (AT-SPI's announcement, UI Automation's notification);
//   - Qt 6.4 on Windows: a string value change, which Qt's UI Automation plugin raises as a
//     notification (UiaRaiseNotificationEvent);
//   - Qt 6.4 elsewhere (AT-SPI): as below.

// Says the message as the focus comes to `next`, which the caller gives it right after. Where
// announcements reach screen readers, they hear it once the focus has arrived (so that saying the
// focus does not cut it short); on AT-SPI with Qt 6.4 it is `next`'s description, spoken after its
// name, until it loses the focus.
void SayWithNextFocus(QWidget* next, const QString& message);

// Says a message now, before whatever the handler does next (a focus change is spoken after it). On
// AT-SPI with Qt 6.4 each message is a new invisible object of the notification role, in an invisible
// status bar of the window, that appears with the message as its name: a screen reader that reads
// the object a moment later reads that message, not the next one.
void Say(QWidget* where, const QString& message);

// One message's object (AT-SPI with Qt 6.4): draws nothing and takes no click.
class Announcer : public QWidget {
    Q_OBJECT
public:
    Announcer(QWidget* parent, const QString& message);
};

// Whether this build sends announcement events (Qt 6.8 or later, or Windows).
constexpr bool SendsAnnouncementEvents =
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) || defined(Q_OS_WIN)
    true;
#else
    false;
#endif

// Tests only: each message said also goes to the hook, as it is said; an empty function removes it.
void SetAnnouncementHookForTesting(std::function<void(const QString&)> hook);
