/*
 * Paints a button as bare text, measured and drawn by the same single-line rule, and leaves click
 * handling to QAbstractButton.
 */
#include "screens/clicklabel.h"

#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget* parent, const QString& text, const QRect& box) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a mouse button is held, so mouseMoved
    // would miss plain hovering.
    setMouseTracking(true);
    if (box.isEmpty()) {
        move(box.topLeft());
        // Measured in the font held now; a later setFont does not resize the label.
        resize(sizeHint());
    } else {
        setGeometry(box);
    }
}

QSize ClickLabel::sizeHint() const {
    return fontMetrics().size(Qt::TextSingleLine, text());
}

void ClickLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QAbstractButton::mouseMoveEvent(event);
}
