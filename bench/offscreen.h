#pragma once

#include <QObject>

class QWidget;

// Screens in benchmarks: Qt's offscreen platform, the game's application object and look.

// Creates the application on the offscreen platform (unless QT_QPA_PLATFORM says otherwise) and sets
// up the game's look. Call once, first thing in main; the application lives until the process ends.
void StartOffscreenGame(int& argc, char** argv);

// Delivers every pending event, posted and deferred deletions included, so that what a handler changed
// has been laid out and painted when it returns.
void Settle();

// Counts the paint events of one window and its children. Not owned by the window, which may go first.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window);
    int paints() const { return count; }
    void reset() { count = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    int count = 0;
};
