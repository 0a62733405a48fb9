#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QSize>
#include <QString>

// A command button drawn from the drawings of its looks, each made by the style once. A move paints
// "Do it!" three times (pressed, released, and the focus passing back to the category list), and the
// style's shaded, rounded button costs more to draw than the rest of the move. A change of focus
// repaints it only when its look changes with it.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The colour of what lies beneath the button, for a button on a plain face: the button then paints
    // it itself, so that nothing beneath it is repainted with it. Invalid (the default): see-through.
    void setBackdrop(const QColor& colour);

    // Everything the style's drawing of a button depends on.
    struct Look {
        int state = 0;
        int features = 0;
        QString text;
        qint64 palette = 0;
        QSize size;
        qreal ratio = 1;
        QString font;
        const void* style = nullptr;
        bool operator==(const Look&) const = default;
    };

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    template <class Handle> void changeFocus(const Handle& handle);
    Look look() const;                           // the look now
    const QImage& drawn(const Look& look) const; // the button drawn in its look now, kept as look
    mutable QString fontKey;                     // font().key(), kept for the font it was made of
    mutable QFont keyedFont;
    QColor backdrop;
};
