#include "runtime/application.h"
#include "runtime/platformfile.h"
#include "runtime/programfolder.h"
#include "screens/look.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

bool isSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

int main(int argc, char** argv) {
    // A save past a file-size limit must fail with a message, not end the game in the middle of it.
    platform::IgnoreFileSizeSignal();
    ProgramFolder(); // found now, before anyone can replace the program file
    if (!isSet("QT_QPA_PLATFORM")) {
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
            std::fputs("skarnox: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "start it from a desktop session.\n",
                       stderr);
            return 1;
        }
        // Under Wayland a window cannot place itself; through XWayland the screens open centred.
        if (isSet("WAYLAND_DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", isSet("DISPLAY") ? "xcb;wayland" : "wayland;xcb");
        }
    }

    GameApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    SetUpLook();
    Main();
    return app.exec();
}
