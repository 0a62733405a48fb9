#pragma once

#include <QApplication>

// The game's application object: no exception ever crosses the event loop (an escaping one ends
// the program through FatalStop), and the end of the program is decided by the screens, not by the
// last window closing.
class GameApplication : public QApplication {
    Q_OBJECT
public:
    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
