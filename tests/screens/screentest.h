#pragma once

#include "app/screen.h"
#include "engine/randomsource.h"
#include "roster/listednames.h"
#include "roster/roster.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Every move lands: the defence rolls 1, the attack its highest.
class AlwaysHits final : public RandomSource {
public:
    void ReseedFromClock() override {}
    double DrawUniform() override { return (draws++ % 2 == 0) ? 0.0 : 0.999; }

private:
    int draws = 0;
};

// A message as the player would have seen it, with the screens open and visible behind it.
struct Shown {
    QString text;
    qsizetype openScreens;
    qsizetype visibleScreens;
};

// Runs each test against a roster in a fresh temporary folder, with message boxes and the end of
// the program recorded instead of happening. Screens left open are closed and destroyed after it.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString rosterPath() const;
    void writeRoster(const QByteArray& bytes) const;
    QByteArray rosterBytes() const;

    // The one open screen, which must be a T; nullptr (and a failure) otherwise.
    template <class T> T* shown() const {
        const QList<Screen*> screens = OpenScreens();
        EXPECT_EQ(screens.size(), 1);
        if (screens.size() != 1) {
            return nullptr;
        }
        T* screen = qobject_cast<T*>(screens.first());
        EXPECT_NE(screen, nullptr) << "open screen: " << screens.first()->metaObject()->className();
        return screen;
    }

    // Shows a new screen as the program would, and returns it.
    template <class T, class... Args> T* open(Args&&... args) {
        auto* screen = new T(std::forward<Args>(args)...);
        ShowScreen(screen);
        return screen;
    }

    QList<Shown> messages;
    QList<int> ends;

private:
    QTemporaryDir folder;
};

// Lets closed screens go, as returning to the event loop after a handler does.
void FinishHandlers();

// The ten lines of a whole record, each ending in CR LF. The abbreviation and finisher are derived
// from the name; codes are 0 and there is no manager.
QByteArray Record(const QString& name);

// The records of a roster of Record(name) for each name, in this order, as the menu lists them.
ListedRoster Listed(const QStringList& names);
// The match setup screen listing two wrestlers, Ace and Bull.
Screen* MatchOfTwo();

// The colour of one pixel of the widget as drawn on the screen.
QColor PixelAt(QWidget* widget, QPoint position);

// Readable failure output for Qt's values.
void PrintTo(const QColor& colour, std::ostream* out);
void PrintTo(const QString& text, std::ostream* out);

// Puts the screen's window in front with the keyboard focus, as a click on it would.
void Activate(QWidget* screen);
