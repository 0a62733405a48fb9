// Looks at a real X server for the end-to-end tests: saves a window as PNG, or prints one pixel.
//   skarnox_grab save <window id | root> <file.png> [x y w h]   the part x, y, w × h if given
//   skarnox_grab pixel <window id | root> <x> <y>      prints "r g b" of that logical pixel
//   skarnox_grab compare <a.png> <b.png>   two pictures of the same size (text, as two builds draw it):
//                                          prints "levels <a> <b> difference <mean> ink <a> <b> ...": the
//                                          grey levels of each one's dark pixels (one or two for text
//                                          drawn without smoothing), the mean difference of the two
//                                          where either is dark (0 to 255), each one's ink width, and
//                                          "spacing <percent>", how far their columns' ink differs
//   skarnox_grab find <screen.png> <window.png>   prints "at <x> <y>", where the window's picture lies in
//                                          the screen's pixel for pixel (a Wayland compositor's screenshot)
//   skarnox_grab warm <picture.png>        prints how many of its pixels are of a warm, bright colour
//                                          (red and green high, blue low: the blowtorch's flame, its
//                                          brass), which neither Wine's default program icon nor a
//                                          caption's blue or grey has
// Window ids may be decimal (as xdotool prints them) or 0x-prefixed hex. Exits 1 on any failure.
// A window that has just been mapped may not be painted yet, so both commands first wait until
// two grabs in a row are equal and hold more than one colour (or a few seconds have passed).
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Text on a light background, as a picture shows it: how many grey levels its dark pixels (the ink and
// its smoothed edges) take, and how wide the ink is.
constexpr int Dark = 192;
constexpr int Ink = 128;

struct Text {
    int levels = 0;
    int ink = 0;
};

Text LookAt(const QImage& picture) {
    QList<int> levels;
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = qGray(picture.pixel(x, y));
            if (grey < Dark && !levels.contains(grey))
                levels.append(grey);
            if (grey < Ink) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {static_cast<int>(levels.size()), right < left ? 0 : right - left + 1};
}

// The mean difference of the two pictures' grey over the pixels where either is dark (the text alone),
// with the second moved by up to two pixels each way to where it matches best: a baseline a pixel
// higher is no difference in how the text is drawn.
int Compare(const QString& first, const QString& second) {
    const QImage a = QImage(first).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(second).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return Fail("two readable pictures of one size are needed");
    double best = 255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double difference = 0;
            int counted = 0;
            for (int y = 2; y < a.height() - 2; ++y)
                for (int x = 2; x < a.width() - 2; ++x) {
                    const int ga = qGray(a.pixel(x, y));
                    const int gb = qGray(b.pixel(x + dx, y + dy));
                    if (ga < Dark || gb < Dark) {
                        difference += std::abs(ga - gb);
                        ++counted;
                    }
                }
            if (counted > 0)
                best = std::min(best, difference / counted);
        }
    // Spacing: how much ink each column holds, the two compared at their best horizontal shift, as a
    // percentage of all the ink. Letters set apart or run together show here even when smoothed.
    const auto columns = [](const QImage& picture) {
        QList<double> ink(picture.width(), 0.0);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink[x] += 255 - qGray(picture.pixel(x, y));
        return ink;
    };
    const QList<double> ca = columns(a);
    const QList<double> cb = columns(b);
    double total = 0;
    for (double column : ca)
        total += column;
    double spacing = 100;
    for (int dx = -2; dx <= 2 && total > 0; ++dx) {
        double off = 0;
        for (int x = 2; x < a.width() - 2; ++x)
            off += std::abs(ca[x] - cb[x + dx]);
        spacing = std::min(spacing, 100 * off / total);
    }
    const Text ta = LookAt(a);
    const Text tb = LookAt(b);
    std::printf("levels %d %d difference %.0f ink %d %d spacing %.0f\n", ta.levels, tb.levels, best, ta.ink,
                tb.ink, spacing);
    return 0;
}

// Where the window's picture lies in the screen's, pixel for pixel: prints "at <x> <y>". Otherwise,
// of the places where its top-left corner fits, the one with the fewest differing pixels is named.
int Find(const QString& screenFile, const QString& windowFile) {
    const QImage screen = QImage(screenFile).convertToFormat(QImage::Format_RGB32);
    const QImage window = QImage(windowFile).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || window.isNull() || window.width() > screen.width() ||
        window.height() > screen.height())
        return Fail("a screen and a smaller window picture are needed");
    constexpr int Corner = 8;
    qsizetype fewest = -1;
    QPoint closest;
    for (int top = 0; top + window.height() <= screen.height(); ++top)
        for (int left = 0; left + window.width() <= screen.width(); ++left) {
            bool corner = true;
            for (int y = 0; y < Corner && corner; ++y)
                for (int x = 0; x < Corner && corner; ++x)
                    corner = screen.pixel(left + x, top + y) == window.pixel(x, y);
            if (!corner)
                continue;
            qsizetype differing = 0;
            for (int y = 0; y < window.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
                const auto* b = reinterpret_cast<const QRgb*>(window.constScanLine(y));
                for (int x = 0; x < window.width(); ++x)
                    differing += (a[x] & 0xffffff) != (b[x] & 0xffffff);
            }
            if (differing == 0) {
                std::printf("at %d %d\n", left, top);
                return 0;
            }
            if (fewest < 0 || differing < fewest) {
                fewest = differing;
                closest = {left, top};
            }
        }
    if (fewest < 0)
        return Fail("the window's picture is nowhere on the screen");
    std::fprintf(stderr, "skarnox_grab: closest at %d %d, %lld of %lld pixels differ\n", closest.x(),
                 closest.y(), static_cast<long long>(fewest),
                 static_cast<long long>(window.width()) * window.height());
    return 1;
}

int Warm(const QString& file) {
    const QImage picture(file);
    if (picture.isNull())
        return Fail("the picture could not be read");
    long long warm = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            warm += c.red() > 150 && c.green() > 110 && c.blue() < 100;
        }
    std::printf("%lld\n", warm);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "warm") == 0)
        return Warm(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0)
        return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "find") == 0)
        return Find(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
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
