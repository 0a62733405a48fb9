#include "app/application.h"
#include "app/display.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "screens/look.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // A save past a file-size limit must fail with a message, not end the game in the middle of it.
    platform::IgnoreFileSizeSignal();
    ProgramFolder(); // found now, before anyone can replace the program file
    if (const std::optional<QString> none = ChooseDisplay()) {
        std::fprintf(stderr, "%s\n", none->toLocal8Bit().constData());
        return 1;
    }
    std::optional<GameApplication> app;
    {
        const DisplayOpening opening; // a display that cannot be opened: one line and exit status 1
        app.emplace(argc, argv);
    }
    // Where the roster is, decided once, now that the game will open its screens: a start that ends
    // before this (no display) leaves the player's data folder as it was.
    ChosenRosterFolder();
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    SetUpLook();
    Main();
    return app->exec();
}
