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

// The status bar that holds a window's messages: Orca says a notification inside a status bar
// without its role.
class SpokenNews : public QWidget {
public:
    explicit SpokenNews(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("SpokenNews"));
        setGeometry(0, 0, 0, 0); // nothing to see or click
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        show();
    }
};

QAccessibleInterface* NewsAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("Announcer")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    if (object->objectName() == QLatin1String("SpokenNews") && className == QLatin1String("QWidget")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    }
    return nullptr;
}

void InstallNewsFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(NewsAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// Messages kept for a screen reader that reads one late; older ones are dropped.
constexpr int KeptMessages = 16;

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

void Say(QWidget* where, const QString& message) {
    Heard(message);
    QWidget* window = where->window();
    if constexpr (SendsAnnouncementEvents) {
        SendAnnouncement(where, message);
        return;
    }
    InstallNewsFactory();
    auto* news = window->findChild<QWidget*>(QStringLiteral("SpokenNews"), Qt::FindDirectChildrenOnly);
    if (!news) {
        news = new SpokenNews(window);
    }
    const QList<Announcer*> said = news->findChildren<Announcer*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < said.size(); ++i) {
        said[i]->hide();
        if (i + KeptMessages <= said.size()) {
            delete said[i];
        }
    }
    (new Announcer(news, message))->show(); // appearing is what Orca hears
}

Announcer::Announcer(QWidget* parent, const QString& message) : QWidget(parent) {
    InstallNewsFactory();
    setGeometry(0, 0, 0, 0); // nothing to see or click
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(message);
    hide();
}

void SetAnnouncementHookForTesting(std::function<void(const QString&)> hook) {
    Hook() = std::move(hook);
}
