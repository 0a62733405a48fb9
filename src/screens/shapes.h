#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

// A rectangle or oval with an optional solid fill and a thin outline. It never takes the mouse.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Oval };
    // An invalid fill leaves the inside transparent; an invalid outline uses the window text colour.
    Shape(QWidget* parent, Kind kind, const QRect& box, const QColor& fill, const QColor& outline = {});

    void setFillColor(const QColor& colour); // repaints, whether or not the colour changed
    QColor fillColor() const { return fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind;
    QColor fill;
    QColor outline;
};

// A straight line between two points of its parent, width pixels wide. It never takes the mouse. A
// level or upright line covers whole pixel rows or columns, in its colour exactly, at any scale; a
// slanting one is smoothed.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(QWidget* parent, QPoint from, QPoint to, const QColor& colour, int width);

    QPoint from() const { return pos() + start; } // in the parent's coordinates
    QPoint to() const { return pos() + end; }
    QColor colour() const { return pen; }
    int lineWidth() const { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint start; // in this widget's coordinates
    QPoint end;
    QColor pen;
    int width;
};
