/*
 * Settles which platform Qt will open and turns a failed opening into one readable line.
 * ChooseDisplay works through QT_QPA_PLATFORM, so it has to run before the application object is
 * created. DisplayOpening then routes Qt's messages to HoldOrStop, which stores them in a list
 * shared by the whole file. A fatal message makes it search that list for missing plugins, print
 * the line and end the process; otherwise the destructor replays the list through the earlier
 * handler.
 */
#include "app/display.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A variable set to an empty string counts as not set.
bool IsSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

const char* const StartFromDesktop = "start it from a running desktop session.";

// A message Qt gave while the application was being created, kept with its context.
struct HeldMessage {
    QtMsgType type;
    // Qt's message context holds bare pointers that need not outlive the handler call, so the
    // texts are copied.
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// Guards held, since Qt may call a message handler from any thread. It is not recursive: logging
// while holding it would deadlock in HoldOrStop.
QMutex heldLock;
QList<HeldMessage> held;
QtMessageHandler passedOn = nullptr;

void HoldOrStop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        const QMutexLocker lock(&heldLock);
        held.append({type, context.category ? context.category : "default", context.file, context.function,
                     context.line, text});
        return;
    }
    // Qt gives up here when no platform could be started: a plugin it was to start is not installed,
    // or else the display could not be opened. It would abort next, with a core dump.
    QStringList missing;
    {
        const QMutexLocker lock(&heldLock);
        static const QLatin1String notFound("Could not find the Qt platform plugin \"");
        for (const HeldMessage& message : std::as_const(held)) {
            const qsizetype at = message.text.indexOf(notFound);
            if (at >= 0) {
                // Takes what stands between the quotes: from `plugin "wayland" in` it keeps
                // `wayland`.
                const qsizetype from = at + notFound.size();
                missing.append(message.text.mid(from, message.text.indexOf(u'"', from) - from));
            }
        }
    }
    static const QLatin1String availableAre("Available platform plugins are: ");
    const qsizetype listed = text.indexOf(availableAre);
    const QString available =
        listed < 0 ? QString() : text.mid(listed + availableAre.size()).section(u'\n', 0, 0).trimmed();
    // A missing plugin takes precedence over a display that did not open. The list's closing full
    // stop is cut because MissingPlatformLine adds its own punctuation.
    const QString line =
        !missing.isEmpty()
            ? MissingPlatformLine(missing, available.endsWith(u'.') ? available.chopped(1) : available)
            : UnopenedDisplayLine(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (!text.contains(QLatin1String("platform plugin"))) { // some other reason: Qt's own first line
        std::fprintf(stderr, "skarnox: %s\n", text.section(u'\n', 0, 0).toLocal8Bit().constData());
    }
    std::fflush(stderr);
    // Ends at once, without exit handlers or static destructors, as the application is only half
    // built; hence the explicit flush before it.
    std::_Exit(1);
}

} // namespace

std::optional<QString> ChooseDisplay() {
#ifdef Q_OS_WIN
    // A Windows program always runs on its desktop. Its text is drawn by Qt's FreeType engine over the
    // embedded fonts, smooth at every scale as on Linux: the default engine draws these fonts unsmoothed,
    // unevenly spaced at 96 dpi.
    if (!IsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
    return std::nullopt;
#endif
    if (IsSet("QT_QPA_PLATFORM")) {
        return std::nullopt;
    }
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        return QStringLiteral("skarnox: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); ") +
               QLatin1String(StartFromDesktop);
    }
    // Under Wayland a window cannot place itself; through XWayland the screens open centred.
    if (IsSet("WAYLAND_DISPLAY")) {
        // Qt tries the names from left to right, so the second is the fallback. With DISPLAY alone
        // the variable stays unset and Qt's default applies.
        qputenv("QT_QPA_PLATFORM", IsSet("DISPLAY") ? "xcb;wayland" : "wayland;xcb");
    }
    return std::nullopt;
}

// For "xcb;wayland" with DISPLAY ":0" and WAYLAND_DISPLAY "wayland-0", the line names "the display
// :0 (DISPLAY) or wayland-0 (WAYLAND_DISPLAY)".
QString UnopenedDisplayLine(QByteArrayView platforms, QByteArrayView x11, QByteArrayView wayland) {
    QStringList tried;
    const QList<QByteArray> names =
        (platforms.isEmpty() ? QByteArray("xcb") : platforms.toByteArray()).split(';');
    for (const QByteArray& entry : names) {
        const qsizetype options = entry.indexOf(':'); // "name:options"
        const QByteArray name = (options < 0 ? entry : entry.left(options)).trimmed();
        QString display;
        if (name == "xcb") {
            display = x11.isEmpty() ? QString() : QString::fromLocal8Bit(x11) + QStringLiteral(" (DISPLAY)");
        } else if (name.startsWith("wayland")) {
            display = wayland.isEmpty()
                          ? QString()
                          : QString::fromLocal8Bit(wayland) + QStringLiteral(" (WAYLAND_DISPLAY)");
        } else if (!name.isEmpty()) {
            display =
                QStringLiteral("of the platform \"%1\" (QT_QPA_PLATFORM)").arg(QString::fromLocal8Bit(name));
        }
        // Several platforms can share a display, such as "wayland" and "wayland-egl"; it is named
        // once.
        if (!display.isEmpty() && !tried.contains(display)) {
            tried.append(display);
        }
    }
    // Nothing is collected when, say, "xcb" is asked for while DISPLAY is empty; the line then
    // quotes the setting itself.
    const QString what =
        tried.isEmpty()
            ? QStringLiteral("a display (QT_QPA_PLATFORM is \"%1\")").arg(QString::fromLocal8Bit(platforms))
            : QStringLiteral("the display ") + tried.join(QStringLiteral(" or "));
    return QStringLiteral("skarnox: cannot open ") + what + QStringLiteral("; ") +
           QLatin1String(StartFromDesktop);
}

// A Wayland plugin anywhere in the list decides the advice; otherwise only the first missing name
// is reported.
QString MissingPlatformLine(const QStringList& missing, const QString& available) {
    for (const QString& name : missing) {
        if (name.startsWith(QLatin1String("wayland"))) {
            return QStringLiteral(
                       "skarnox: Qt's platform plugin \"%1\" is not installed; install Qt's Wayland "
                       "support (Debian's qt6-wayland), or set QT_QPA_PLATFORM=xcb to play through "
                       "XWayland.")
                .arg(name);
        }
    }
    const QString name = missing.value(0);
    return QStringLiteral("skarnox: Qt's platform plugin \"%1\" is not installed; set QT_QPA_PLATFORM to one "
                          "that is")
               .arg(name) +
           (available.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(available));
}

// The earlier handler and the held messages are kept file-wide, so only one of these objects may
// live at a time.
DisplayOpening::DisplayOpening() {
    passedOn = qInstallMessageHandler(HoldOrStop);
}

DisplayOpening::~DisplayOpening() {
    // The earlier handler must be back before the replay, or the messages would land in held
    // again.
    qInstallMessageHandler(passedOn);
    QList<HeldMessage> messages;
    {
        const QMutexLocker lock(&heldLock);
        // Emptying the list under the lock lets the replay run without it.
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
