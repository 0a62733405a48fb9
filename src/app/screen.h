#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// A screen of the game: a borderless, fixed-size window kept out of the task bar. Screens are
// created fresh for every visit and handed to ShowScreen, which runs Form_Load before showing them.
class Screen : public QWidget {
    Q_OBJECT
public:
    // Size in logical pixels. An invalid background leaves the window unpainted (its picture covers
    // it).
    Screen(const QString& caption, QSize size, const QColor& background);

    // The load handler: runs once, before the screen first becomes visible.
    virtual void Form_Load() {}

    // Where ShowScreen put the window (its frame), in the desktop's coordinates; empty before it is
    // shown. A window manager may have the toolkit report another place for a while after the
    // window maps; the screens cannot be moved, so this is where they are.
    QRect PlacedFrame() const { return placed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A close by the window system: the screen goes as by CloseScreen, and the program ends when no
    // other screen is open.
    void closeEvent(QCloseEvent* event) override;

private:
    friend void ShowScreen(Screen* screen);
    QColor background;
    QRect placed;
};

// Takes ownership of a new screen, runs its Form_Load, places it on the screen it opens on and shows
// it modeless. The caller goes on at once.
void ShowScreen(Screen* screen);

// Where a window of this frame size goes on a display's available area: centred; along a side that
// does not fit, from the area's top or left edge, so that the top-left corner stays visible.
QPoint PlacedOnDisplay(QSize frame, const QRect& available);

// Hides the screen at once and destroys it when the running handler has ended, so a handler may
// close its own screen and still run to its end.
void CloseScreen(Screen* screen);

// Closes one screen and shows the next in its place. The next is built by the caller, before the
// call, while the one it replaces is still shown: a screen reader that sees the old window go takes
// the next thing it hears of the program for the new screen's focus, and building a screen sends
// events of its own (a text box's caret) that would take that place silently.
void SwitchScreen(Screen* from, Screen* to);

// The screens shown and not yet closed, oldest first.
QList<Screen*> OpenScreens();
