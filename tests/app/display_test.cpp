#include "app/display.h"
#include "app/screen.h"

#include <gtest/gtest.h>

namespace {

const char* const Advice = "; start it from a running desktop session.";

} // namespace

// The line names each display that the platforms tried would have opened, the variable it came
// from, and nothing twice; a platform without its variable is left out.
TEST(UnopenedDisplayLine, NamesTheDisplaysThatCouldNotBeOpened) {
    struct Case {
        const char* platforms;
        const char* x11;
        const char* wayland;
        const char* named;
    };
    const Case cases[] = {
        {"", ":99", "", "the display :99 (DISPLAY)"},
        {"xcb", ":1.0", "", "the display :1.0 (DISPLAY)"},
        {"wayland;xcb", "", "wayland-99", "the display wayland-99 (WAYLAND_DISPLAY)"},
        {"xcb;wayland", ":99", "wayland-9", "the display :99 (DISPLAY) or wayland-9 (WAYLAND_DISPLAY)"},
        {"wayland-egl;wayland", "", "w", "the display w (WAYLAND_DISPLAY)"},
        {"xcb:nograb", ":5", "", "the display :5 (DISPLAY)"},
        {"eglfs", "", "", "the display of the platform \"eglfs\" (QT_QPA_PLATFORM)"},
        {"xcb", "", "", "a display (QT_QPA_PLATFORM is \"xcb\")"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.platforms);
        EXPECT_EQ(UnopenedDisplayLine(row.platforms, row.x11, row.wayland),
                  QStringLiteral("skarnox: cannot open ") + QLatin1String(row.named) + QLatin1String(Advice));
    }
}

// A platform plugin that is not installed is named, with what to install or set; Wayland's says
// which package has it and how to play through XWayland meanwhile.
TEST(MissingPlatformLine, NamesThePluginAndWhatToDo) {
    struct Case {
        QStringList missing;
        const char* available;
        const char* line;
    };
    const Case cases[] = {
        {{"wayland"},
         "xcb, offscreen",
         "skarnox: Qt's platform plugin \"wayland\" is not installed; install Qt's Wayland support (Debian's "
         "qt6-wayland), or set QT_QPA_PLATFORM=xcb to play through XWayland."},
        {{"nosuch", "wayland-egl"},
         "",
         "skarnox: Qt's platform plugin \"wayland-egl\" is not installed; install Qt's Wayland support "
         "(Debian's "
         "qt6-wayland), or set QT_QPA_PLATFORM=xcb to play through XWayland."},
        {{"nosuch"},
         "minimal, xcb",
         "skarnox: Qt's platform plugin \"nosuch\" is not installed; set QT_QPA_PLATFORM to one that is "
         "(minimal, xcb)."},
        {{"xcb"},
         "",
         "skarnox: Qt's platform plugin \"xcb\" is not installed; set QT_QPA_PLATFORM to one that is."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.missing.join(u';').toStdString());
        const QString line = MissingPlatformLine(row.missing, QLatin1String(row.available));
        EXPECT_EQ(line, QLatin1String(row.line));
        EXPECT_FALSE(line.contains(QLatin1String("desktop session")));
    }
}

// A screen that fits is centred on the display's free area; along a side that does not fit it starts
// at that area's edge, so its top-left corner is on the display.
TEST(PlacedOnDisplay, CentresWhatFitsAndKeepsTheTopLeftCornerVisible) {
    struct Case {
        QSize frame;
        QRect available;
        QPoint placed;
    };
    const Case cases[] = {
        {{481, 335}, {0, 0, 1024, 768}, {271, 216}},
        {{493, 352}, {0, 0, 493, 352}, {0, 0}},         // exactly the display
        {{481, 335}, {0, 0, 400, 300}, {0, 0}},         // too big both ways
        {{481, 335}, {0, 0, 640, 300}, {79, 0}},        // too tall only
        {{481, 335}, {0, 0, 400, 768}, {0, 216}},       // too wide only
        {{481, 335}, {1024, 30, 400, 300}, {1024, 30}}, // a second display, below a panel
        {{227, 375}, {1024, 30, 1280, 994}, {1550, 339}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.frame.width() << "x" << row.frame.height() << " on "
                                        << row.available.width() << "x" << row.available.height());
        EXPECT_EQ(PlacedOnDisplay(row.frame, row.available), row.placed);
    }
}
