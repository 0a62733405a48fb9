/*
 * Holds the expected position, size, font and colours of the controls as data, then compares them
 * with live widgets. Designs() supplies one table per parent widget; the Layout test makes and
 * shows the screen for each table, finds the controls by object name and reads them through
 * ColourOf and FontOf. That checks what the widgets report, not what reaches the screen, so the
 * Drawn test grabs two screens and samples pixels, with Device turning logical points into device
 * pixels. A screen has to be shown before it is measured or grabbed, and is closed before the next
 * one is made.
 */
#include "screentest.h"

#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/hardcore.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/shapes.h"
#include "screens/twips.h"
#include "screens/wedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>
#include <functional>

// Every screen's controls against their layout tables: each control's box in twips, its font and its
// colours, read from the widgets; and, where the tables list the controls from the top of the stacking
// order down, that order. The pictures of a few drawn colours back the tables up.

namespace {

// These are opaque RGB colours. QColor's equality compares alpha and colour model as well as the
// components, so a getter returning the same yellow half transparent would fail the comparison.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

enum class Box {
    Given,  // left, top, width, height
    Fitted, // left, top; the size fits the text
    Line,   // from left, top to width, height (the second end point)
};

// An aggregate, so a table row can stop early: {"Arial", 18, true} leaves underline false, and
// {nullptr} leaves everything else at its default.
struct Font {
    const char* family; // nullptr: the control draws no text
    // Compared with pointSizeF, so fractions count: hardcore's text1 is listed at 8.5 while
    // Default is 8.25, and swapping them fails the test. A font sized in pixels reports -1 there
    // and fails too.
    double points = 0;
    bool bold = false;
    bool underline = false;
};

const Font NoText{nullptr};
const Font Default{"MS Sans Serif", 8.25};       // the controls' default font
const Font Bold{"MS Sans Serif", 8.25, true};    // captions and headings
const Font Caption{"MS Sans Serif", 9.75, true}; // the menu's entries, "<-Leave Game"
// The underlined form of Caption, used for Label13 on the about screen.
const Font Link{"MS Sans Serif", 9.75, true, true};

// Rows fill these fields by position, so a field inserted in the middle would shift the values of
// existing rows; add new ones at the end with a default. The same rule is why the match screen's
// lines write {} for the background: it is needed to reach the line width of 2 behind it.
struct Control {
    const char* name;
    Box box;
    int x, y, width, height; // twips
    Font font;
    QColor colour;          // text, fill or line colour; invalid: the default one
    QColor background = {}; // text boxes: invalid where the screen keeps the default
    int lineWidth = 1;      // lines, in pixels
};

// One table covers children of a single parent, because positions and stacking order mean
// something only among siblings. That is why hardcore appears twice: once for the controls placed
// on the screen, with the panel "action" among them, and once for the controls inside that panel.
struct Design {
    const char* screen;
    // A function and not a finished screen, since widgets can be constructed only once the
    // QApplication exists; filling the table creates none.
    std::function<Screen*()> make;
    // When false, as for Match and wedit, the order of the rows carries no meaning and is not
    // checked.
    bool stackedTopDown; // the table lists the controls from the top of the stacking order down
    QList<Control> controls;
};

// Line edits and text edits paint their text with the palette's Text role on Base, whereas labels
// use WindowText. Reading the wrong role would return a colour the control does not draw its text
// with.
QColor TextColour(QWidget* widget) {
    return widget->palette().color(qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
                                       ? QPalette::Text
                                       : QPalette::WindowText);
}

// What the widget gives for the table's colour column.
QColor ColourOf(QWidget* widget) {
    // The special kinds come first because the palette answers for any widget: without these casts
    // a shape would report its WindowText colour instead of its fill.
    if (auto* shape = qobject_cast<Shape*>(widget)) {
        return shape->fillColor();
    }
    if (auto* line = qobject_cast<Line*>(widget)) {
        return line->colour();
    }
    if (auto* panel = qobject_cast<ActionPanel*>(widget)) {
        return panel->captionColour();
    }
    return TextColour(widget);
}

QFont FontOf(QWidget* widget) {
    // The panel's expected font is that of its caption, so it is asked for directly rather than
    // through the widget's general font.
    if (auto* panel = qobject_cast<ActionPanel*>(widget)) {
        return panel->captionFont();
    }
    return widget->font();
}

const QList<Design>& Designs() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<Design> all = {
        {"Mains",
         [] { return new Mains; },
         true,
         {
             {"Label12", Box::Given, 240, 3960, 1455, 495, NoText, {}},
             {"Label11", Box::Given, 240, 2760, 1455, 495, NoText, {}},
             {"Label10", Box::Given, 240, 1560, 1455, 495, NoText, {}},
             {"Label9", Box::Given, 240, 360, 1455, 495, NoText, {}},
             {"Label3", Box::Fitted, 5400, 480, 0, 0, {"Arial", 9.75, true}, Yellow},
             {"Label1", Box::Fitted, 4680, 240, 0, 0, {"Arial", 18, true}, Red},
             {"Label8", Box::Fitted, 4920, 4800, 0, 0, {"Arial", 8.25, true}, White},
             {"Label4", Box::Given, 360, 480, 1215, 255, Caption, {}},
             {"Label7", Box::Given, 360, 4080, 1215, 255, Caption, {}},
             {"Label6", Box::Given, 360, 2880, 1215, 255, Caption, {}},
             {"Label5", Box::Given, 360, 1680, 1215, 255, Caption, {}},
             {"Shape1", Box::Given, 240, 360, 1455, 495, NoText, Yellow},
             {"Shape2", Box::Given, 240, 1560, 1455, 495, NoText, Yellow},
             {"Shape3", Box::Given, 240, 2760, 1455, 495, NoText, Yellow},
             {"Shape4", Box::Given, 240, 3960, 1455, 495, NoText, Yellow},
             {"Label2", Box::Fitted, 4440, 240, 0, 0, {"Arial", 9.75, true}, White},
             {"Image1", Box::Given, 0, 0, 7185, 5010, NoText, {}},
         }},
        {"Match",
         MatchOfTwo,
         false,
         {
             {"Image1", Box::Given, 0, 0, 5715, 3855, NoText, {}},
             {"Shape1", Box::Given, 0, 0, 5655, 3855, NoText, {}},
             {"Label1", Box::Fitted, 240, 120, 0, 0, Bold, White},
             {"Combo1", Box::Given, 240, 360, 2415, 315, Default, {}},
             {"Label2", Box::Fitted, 240, 840, 0, 0, Bold, White},
             {"Combo2", Box::Given, 240, 1080, 2415, 315, Default, {}},
             {"Label3", Box::Fitted, 2880, 1800, 0, 0, Bold, White},
             {"Combo3", Box::Given, 2880, 2040, 2535, 315, Default, {}},
             {"Label4", Box::Fitted, 2880, 2520, 0, 0, Bold, White},
             {"Combo4", Box::Given, 2880, 2760, 2535, 315, Default, {}},
             {"Label5", Box::Given, 360, 1800, 1935, 1035, Bold, White},
             {"Line1", Box::Line, 2280, 2280, 2760, 1920, NoText, White, {}, 2},
             {"Line2", Box::Line, 2280, 2280, 2760, 2640, NoText, White, {}, 2},
             {"Command2", Box::Given, 3600, 3480, 855, 255, Default, {}},
             {"Command1", Box::Given, 4560, 3480, 855, 255, Default, {}},
         }},
        {"hardcore",
         [] { return new hardcore; },
         true,
         {
             {"Bar2", Box::Given, 5160, 4800, 2175, 135, NoText, {}},
             {"Bar1", Box::Given, 2760, 4800, 2175, 135, NoText, {}},
             {"text1", Box::Given, 2760, 120, 4575, 4695, {"MS Sans Serif", 8.5}, White, Black},
             {"action", Box::Given, 120, 120, 2535, 4695, Bold, Yellow},
             {"Label4", Box::Given, 5760, 4920, 1530, 240, Caption, Yellow},
             {"Shape1", Box::Given, 5760, 4920, 1575, 255, NoText, Red},
             {"Line1", Box::Line, 7440, 5160, 0, 5160, NoText, Red},
             {"Image1", Box::Given, 0, 0, 7500, 5325, NoText, {}},
         }},
        {"hardcore's action panel",
         [] { return new hardcore; },
         true,
         {
             {"List2", Box::Given, 120, 1800, 2295, 1620, Default, {}},
             {"Combo1", Box::Given, 120, 3720, 2295, 315, Default, {}},
             {"do1", Box::Given, 120, 4200, 2295, 375, Default, {}},
             {"List1", Box::Given, 120, 480, 2295, 1035, Default, {}},
             {"Label3", Box::Given, 120, 1560, 1335, 255, Bold, Yellow},
             {"Label2", Box::Given, 120, 3480, 1335, 255, Bold, Yellow},
             {"Label1", Box::Given, 120, 240, 1335, 255, Bold, Yellow},
         }},
        {"wedit",
         [] { return new wedit; },
         false,
         {
             {"Image1", Box::Given, 0, 0, 3420, 5640, NoText, {}},
             {"Label1", Box::Fitted, 120, 120, 0, 0, Bold, Yellow},
             {"Text1", Box::Given, 120, 360, 3135, 285, Default, {}},
             {"Label2", Box::Fitted, 120, 720, 0, 0, Bold, Yellow},
             {"Text2", Box::Given, 120, 960, 3135, 285, Default, {}},
             {"Label3", Box::Fitted, 120, 1320, 0, 0, Bold, Yellow},
             {"Text3", Box::Given, 120, 1560, 615, 285, Default, {}},
             {"Label4", Box::Fitted, 960, 1320, 0, 0, Bold, Yellow},
             {"Text4", Box::Given, 960, 1560, 615, 285, Default, {}},
             {"Label5", Box::Fitted, 1800, 1320, 0, 0, Bold, Yellow},
             {"Combo1", Box::Given, 1800, 1560, 1455, 315, Default, {}},
             {"Label6", Box::Fitted, 120, 1920, 0, 0, Bold, Yellow},
             {"Combo2", Box::Given, 120, 2160, 3135, 315, Default, {}},
             {"Label7", Box::Fitted, 120, 2520, 0, 0, Bold, Yellow},
             {"Text5", Box::Given, 120, 2760, 3135, 285, Default, {}},
             {"Label8", Box::Fitted, 120, 3120, 0, 0, Bold, Yellow},
             {"Combo3", Box::Given, 120, 3360, 3135, 315, Default, {}},
             {"Label10", Box::Fitted, 120, 3720, 0, 0, Bold, Yellow},
             {"Combo4", Box::Given, 120, 3960, 3135, 315, Default, {}},
             {"Label9", Box::Fitted, 120, 4320, 0, 0, Bold, Yellow},
             {"Text6", Box::Given, 120, 4560, 3135, 285, Default, {}, QColor(192, 192, 192)},
             {"t", Box::Given, 120, 4920, 1695, 615, Bold, White},
             {"Command1", Box::Given, 1920, 4920, 1335, 255, Default, {}},
             {"Command2", Box::Given, 1920, 5280, 1335, 255, Default, {}},
         }},
        {"about",
         [] { return new about; },
         true,
         {
             {"Command2", Box::Given, 3120, 4560, 1335, 375, Default, {}},
             {"Command1", Box::Given, 1680, 4560, 1335, 375, Default, {}},
             {"Label14", Box::Fitted, 120, 4200, 0, 0, Bold, White},
             {"Label13", Box::Fitted, 120, 3960, 0, 0, Link, Yellow},
             {"Label12", Box::Fitted, 120, 3720, 0, 0, Default, White},
             {"Label11", Box::Fitted, 120, 3360, 0, 0, Bold, White},
             {"Label10", Box::Fitted, 120, 3120, 0, 0, Default, White},
             {"Label9", Box::Given, 120, 2280, 4005, 795, Bold, White},
             {"Label8", Box::Fitted, 120, 2040, 0, 0, Default, White},
             {"Label7", Box::Fitted, 120, 1680, 0, 0, Bold, White},
             {"Label6", Box::Fitted, 120, 1440, 0, 0, Default, White},
             {"Label5", Box::Fitted, 120, 1080, 0, 0, Bold, White},
             {"Label4", Box::Fitted, 120, 840, 0, 0, Default, White},
             {"Label3", Box::Fitted, 2640, 360, 0, 0, {"Arial", 9.75, true}, Yellow},
             {"Label1", Box::Fitted, 1920, 120, 0, 0, {"Arial", 18, true}, Red},
             {"Label2", Box::Fitted, 1680, 120, 0, 0, {"Arial", 9.75, true}, White},
             {"Image1", Box::Given, 0, 0, 4575, 5010, NoText, {}},
         }},
    };
    return all;
}

// Two empty fixtures on the same base give the tests separate suite names, so the table checks and
// the pixel checks can be run apart with a test filter.
class Layout : public ScreenTest {};
class Drawn : public ScreenTest {};

// A screen as drawn, in device pixels.
QImage Painted(Screen* screen) {
    // grab() renders the widget and its children into a pixmap, so windows lying over the screen
    // cannot change the result. The image keeps the device pixel ratio, which Device relies on.
    return screen->grab().toImage();
}

// The device pixel at the top-left of a logical pixel, and its colour.
QPoint Device(const QImage& image, QPoint logical) {
    const qreal ratio = image.devicePixelRatio();
    // At ratio 2 the logical point (150, 40) becomes (300, 80), the first of the four device
    // pixels that make up that logical pixel. Rounding down keeps a fractional ratio on the
    // starting pixel: 3 at ratio 1.5 gives 4.5, hence 4.
    return {qFloor(logical.x() * ratio), qFloor(logical.y() * ratio)};
}
QColor ColourAt(const QImage& image, QPoint logical) {
    return image.pixelColor(Device(image, logical));
}

} // namespace

TEST_F(Layout, EveryControlHasTheBoxFontAndColoursOfTheDesign) {
    Player.Name = QStringLiteral("Rex Torrance");
    Cpu.Name = QStringLiteral("Bull Varga");
    for (const Design& design : Designs()) {
        SCOPED_TRACE(design.screen);
        // A new screen for each table, so the two hardcore tables do not share one.
        Screen* screen = design.make();
        ShowScreen(screen);
        QList<int> stacking;
        for (const Control& control : design.controls) {
            SCOPED_TRACE(control.name);
            // The search goes through all descendants, which is how the second hardcore table
            // reaches controls inside the panel. It also means an object name must be unique
            // within its screen, though Label1 may occur on several screens.
            auto* widget = screen->findChild<QWidget*>(QString::fromLatin1(control.name));
            // ASSERT and not EXPECT, because the checks below dereference the widget; a missing
            // control ends the test here.
            ASSERT_NE(widget, nullptr);
            switch (control.box) {
            case Box::Given:
                // geometry() is relative to the parent, so the panel's rows count from the panel's
                // corner: List2 at 120, 1800 is measured inside "action", not on the screen.
                EXPECT_EQ(widget->geometry(), TwipsRect(control.x, control.y, control.width, control.height));
                break;
            case Box::Fitted:
                EXPECT_EQ(widget->pos(), TwipsPoint(control.x, control.y));
                // The row's width and height of 0 are ignored here. Comparing with the widget's
                // own size hint keeps the check independent of the text and of font metrics.
                EXPECT_EQ(widget->size(), widget->sizeHint());
                break;
            case Box::Line: {
                auto* line = qobject_cast<Line*>(widget);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->from(), TwipsPoint(control.x, control.y));
                EXPECT_EQ(line->to(), TwipsPoint(control.width, control.height));
                EXPECT_EQ(line->lineWidth(), control.lineWidth);
                break;
            }
            }
            if (control.font.family) {
                const QFont font = FontOf(widget);
                // family() returns the name that was requested, not the font that was found for
                // it, so this holds even where "MS Sans Serif" is substituted by another font.
                EXPECT_EQ(font.family(), QString::fromLatin1(control.font.family));
                EXPECT_DOUBLE_EQ(font.pointSizeF(), control.font.points);
                EXPECT_EQ(font.bold(), control.font.bold);
                EXPECT_EQ(font.underline(), control.font.underline);
            }
            if (control.colour.isValid()) {
                EXPECT_EQ(ColourOf(widget), control.colour);
            } else if (qobject_cast<QLabel*>(widget)) {
                // A label without a listed colour must still have the application's default text
                // colour, so an accidental colour is caught. Other kinds of control without a
                // listed colour are not checked.
                EXPECT_EQ(TextColour(widget), QApplication::palette().color(QPalette::WindowText));
            }
            if (control.background.isValid()) {
                EXPECT_EQ(widget->palette().color(QPalette::Base), control.background);
            }
            // Qt paints children in list order, later ones over earlier ones, so a higher index
            // means nearer the top. The list may also hold objects that are not in the table; only
            // the relative order of the indexes is used.
            stacking.append(static_cast<int>(widget->parentWidget()->children().indexOf(widget)));
        }
        if (design.stackedTopDown) {
            // From the top down the indexes must fall, so the list read backwards must rise: 9, 6,
            // 2 passes as 2, 6, 9, while 6, 9, 2 fails.
            EXPECT_TRUE(std::is_sorted(stacking.rbegin(), stacking.rend())) << "stacking order";
        }
        CloseScreen(screen);
        FinishHandlers();
    }
}

// The colours as drawn, at the scale the test runs at (it runs at scale 1 and 2): the rule along the
// match screen's bottom is pure red and exactly one logical pixel row high, the face behind
// "<-Leave Game" is red, and the menu's ovals are yellow.
TEST_F(Drawn, TheRuleTheFaceAndTheOvalsHaveTheirColours) {
    auto* match = open<hardcore>();
    const QImage fight = Painted(match);
    // The row checks below count whole device rows, so they expect a whole-number scale.
    const int ratio = qRound(fight.devicePixelRatio());
    // The same height as both ends of Line1 in the hardcore table, which makes the line
    // horizontal; moving it means changing both places.
    const int rule = TwipsToPixels(5160);
    // The columns stay left of the red face, which starts at 5760 twips and reaches down over the
    // rule; under it, the row above the rule would be red as well. At 96 dpi, 370 pixels are 5550
    // twips, just short of it.
    for (const int x : {3, 150, 370}) {
        SCOPED_TRACE(x);
        const QPoint top = Device(fight, {x, rule});
        // At scale 2 the rule must fill device rows top and top + 1, and the checks after the loop
        // require top - 1 and top + 2 to be another colour. A rule too thick, too thin or shifted
        // by one device row fails.
        for (int row = 0; row < ratio; ++row) {
            EXPECT_EQ(fight.pixelColor(top.x(), top.y() + row), Red) << "device row " << row;
        }
        EXPECT_NE(fight.pixelColor(top.x(), top.y() - 1), Red) << "above the rule";
        EXPECT_NE(fight.pixelColor(top.x(), top.y() + ratio), Red) << "below the rule";
    }
    // Right of the text, inside the label's box: the red face shows through.
    EXPECT_EQ(ColourAt(fight, match->Label4->geometry().topRight() + QPoint(-3, 8)), Red);
    CloseScreen(match);
    FinishHandlers();

    auto* menu = open<Mains>();
    const QImage ovals = Painted(menu);
    // Sampled a third of the width left of the centre, on the middle row, where the oval's edge is
    // half the width away. An oval 97 pixels wide is read 32 pixels from its centre, with the edge
    // about 48 away, so the point is well inside the fill.
    for (const Shape* oval : {menu->Shape1, menu->Shape2, menu->Shape3, menu->Shape4}) {
        EXPECT_EQ(ColourAt(ovals, oval->geometry().center() - QPoint(oval->width() / 3, 0)), Yellow);
    }
}
