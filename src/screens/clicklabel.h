#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QString>

// A label that reacts to the mouse: transparent, its text drawn as plain text from its top-left
// corner, taking no keyboard focus unless its owner gives it a focus policy. It reports clicks and
// every mouse move anywhere in its box, and gives screen readers a button.
class ClickLabel : public QAbstractButton {
    Q_OBJECT
public:
    // An empty box sizes the label to its text.
    ClickLabel(QWidget* parent, const QString& text, const QRect& box);

    QSize sizeHint() const override;

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
