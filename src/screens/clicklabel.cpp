/*
 * Draws a bare line of text on top of QAbstractButton, which turns presses into clicks; painting
 * adds a frame only while the mark is set and the label has the focus.
 */
#include "screens/clicklabel.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget* parent, const QString& text, const QRect& box) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events would come only while a mouse button is held.
    setMouseTracking(true);
    if (box.isEmpty()) {
        move(box.topLeft());
        resize(sizeHint());
    } else {
        setGeometry(box);
    }
}

QSize ClickLabel::sizeHint() const {
    return fontMetrics().size(Qt::TextSingleLine, text());
}

void ClickLabel::setFocusMarkShown(bool shown) {
    if (markShown != shown) {
        markShown = shown;
        update();
    }
}

void ClickLabel::paintEvent(QPaintEvent*) {
    const bool marked = markShown && hasFocus();
    if (text().isEmpty() && !marked) {
        return;
    }
    QPainter painter(this);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    }
    if (marked) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel pen inside the box: at width 100 the sides run
        // at 0.5 and 99.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QAbstractButton::mouseMoveEvent(event);
}
