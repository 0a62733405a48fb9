#include "screens/healthbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

// What screen readers see of a bar: its name with the health, and no value of its own, so that a
// new health is not reported apart ("97 percent"): each move's outcome already says both.
class HealthAccessible : public QAccessibleWidget {
public:
    explicit HealthAccessible(HealthBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            auto* bar = static_cast<HealthBar*>(widget());
            return QStringLiteral("%1 %2").arg(bar->accessibleName()).arg(bar->value());
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* HealthBarAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("HealthBar") && object && object->isWidgetType()) {
        return new HealthAccessible(static_cast<HealthBar*>(object));
    }
    return nullptr;
}

} // namespace

HealthBar::HealthBar(QWidget* parent) : QProgressBar(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(HealthBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void HealthBar::SetHealth(int health) {
    if (health == value())
        return;
    // The immediate repaint is what is left out; the value and its signal are QProgressBar's own. So is
    // its news of the value to screen readers, which it sends only while the bar is visible: none is
    // sent (the move's outcome says both healths; a bar without a value to read would only have Qt
    // warn of it).
    const bool visible = testAttribute(Qt::WA_WState_Visible);
    setAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_WState_Visible, false);
    setValue(health);
    setAttribute(Qt::WA_WState_Visible, visible);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update();
}

namespace {

// A look a bar was drawn in, as far as the style's drawing depends on it.
struct Look {
    int progress;
    int minimum;
    int maximum;
    int state;
    qint64 palette;
    QSize size;
    qreal ratio;
    bool operator==(const Look&) const = default;
};

size_t qHash(const Look& look, size_t seed = 0) {
    return qHashMulti(seed, look.progress, look.minimum, look.maximum, look.state, look.palette,
                      look.size.width(), look.size.height(), look.ratio);
}

// Every look drawn so far: a bar of 0 to 100 has at most a few hundred, a few kilobytes each.
QHash<Look, QPixmap>& Drawings() {
    static QHash<Look, QPixmap> drawings;
    return drawings;
}

} // namespace

void HealthBar::paintEvent(QPaintEvent*) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const Look look{option.progress,           option.minimum, option.maximum, static_cast<int>(option.state),
                    option.palette.cacheKey(), size(),         ratio};
    QHash<Look, QPixmap>& drawings = Drawings();
    if (drawings.size() > 4096) {
        drawings.clear(); // looks that come and go without end (changing colours, say): start again
    }
    auto drawn = drawings.find(look);
    if (drawn == drawings.end()) {
        QPixmap pixmap((QSizeF(size()) * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        painter.end();
        drawn = drawings.insert(look, pixmap);
    }
    QPainter(this).drawPixmap(0, 0, *drawn);
}
