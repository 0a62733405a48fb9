#pragma once

#include <QPixmap>
#include <QProgressBar>
#include <QSize>

#include <tuple>

// A progress bar that is repainted once for each new value, from drawings kept for every look it has
// had. The style's rounded, shaded bar is slow to draw (more than the rest of a move together); each
// look (value, size, state, colours, scale) is drawn by the style once and then shared by every bar.
// Screen readers read it as its name and health ("Your health 97") and hear no report of a new value.
class HealthBar : public QProgressBar {
    Q_OBJECT
public:
    explicit HealthBar(QWidget* parent);

    // Sets the value (one outside the range is ignored, as QProgressBar does) and repaints the bar once,
    // after the handler that set it returns, and only when the value changed. QProgressBar::setValue repaints
    // at once, inside the handler, and the queued repaint that has to follow it (a repaint from inside a
    // click handler never showed on X11) then painted the bar a second time.
    void SetHealth(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
};
