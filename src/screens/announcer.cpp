#include "screens/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

std::function<void(const QString&)>& Hook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void Heard(const QString& message) {
    if (const auto& hook = Hook()) {
        hook(message);
    }
}

// An announcement event from the widget, where this build sends them.
void SendAnnouncement(QWidget* source, const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(source, message);
    QAccessible::updateAccessibility(&announcement);
#elif defined(Q_OS_WIN)
    QAccessibleValueChangeEvent notification(source, message);
    QAccessible::updateAccessibility(&notification);
#else
    Q_UNUSED(source);
    Q_UNUSED(message);
#endif
}

// Takes the message off the widget's description when the widget loses the focus: it is said once.
// The widget carries the property once it has one.
constexpr const char* SaidOnceProperty = "skarnoxSaidOnce";
class SaidOnce : public QObject {
public:
    explicit SaidOnce(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            static_cast<QWidget*>(watched)->setAccessibleDescription(QString());
        }
        return false;
    }
};

// The announcer's accessible object: a widget in the notification role, named by its message.
QAccessibleInterface* AnnouncerAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("Announcer") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void SayWithNextFocus(QWidget* next, const QString& message) {
    Heard(message);
    if constexpr (SendsAnnouncementEvents) {
        QMetaObject::invokeMethod(
            next, [next, message] { SendAnnouncement(next, message); }, Qt::QueuedConnection);
    } else {
        if (!next->property(SaidOnceProperty).toBool()) {
            next->setProperty(SaidOnceProperty, true);
            new SaidOnce(next);
        }
        next->setAccessibleDescription(message);
    }
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncerAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setGeometry(0, 0, 0, 0); // nothing to see or click
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::say(const QString& message) {
    Heard(message);
    if constexpr (SendsAnnouncementEvents) {
        SendAnnouncement(parentWidget(), message);
        return;
    }
    // Appearing is what Orca hears: hidden first, so that the same message can be said again.
    hide();
    setAccessibleName(message);
    show();
}

void SetAnnouncementHookForTesting(std::function<void(const QString&)> hook) {
    Hook() = std::move(hook);
}
