/*
 * Puts the application on an offscreen display, drives its event queue by hand and measures what
 * one window paints. The application object has to exist first, since the event delivery and the
 * counter both work through it. A counter filters the whole application's events, keeps the paints
 * that belong to its window and sums them by widget address. Names are resolved once per address
 * and merged only when the sums are asked for.
 */
#include "offscreen.h"

#include "app/application.h"
#include "screens/look.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

void StartOffscreenGame(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new GameApplication(argc, argv);
    SetUpLook();
}

void Settle() {
    for (int round = 0; round < 3; ++round) {
        // Deferred deletions are asked for by type because processEvents() alone does not deliver
        // them outside an event loop. The rounds repeat because a handler may post further events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

PaintCounter::PaintCounter(QWidget* window) : window(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

QString PaintCounter::NameOf(const QWidget* widget) {
    // Qt's own parts ("qt_scrollarea_viewport") are named under the widget they belong to.
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
        return name;
    // A scroll area's viewport inside "List1" becomes "List1/viewport"; sliced(3) cuts the "qt_"
    // prefix from the other internal names.
    const QString own = name == QLatin1String("qt_scrollarea_viewport") ? QStringLiteral("viewport")
                        : !name.isEmpty()                               ? name.sliced(3)
                                          : QString::fromLatin1(widget->metaObject()->className());
    const QWidget* parent = widget->parentWidget();
    return parent && !widget->isWindow() ? NameOf(parent) + QLatin1Char('/') + own : own;
}

namespace {

std::int64_t Area(const QRegion& region) {
    std::int64_t area = 0;
    for (const QRect& rect : region)
        area += std::int64_t(rect.width()) * rect.height();
    return area;
}

} // namespace

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    // The window is only compared by address, never dereferenced, so it may be gone already.
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window) {
        // A region's rectangles do not overlap, so adding their areas counts no pixel twice.
        const std::int64_t area = Area(static_cast<QPaintEvent*>(event)->region());
        ++total.events;
        total.pixels += area;
        Paints& own = widgets[watched];
        ++own.events;
        own.pixels += area;
        // Taken while the widget is alive, since perWidget() may run after its deletion. reset()
        // keeps the names.
        if (names.find(watched) == names.end())
            names.emplace(watched, NameOf(static_cast<QWidget*>(watched)));
    }
    return false;
}

std::map<QString, PaintCounter::Paints> PaintCounter::perWidget() const {
    std::map<QString, Paints> named;
    for (const auto& [widget, paints] : widgets) {
        // Widgets that share a name are added together under it.
        Paints& sum = named[names.at(widget)];
        sum.events += paints.events;
        sum.pixels += paints.pixels;
    }
    return named;
}
