#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// The SVG picture as the build pre-rendered it at exactly this size in pixels (see assets/), or a null
// image when there is none; the image reads the resource in place.
QImage PrerenderedPicture(const QString& svg, QSize pixels);

// A background picture from the resources, stretched to its box. A missing picture draws nothing.
// An SVG is drawn from its pre-rendered pixels when the build made them at this size, and rendered
// (once per size) otherwise.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(QWidget* parent, const QString& resource, const QRect& box);

signals:
    void mouseMoved(); // the pointer moved over the picture, with or without a button

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString resource;
    QImage rendered;
};
