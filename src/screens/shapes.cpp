/*
 * Paints boxes, ovals and straight lines as child widgets that let the mouse through to what lies
 * beneath. The constructors fix the geometry and store the colours; each repaint then works from
 * those stored values alone. A line's widget is larger than the line, so its end points are kept
 * relative to the widget.
 */
#include "screens/shapes.h"

#include <QPainter>

Shape::Shape(QWidget* parent, Kind kind, const QRect& box, const QColor& fill, const QColor& outline)
    : QWidget(parent), kind(kind), fill(fill), outline(outline) {
    setGeometry(box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setFillColor(const QColor& colour) {
    fill = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, kind == Kind::Oval);
    painter.setPen(QPen(outline.isValid() ? outline : palette().color(QPalette::WindowText), 1));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // Half a pixel in on each side keeps the one-pixel outline, centred on its path, inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind == Kind::Oval) {
        painter.drawEllipse(box);
    } else {
        painter.drawRect(box);
    }
}

Line::Line(QWidget* parent, QPoint from, QPoint to, const QColor& colour, int width)
    : QWidget(parent), pen(colour), width(width) {
    // The margin leaves room for the stroke: (10, 20) to (50, 20) at width 2 puts the corner at
    // (8, 18) and start at (2, 2).
    const QRect box = QRect(from, to).normalized().adjusted(-width, -width, width, width);
    setGeometry(box);
    start = from - box.topLeft();
    end = to - box.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (start.x() == end.x() || start.y() == end.y()) {
        // Filled as whole pixels: a smoothed one-pixel pen on a pixel edge would spread over two rows
        // at half strength, and the line would look dark and blurred.
        const QRect along = QRect(start, end).normalized();
        // Rounds down: width 3 covers one row either side of the points, width 2 only the one
        // before.
        const int before = width / 2;
        painter.fillRect(start.y() == end.y()
                             ? QRect(along.left(), along.top() - before, along.width(), width)
                             : QRect(along.left() - before, along.top(), width, along.height()),
                         pen);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pen, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(start, end);
}
