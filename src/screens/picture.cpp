#include "screens/picture.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#ifdef SKARNOX_SVG
#include <QSvgRenderer>
#else
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#endif

namespace {

#ifdef SKARNOX_SVG
bool PictureExists(const QString& resource) {
    return QFile::exists(resource);
}

QImage RenderSvg(const QString& svg, QSize pixels) {
    QSvgRenderer renderer(svg);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter);
    return image;
}
#else
bool PictureExists(const QString& resource) {
    // The SVGs themselves are left out of this build.
    return resource.endsWith(QLatin1String(".svg")) || QFile::exists(resource);
}

// Without an SVG renderer the build drew each picture at the usual display scales
// ("<name>-<width>x<height>.png" beside the SVG's resource path): the drawing at this size, or else
// the smallest one that is not smaller (the largest when all are), scaled.
QImage RenderSvg(const QString& svg, QSize pixels) {
    const QFileInfo picture(svg.chopped(4));
    QString best;
    QSize bestSize;
    const QStringList drawings =
        QDir(picture.path()).entryList({picture.fileName() + QStringLiteral("-*.png")}, QDir::Files);
    for (const QString& drawing : drawings) {
        const QString path = picture.path() + QLatin1Char('/') + drawing;
        const QSize size = QImageReader(path).size();
        const bool covers = size.width() >= pixels.width() && size.height() >= pixels.height();
        const bool bestCovers = bestSize.width() >= pixels.width() && bestSize.height() >= pixels.height();
        const bool better = best.isEmpty() || (covers && (!bestCovers || size.width() < bestSize.width())) ||
                            (!covers && !bestCovers && size.width() > bestSize.width());
        if (size.isValid() && better) {
            best = path;
            bestSize = size;
        }
    }
    if (best.isEmpty()) {
        return {};
    }
    QImage image(best);
    if (image.size() != pixels) {
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
#endif

} // namespace

QImage PrerenderedPicture(const QString& svg, QSize pixels) {
    const QString name =
        svg.chopped(4) + QStringLiteral("-%1x%2.argb").arg(pixels.width()).arg(pixels.height());
    const QResource raw(name);
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() != bytes) {
        return {};
    }
    return QImage(raw.data(), pixels.width(), pixels.height(), pixels.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

Picture::Picture(QWidget* parent, const QString& resource, const QRect& box)
    : QWidget(parent), resource(resource) {
    setGeometry(box);
    setMouseTracking(true);
}

void Picture::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (rendered.size() != pixels && PictureExists(resource)) {
        const bool svg = resource.endsWith(QLatin1String(".svg"));
        QImage image = svg ? PrerenderedPicture(resource, pixels) : QImage();
        if (!image.isNull()) {
            // drawn by the build at this size
        } else if (svg) {
            image = RenderSvg(resource, pixels);
        } else {
            image = QImage(resource).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Kept as an image: a pre-rendered one is then drawn straight from the resource, never copied.
        rendered = image;
        rendered.setDevicePixelRatio(ratio);
    }
    if (!rendered.isNull()) {
        QPainter(this).drawImage(0, 0, rendered);
    }
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    event->accept();
}
