#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

class QWidget;

// Screens in benchmarks: Qt's offscreen platform, the game's application object and look.

// Creates the application on the offscreen platform (unless QT_QPA_PLATFORM says otherwise) and sets
// up the game's look. Call once, first thing in main; the application lives until the process ends.
void StartOffscreenGame(int& argc, char** argv);

// Delivers every pending event, posted and deferred deletions included, so that what a handler changed
// has been laid out and painted when it returns.
void Settle();

// Counts the paint events of one window and its children, and the pixels (logical, of each event's
// region) they paint, in all and per widget. Not owned by the window, which may go first.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window);

    struct Paints {
        std::int64_t events = 0;
        std::int64_t pixels = 0; // the area of the events' regions, in logical pixels
    };

    int paints() const { return static_cast<int>(total.events); }
    std::int64_t pixels() const { return total.pixels; }
    // Per widget, by its name in the design ("List1"; a scroll area's viewport as "List1/viewport"; a
    // widget without a name by its class, under its named parent).
    std::map<QString, Paints> perWidget() const;
    void reset() {
        total = {};
        widgets.clear();
    }

    // The name perWidget() keys the widget by.
    static QString NameOf(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    Paints total;
    std::map<const QObject*, Paints> widgets; // by address while counting: no text is built then
    std::map<const QObject*, QString> names;  // each widget's name, taken when it first paints
};
