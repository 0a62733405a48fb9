#include "app/application.h"

#include "app/fatalstop.h"

#include <exception>

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Screens are tool windows, which never count as the last window; and a message box may be up
    // while no screen is open. The screens end the program themselves.
    setQuitOnLastWindowClosed(false);
    InstallFatalStop();
}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        FatalStop(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        FatalStop(QStringLiteral("The program stopped on an unknown error."));
    }
    return false;
}
