#include "offscreen.h"

#include "app/application.h"
#include "screens/look.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void StartOffscreenGame(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new GameApplication(argc, argv);
    SetUpLook();
}

void Settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

PaintCounter::PaintCounter(QWidget* window) : window(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window)
        ++count;
    return false;
}
