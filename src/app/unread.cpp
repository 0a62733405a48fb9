/*
 * Marks a widget with a property, which the factory reads to give it an accessible object that is
 * invisible and has no text. Qt caches these objects, so an ordinary one made earlier has to be
 * deleted before the mark can take effect.
 */
#include "app/unread.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* UnreadProperty = "skarnoxUnread";

class UnreadAccessible : public QAccessibleWidget {
public:
    explicit UnreadAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    // An unset property reads as false, so other widgets get null here and Qt goes on to its other
    // factories.
    if (object->property(UnreadProperty).toBool()) {
        return new UnreadAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

void HideFromScreenReaders(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(UnreadProperty, true);
    // The query makes the object if there is none yet, so the mark must be set first; that object
    // is then already the right kind and stays.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<UnreadAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
