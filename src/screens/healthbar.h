#pragma once

#include <QPixmap>
#include <QProgressBar>
#include <QSize>

#include <tuple>

// A progress bar that keeps its last drawing. The match screen's health bars are repainted several
// times a move (for their own change and for the repaints of the log beside them), and the style's
// rounded, shaded bar is slow to draw; this one draws it again only when its look has changed.
class HealthBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap drawn;
    std::tuple<int, int, int, int, qint64, QSize, qreal> drawnAs; // the look it was drawn for
};
