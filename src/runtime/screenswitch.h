#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// Screens and their controls are laid out in twips; one logical pixel is 15 twips.
inline int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// A screen of the game: a borderless, fixed-size window kept out of the task bar. Screens are
// created fresh for every visit and handed to ShowScreen, which runs Form_Load before showing them.
class Screen : public QWidget {
    Q_OBJECT
public:
    // Size in twips (15 to a logical pixel). An invalid background leaves the window unpainted
    // (its picture covers it).
    Screen(const QString& caption, int widthTwips, int heightTwips, const QColor& background);

    // The load handler: runs once, before the screen first becomes visible.
    virtual void Form_Load() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    // A close by the window system: the screen goes as by CloseScreen, and the program ends when no
    // other screen is open.
    void closeEvent(QCloseEvent* event) override;

private:
    QColor background;
};

// Takes ownership of a new screen, runs its Form_Load, centres it on the screen it opens on and
// shows it modeless. The caller goes on at once.
void ShowScreen(Screen* screen);

// Hides the screen at once and destroys it when the running handler has ended, so a handler may
// close its own screen and still run to its end.
void CloseScreen(Screen* screen);

// The screens shown and not yet closed, oldest first.
QList<Screen*> OpenScreens();
