#include "screens/healthbar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

void HealthBar::paintEvent(QPaintEvent*) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const auto look =
        std::make_tuple(option.progress, option.minimum, option.maximum, static_cast<int>(option.state),
                        option.palette.cacheKey(), size(), ratio);
    if (drawn.isNull() || look != drawnAs) {
        drawn = QPixmap((QSizeF(size()) * ratio).toSize());
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        drawnAs = look;
    }
    QPainter(this).drawPixmap(0, 0, drawn);
}
