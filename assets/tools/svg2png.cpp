// Renders an SVG picture to a PNG of the given size, for the desktop icons and for looking at the
// pictures. Pixel-grid icons keep their exact colours: drawn at their own size, their squares fall on
// whole pixels. Needs no display and no application object, as the pictures hold no text.
// An output ending in ".argb" gets the bare pixels instead, premultiplied ARGB32 in this machine's
// byte order, row after row: the screens' pictures pre-rendered for the build (see CMakeLists.txt).
// Usage: svg2png <in.svg> <out.png|out.argb> <width> [height]
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: svg2png <in.svg> <out.png|out.argb> <width> [height]\n");
        return 2;
    }
    const int width = std::atoi(argv[3]);
    const int height = argc == 5 ? std::atoi(argv[4]) : width;
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "svg2png: cannot render %s at %dx%d\n", argv[1], width, height);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const bool raw = output.endsWith(QLatin1String(".argb"));
    // Drawn premultiplied, as a screen draws its picture at run time. Drawn straight into plain ARGB32,
    // Qt's raster engine would go through a buffer on the stack, and its result would follow where the
    // stack happens to start (it does: a pixel or two off by one, as the address layout changes).
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (raw) {
        QFile file(output);
        const auto bytes = static_cast<qint64>(image.sizeInBytes());
        if (image.bytesPerLine() != width * 4 || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "svg2png: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG")) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
