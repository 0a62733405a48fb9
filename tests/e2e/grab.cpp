// Looks at a real X server for the end-to-end tests: saves a window as PNG, or prints one pixel.
//   skarnox_grab save <window id | root> <file.png> [x y w h]   the part x, y, w × h if given
//   skarnox_grab pixel <window id | root> <x> <y>      prints "r g b" of that logical pixel
// Window ids may be decimal (as xdotool prints them) or 0x-prefixed hex. Exits 1 on any failure.
// A window that has just been mapped may not be painted yet, so both commands first wait until
// two grabs in a row are equal and hold more than one colour (or a few seconds have passed).
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

bool ParseWindow(const QString& text, WId& id) {
    if (text == QLatin1String("root")) {
        id = 0;
        return true;
    }
    bool ok = false;
    id = static_cast<WId>(text.toULongLong(&ok, 0));
    return ok && id != 0;
}

bool IsUniform(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

QImage SettledGrab(QScreen* screen, WId window) {
    QImage previous;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QImage image = screen->grabWindow(window).toImage();
        if (!image.isNull() && image == previous && !IsUniform(image))
            return image;
        previous = image;
        QThread::msleep(100);
    }
    return previous;
}

int Fail(const char* what) {
    std::fprintf(stderr, "skarnox_grab: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // The picture must come from the X server under test, whatever the caller's environment says.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return Fail("usage: skarnox_grab save <window> <file.png> [x y w h] | pixel <window> <x> <y>");

    WId window = 0;
    if (!ParseWindow(args[2], window))
        return Fail("bad window id");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return Fail("no screen");
    const QImage shot = SettledGrab(screen, window);
    if (shot.isNull())
        return Fail("the window could not be grabbed");

    const qreal ratio = screen->devicePixelRatio();
    if (args[1] == QLatin1String("save") && (args.size() == 4 || args.size() == 8)) {
        QImage part = shot;
        if (args.size() == 8) {
            const QRect logical(args[4].toInt(), args[5].toInt(), args[6].toInt(), args[7].toInt());
            const QRect wanted(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                               qRound(logical.width() * ratio), qRound(logical.height() * ratio));
            if (wanted.isEmpty() || !shot.rect().contains(wanted))
                return Fail("the part lies outside the window");
            part = shot.copy(wanted);
        }
        return part.save(args[3], "PNG") ? 0 : Fail("the PNG could not be written");
    }

    if (args[1] == QLatin1String("pixel") && args.size() == 5) {
        bool okX = false;
        bool okY = false;
        const int x = args[3].toInt(&okX);
        const int y = args[4].toInt(&okY);
        const QPoint at(qRound(x * ratio), qRound(y * ratio));
        if (!okX || !okY || !shot.rect().contains(at))
            return Fail("the pixel lies outside the window");
        const QColor colour = shot.pixelColor(at);
        std::printf("%d %d %d\n", colour.red(), colour.green(), colour.blue());
        return 0;
    }
    return Fail("unknown command");
}
