/*
 * Paints a push button by copying a stored image instead of running the style each time. look()
 * gathers the key, drawn() finds the image or renders it, and paintEvent() lays it over the
 * backdrop. The images are shared by all the buttons, so two with equal looks use one drawing.
 * Focus changes pass through changeFocus(), which compares the images before and after to decide
 * on a repaint.
 */
#include "screens/commandbutton.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// Covers the same fields as the defaulted operator==, so equal looks hash alike.
size_t qHash(const CommandButton::Look& look, size_t seed = 0) {
    return qHashMulti(seed, look.state, look.features, look.text, look.palette, look.size.width(),
                      look.size.height(), look.ratio, look.font, look.style);
}

namespace {

// Drawings of the looks seen so far: a handful for the game's few buttons.
QHash<CommandButton::Look, QImage>& Drawings() {
    static QHash<CommandButton::Look, QImage> drawings;
    return drawings;
}

} // namespace

CommandButton::Look CommandButton::look() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Building the key string is kept to font changes, since look() runs at every paint and focus
    // change.
    if (fontKey.isEmpty() || keyedFont != font()) {
        keyedFont = font();
        fontKey = keyedFont.key();
    }
    return Look{static_cast<int>(option.state),
                static_cast<int>(option.features),
                option.text,
                option.palette.cacheKey(),
                size(),
                devicePixelRatioF(),
                fontKey,
                style()};
}

const QImage& CommandButton::drawn(const Look& look) const {
    QHash<Look, QImage>& drawings = Drawings();
    auto found = drawings.find(look);
    if (found == drawings.end()) {
        // Bounds the memory: a new look arriving when 257 are held empties the store first.
        if (drawings.size() > 256) {
            drawings.clear();
        }
        QStyleOptionButton option;
        initStyleOption(&option);
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels: 80 by 25 at ratio 1.5 gives 120 by 38.
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.end();
        found = drawings.insert(look, image);
    }
    return *found;
}

template <class Handle> void CommandButton::changeFocus(const Handle& handle) {
    const Look before = look();
    // drawn() renders the button's present state, so the old look has to be drawn before the
    // handler changes it.
    drawn(before);
    setAttribute(Qt::WA_UpdatesDisabled); // directly: setUpdatesEnabled() would repaint at its end
    handle();
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const Look after = look();
    // Looks can differ in state and still give the same pixels, so the images decide.
    if (!(after == before) && drawn(after) != drawn(before)) {
        update();
    }
}

void CommandButton::focusInEvent(QFocusEvent* event) {
    changeFocus([&] { QPushButton::focusInEvent(event); });
}

void CommandButton::focusOutEvent(QFocusEvent* event) {
    changeFocus([&] { QPushButton::focusOutEvent(event); });
}

void CommandButton::setBackdrop(const QColor& colour) {
    backdrop = colour;
    // Opaque tells Qt to skip what lies beneath, which holds only at alpha 255; a translucent fill
    // would blend with stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop.isValid() && backdrop.alpha() == 255);
    update();
}

bool CommandButton::event(QEvent* event) {
    const bool handled = QPushButton::event(event);
    // The style's polish makes a button see-through again.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        setAttribute(Qt::WA_OpaquePaintEvent, backdrop.isValid() && backdrop.alpha() == 255);
    }
    return handled;
}

void CommandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (backdrop.isValid()) {
        painter.fillRect(rect(), backdrop);
    }
    painter.drawImage(0, 0, drawn(look()));
}
