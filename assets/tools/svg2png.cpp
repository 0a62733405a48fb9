// Renders an SVG picture to a PNG of the given size, for the desktop icons and for looking at the
// pictures. Pixel-grid icons keep their exact colours: drawn at their own size, their squares fall on
// whole pixels. Needs no display and no application object, as the pictures hold no text.
// Usage: svg2png <in.svg> <out.png> <width> [height]
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: svg2png <in.svg> <out.png> <width> [height]\n");
        return 2;
    }
    const int width = std::atoi(argv[3]);
    const int height = argc == 5 ? std::atoi(argv[4]) : width;
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "svg2png: cannot render %s at %dx%d\n", argv[1], width, height);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
