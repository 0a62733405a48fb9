/*
 * Shows and closes screens around one shared list, openScreens(). ShowScreen adds a screen before
 * loading, centring and showing it, and CloseScreen takes it out again. A close by the window
 * system goes through CloseScreen too, but then also ends the program if the list is empty.
 */
#include "runtime/screenswitch.h"

#include "runtime/messagebox.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QList<Screen*>& openScreens() {
    static QList<Screen*> screens;
    return screens;
}

} // namespace

Screen::Screen(const QString& caption, int widthTwips, int heightTwips, const QColor& background)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), background(background) {
    setWindowTitle(caption);
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void Screen::paintEvent(QPaintEvent* event) {
    if (background.isValid()) {
        QPainter painter(this);
        painter.fillRect(event->rect(), background);
    }
}

void Screen::closeEvent(QCloseEvent* event) {
    event->accept();
    // A screen no longer listed was already closed by CloseScreen, so its late close event must
    // not end the program.
    if (!openScreens().contains(this)) {
        return;
    }
    CloseScreen(this);
    if (openScreens().isEmpty()) {
        EndProgram(0);
    }
}

void ShowScreen(Screen* screen) {
    openScreens().append(screen);
    screen->Form_Load();

    QScreen* where = QGuiApplication::screenAt(QCursor::pos());
    if (!where) {
        where = QGuiApplication::primaryScreen();
    }
    if (where) {
        QRect frame = screen->frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        screen->move(frame.topLeft());
    }
    screen->show();
    screen->activateWindow();
}

void CloseScreen(Screen* screen) {
    // A second call for the same screen finds nothing to remove and stops here.
    if (!openScreens().removeOne(screen)) {
        return;
    }
    screen->hide();
    screen->deleteLater();
}

QList<Screen*> OpenScreens() {
    return openScreens();
}
