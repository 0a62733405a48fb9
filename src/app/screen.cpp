/*
 * Keeps one ordered list of open windows and takes each from loading to deferred deletion.
 * ShowScreen lists a screen, runs its load handler, then places and shows it; CloseScreen unlists
 * it before hiding it. A close by the window system leaves the same way, and ends the program once
 * the list is empty.
 */
#include "app/screen.h"

#include "app/programend.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QList<Screen*>& ScreensShown() {
    static QList<Screen*> screens;
    return screens;
}

// A screen is a window to screen readers, named by its title (or its accessible name): as a plain
// widget it would be a filler, whose title Orca's "read title" does not find.
QAccessibleInterface* ScreenAccessible(const QString&, QObject* object) {
    if (auto* screen = qobject_cast<Screen*>(object)) {
        return new QAccessibleWidget(screen, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

Screen::Screen(const QString& caption, QSize size, const QColor& background)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), background(background) {
    // A static's initialiser runs once, so the first screen installs the factory and later ones do
    // not add it again.
    static const bool installed = [] {
        QAccessible::installFactory(ScreenAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setWindowTitle(caption);
    setFixedSize(size);
}

void Screen::paintEvent(QPaintEvent* event) {
    if (background.isValid()) {
        QPainter painter(this);
        painter.fillRect(event->rect(), background);
    }
}

void Screen::closeEvent(QCloseEvent* event) {
    event->accept();
    // A screen already unlisted, or never shown, must not end the program just because the list is
    // empty.
    if (!ScreensShown().contains(this)) {
        return;
    }
    CloseScreen(this);
    if (ScreensShown().isEmpty()) {
        EndProgram(0);
    }
}

void ShowScreen(Screen* screen) {
    // Listed before loading, so OpenScreens already reports it, still hidden, to code run by
    // Form_Load.
    ScreensShown().append(screen);
    screen->Form_Load();

    QScreen* where = QGuiApplication::screenAt(QCursor::pos());
    if (!where) {
        where = QGuiApplication::primaryScreen();
    }
    if (where) {
        const QSize frame = screen->frameGeometry().size();
        screen->placed = QRect(PlacedOnDisplay(frame, where->availableGeometry()), frame);
        screen->move(screen->placed.topLeft());
    }
    screen->show();
    screen->activateWindow();
}

QPoint PlacedOnDisplay(QSize frame, const QRect& available) {
    QRect placed(QPoint(), frame);
    // A frame of 800 by 1200 on an area of 1920 by 1040 at 0, 0 centres to 560, -80; its height
    // does not fit, so the result is 560, 0.
    placed.moveCenter(available.center());
    return {frame.width() <= available.width() ? placed.left() : available.left(),
            frame.height() <= available.height() ? placed.top() : available.top()};
}

void CloseScreen(Screen* screen) {
    if (!ScreensShown().removeOne(screen)) {
        return;
    }
    screen->hide();
    screen->deleteLater();
}

void SwitchScreen(Screen* from, Screen* to) {
    // The list may be empty between these calls; only closeEvent ends the program for that.
    CloseScreen(from);
    ShowScreen(to);
}

QList<Screen*> OpenScreens() {
    return ScreensShown();
}
