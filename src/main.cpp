#include "runtime/application.h"
#include "runtime/display.h"
#include "screens/look.h"
#include "screens/module1.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    if (const std::optional<QString> none = ChooseDisplay()) {
        std::fprintf(stderr, "%s\n", none->toLocal8Bit().constData());
        return 1;
    }
    std::optional<GameApplication> app;
    {
        const DisplayOpening opening; // a display that cannot be opened: one line and exit status 1
        app.emplace(argc, argv);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("skarnox"));
    SetUpLook();
    Main();
    return app->exec();
}
