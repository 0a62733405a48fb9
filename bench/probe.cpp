// The game's start-up as the game runs it, with the clock of firstframe.h around it; built for the
// benchmarks only. Prints the figures at the first painted frame of the main menu ("menu"); then, with
// --match, opens the setup screen on the starter roster, presses OK and prints them again once the
// match screen has been painted ("match").
#include "firstframe.h"

#include "app/application.h"
#include "roster/roster.h"
#include "screens/look.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

template <typename T> T* OpenScreen() {
    for (Screen* screen : OpenScreens()) {
        if (auto* found = qobject_cast<T*>(screen))
            return found;
    }
    return nullptr;
}

void QuitWithout(const char* screen) {
    std::fprintf(stderr, "probe: no %s screen is open\n", screen);
    QCoreApplication::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    const bool toMatch = argc > 1 && std::strcmp(argv[1], "--match") == 0;

    // As in main.cpp, less its display checks.
    GameApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    OnFirstPaintedFrame(app, [&app, toMatch] {
        PrintStartupFigures("menu");
        if (!toMatch) {
            QCoreApplication::quit();
            return;
        }
        Mains* menu = OpenScreen<Mains>();
        if (!menu)
            return QuitWithout("menu");
        SetRosterFolderForTesting(QStringLiteral(SKARNOX_STARTER_ROSTER_FOLDER));
        menu->Label9_Click();
        OnFirstPaintedFrame(app, [&app] {
            Match* setup = OpenScreen<Match>();
            if (!setup)
                return QuitWithout("setup");
            setup->Command1_Click();
            OnFirstPaintedFrame(app, [] {
                PrintStartupFigures("match");
                QCoreApplication::quit();
            });
        });
    });
    SetUpLook();
    Main();
    return app.exec();
}
