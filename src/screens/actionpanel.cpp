#include "screens/actionpanel.h"

#include "screens/look.h"

#include <QPaintEvent>
#include <QPainter>

ActionPanel::ActionPanel(QWidget* parent)
    : QGroupBox(parent), font(DesignFont("MS Sans Serif", 8.25, true)), metrics(font) {
    // It fills its whole box, so nothing beneath it is painted when it is (after every move).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor ActionPanel::captionColour() const {
    return {255, 255, 0};
}

void ActionPanel::paintEvent(QPaintEvent* event) {
    // The panel is repainted in pieces, beneath the controls in it that change: its font and laid-out
    // caption are kept between paints, and only the parts of it in the piece are drawn.
    if (!caption || caption->text() != title()) {
        caption.emplace(title());
        caption->setTextFormat(Qt::PlainText);
        caption->prepare(QTransform(), font);
        captionWidth = metrics.horizontalAdvance(title());
    }
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.fillRect(dirty, Qt::black);
    const int middle = metrics.height() / 2;
    const QRect frame(0, middle, width() - 1, height() - middle - 1);
    if (!frame.adjusted(1, 1, -1, -1).contains(dirty)) { // the frame's lines pass through the piece
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(frame);
    }
    const QRect box(6, 0, captionWidth + 4, metrics.height());
    if (box.adjusted(-4, -4, 4, 4).intersects(dirty)) { // with room for a glyph reaching past its box
        painter.fillRect(box, Qt::black);
        painter.setFont(font);
        painter.setPen(captionColour());
        painter.drawStaticText(box.x() + 2, box.y(), *caption); // centred in its box, as the box fits it
    }
}
