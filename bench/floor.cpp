// The floor for start-up and memory: a bare frameless Qt window of the main menu's size with one label.
// Prints its start-up figures at its first painted frame and quits.
#include "firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OnFirstPaintedFrame(app, [] {
        PrintStartupFigures("floor");
        QCoreApplication::quit();
    });

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(481, 335);
    QLabel label(QStringLiteral("SKARNOX"), &window);
    label.move(312, 16);
    window.show();
    return app.exec();
}
