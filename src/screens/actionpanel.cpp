#include "screens/actionpanel.h"

#include "screens/look.h"

#include <QPainter>

ActionPanel::ActionPanel(QWidget* parent)
    : QGroupBox(parent), font(DesignFont("MS Sans Serif", 8.25, true)), metrics(font) {
    // It fills its whole box, so nothing beneath it is painted when it is (after every move).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor ActionPanel::captionColour() const {
    return {255, 255, 0};
}

void ActionPanel::paintEvent(QPaintEvent*) {
    // The panel is repainted after every move: its font and laid-out caption are kept between paints.
    if (!caption || caption->text() != title()) {
        caption.emplace(title());
        caption->setTextFormat(Qt::PlainText);
        caption->prepare(QTransform(), font);
        captionWidth = metrics.horizontalAdvance(title());
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int middle = metrics.height() / 2;
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(QRect(0, middle, width() - 1, height() - middle - 1));
    const QRect box(6, 0, captionWidth + 4, metrics.height());
    painter.fillRect(box, Qt::black);
    painter.setFont(font);
    painter.setPen(captionColour());
    painter.drawStaticText(box.x() + 2, box.y(), *caption); // centred in its box, as the box fits it
}
