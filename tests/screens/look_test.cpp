#include "screentest.h"

#include <algorithm>

#include "roster/roster.h"
#include "screens/about.h"
#include "screens/clicklabel.h"
#include "screens/hardcore.h"
#include "screens/look.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/picture.h"
#include "screens/wedit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QSvgRenderer>
#include <QTextEdit>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

struct Made {
    const char* name;
    std::function<Screen*()> make;
};

const Made AllScreens[] = {
    {"mains", [] { return new Mains; }},       {"match", MatchOfTwo},
    {"hardcore", [] { return new hardcore; }}, {"wedit", [] { return new wedit; }},
    {"about", [] { return new about; }},
};

class Look : public ScreenTest {};

// How many different colours a picture drew, on a coarse grid.
int ColoursIn(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace

// Every control gives screen readers a role and a name: its own text, its caption label, or a name
// set on it.
TEST_F(Look, EveryControlHasAnAccessibleName) {
    Cpu.Name = QStringLiteral("Bull");
    for (const Made& screen : AllScreens) {
        SCOPED_TRACE(screen.name);
        Screen* shown = screen.make();
        ShowScreen(shown);
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            const bool interactive =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QLineEdit*>(control) || qobject_cast<QListWidget*>(control) ||
                qobject_cast<QTextEdit*>(control) || qobject_cast<QProgressBar*>(control);
            if (!interactive || control->inherits("QComboBoxPrivateContainer")) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->metaObject()->className();
            EXPECT_NE(accessible->role(), QAccessible::NoRole);
        }
        CloseScreen(shown);
        FinishHandlers();
    }
}

// Screen readers read each label as the player sees it: a label by its text, a click label by its text
// or, for the menu's invisible click areas, by the caption that lies under it, the action panel by its
// caption.
TEST_F(Look, EveryLabelReadsAsTheTextShown) {
    Player.Abbreviation = QStringLiteral("Rex");
    Cpu.Name = QStringLiteral("Bull");
    const auto name = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(none)");
    };
    for (const Made& screen : AllScreens) {
        SCOPED_TRACE(screen.name);
        Screen* shown = screen.make();
        ShowScreen(shown);
        Activate(shown); // the editor shows its first hint
        const QList<QLabel*> labels = shown->findChildren<QLabel*>();
        const QList<ClickLabel*> areas = shown->findChildren<ClickLabel*>();
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            // A caption painted on a menu entry is not read apart: the entry says it.
            if (QAccessible::queryAccessibleInterface(label)->state().invisible) {
                EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](ClickLabel* area) {
                    return area->geometry().contains(label->geometry()) && name(area) == label->text();
                }));
                continue;
            }
            EXPECT_EQ(name(label), label->text());
        }
        for (ClickLabel* area : shown->findChildren<ClickLabel*>()) {
            QString seen = area->text();
            for (QLabel* label : labels) {
                if (seen.isEmpty() && area->geometry().contains(label->geometry())) {
                    seen = label->text();
                }
            }
            EXPECT_FALSE(seen.isEmpty()) << area->objectName().toStdString() << " shows no text";
            EXPECT_EQ(name(area), seen);
        }
        for (QGroupBox* panel : shown->findChildren<QGroupBox*>()) {
            EXPECT_EQ(name(panel), panel->title());
        }
        CloseScreen(shown);
        FinishHandlers();
    }
}

// Each screen's background picture is drawn, not left empty; the screens are saved as pictures
// beside the build for a person to look at.
TEST_F(Look, EveryScreenDrawsItsPicture) {
    QDir().mkpath(QStringLiteral(SKARNOX_SNAPSHOT_DIR));
    Player.Name = QStringLiteral("Rex Torrance");
    Player.Abbreviation = QStringLiteral("Rex");
    Cpu.Name = QStringLiteral("Bull Varga");
    Cpu.Abbreviation = QStringLiteral("Bull");
    for (const Made& screen : AllScreens) {
        SCOPED_TRACE(screen.name);
        Screen* shown = screen.make();
        ShowScreen(shown);
        Activate(shown); // focus and hints as the player sees them
        auto* picture = shown->findChild<Picture*>();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(ColoursIn(picture->grab().toImage()), 16);
        const QImage image = shown->grab().toImage();
        EXPECT_EQ(image.size(), shown->size());
        image.save(QStringLiteral(SKARNOX_SNAPSHOT_DIR "/%1.png").arg(QString::fromLatin1(screen.name)));
        CloseScreen(shown);
        FinishHandlers();
    }
}

// Every screen's picture comes pre-rendered at the size the screen shows it, so that no screen renders
// its SVG as it opens (which kept the menu from appearing for tens of milliseconds), and the
// pre-rendered pixels are those of the SVG as it is now.
TEST_F(Look, EveryPictureIsPreRenderedFromItsSvgAtItsSize) {
    for (const Made& screen : AllScreens) {
        SCOPED_TRACE(screen.name);
        std::unique_ptr<Screen> shown(screen.make());
        auto* picture = shown->findChild<Picture*>();
        ASSERT_NE(picture, nullptr);
        const QString svg = QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(screen.name));
        const QImage raster = PrerenderedPicture(svg, picture->size());
        ASSERT_FALSE(raster.isNull());

        QImage rendered(picture->size(), QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        QSvgRenderer(svg).render(&painter);
        painter.end();
        int differing = 0;
        for (int y = 0; y < rendered.height(); ++y) {
            for (int x = 0; x < rendered.width(); ++x) {
                const QRgb a = raster.pixel(x, y);
                const QRgb b = rendered.pixel(x, y);
                differing += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                             std::abs(qBlue(a) - qBlue(b)) > 2 || std::abs(qAlpha(a) - qAlpha(b)) > 2;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// The screens' fonts are the embedded Liberation Sans on every machine.
TEST_F(Look, DesignFontsMapToTheEmbeddedFont) {
    for (const char* family : {"Arial", "MS Sans Serif"}) {
        EXPECT_EQ(QFontInfo(DesignFont(family, 9.75, true)).family(), QStringLiteral("Liberation Sans"))
            << family;
    }
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
}
