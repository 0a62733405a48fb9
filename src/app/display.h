#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Picks the display the game opens, from the desktop session's environment (an explicit
// QT_QPA_PLATFORM is left alone). Returns the line to print instead when no display is named at all.
std::optional<QString> ChooseDisplay();

// The line printed when none of the displays that the platforms would use can be opened. platforms is
// QT_QPA_PLATFORM as Qt reads it (empty for the default, X11); x11 and wayland are DISPLAY and
// WAYLAND_DISPLAY.
QString UnopenedDisplayLine(QByteArrayView platforms, QByteArrayView x11, QByteArrayView wayland);

// The line printed when Qt has no plugin for a platform it was to start: missing holds the names it
// could not find, in the order tried, and available is Qt's list of the plugins it has ("xcb, offscreen").
QString MissingPlatformLine(const QStringList& missing, const QString& available);

// Wraps the creation of the application object. While it lives, a display that cannot be opened
// ends the program with that one line and exit status 1, instead of Qt's abort and its advice to
// reinstall; Qt's other messages meanwhile are held back and passed on when it ends.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};
