#include "runtime/application.h"
#include "screens/look.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>

#ifndef Q_OS_WIN // a Windows program always runs on its desktop
namespace {

bool isSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

// Picks the display's platform, or says in one line that there is no display.
bool FindDisplay() {
    if (!isSet("QT_QPA_PLATFORM")) {
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
            std::fputs("skarnox: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "start it from a desktop session.\n",
                       stderr);
            return false;
        }
        // Under Wayland a window cannot place itself; through XWayland the screens open centred.
        if (isSet("WAYLAND_DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", isSet("DISPLAY") ? "xcb;wayland" : "wayland;xcb");
        }
    }
    return true;
}

} // namespace
#endif

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
    if (!FindDisplay()) {
        return 1;
    }
#endif

    GameApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    SetUpLook();
    Main();
    return app.exec();
}
