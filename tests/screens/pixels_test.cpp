// The match screen's pixels, pinned: a scripted sequence of moves, played with the mouse through the
// window as the platform delivers it, and after each step what the screen holds (the window's backing
// store, as the incremental repaints left it) compared with the pixels recorded from the game as it was
// when the screen last changed on purpose. The references are hashes, one per step and display scale,
// and one file per Qt version (major.minor), whose style and text drawing decide the pixels:
// tests/screens/fixtures/match-pixels-qt<major>.<minor>.txt (6.4 from Debian 12, 6.8 from Debian 13).
// A step that differs is saved beside the build as a PNG, with the full repaint of the same moment
// beside it, for a person to look at. On a Qt with no references, every step is still held to its own
// full repaint, and the test ends as skipped, saying that no pixels were pinned.
//
// To record the references again after a change of look on purpose, or for another Qt:
// SKARNOX_RECORD_PIXELS=1 and run the test at each scale (ctest -R MatchPixels); each run rewrites its
// own scale's lines of its Qt's file.
//
// The references were recorded from the game before its moves stopped hiding and showing the action
// panel; since then every step is the same to the pixel but for one thing: "Do it!" no longer keeps its
// hover look once the pointer has left it (hiding the panel under the pointer left Qt believing the
// pointer was still on the button), so after the first move the button is drawn as the pointer is. To see
// where two builds differ: SKARNOX_PIXELS_SAVE=folder saves every step's pixels from one, and
// SKARNOX_PIXELS_AGAINST=folder names the differing rectangle of each step of the other.
#include "screentest.h"

#include "roster/roster.h"
#include "screens/controls.h"
#include "screens/focusring.h"
#include "screens/hardcore.h"
#include "screens/listbox.h"

#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include <map>

namespace {

// This Qt's references.
QString ReferencesFile() {
    const QVersionNumber qt = QLibraryInfo::version();
    return QStringLiteral(SKARNOX_PIXEL_FIXTURES "/match-pixels-qt%1.%2.txt")
        .arg(qt.majorVersion())
        .arg(qt.minorVersion());
}

// The draws in this order, over and over: a move that lands, one that is countered, one dodged
// (the defence is drawn first, then the attack).
class Scripted final : public RandomSource {
public:
    void ReseedFromClock() override {}
    double DrawUniform() override {
        static constexpr double draws[] = {0.0, 0.999, 0.999, 0.0, 0.0, 0.0, 0.0, 0.999, 0.0, 0.999};
        return draws[next++ % std::size(draws)];
    }

private:
    std::size_t next = 0;
};

// What the window holds: its backing store, as the repaints since it was shown left it, in device
// pixels (the offscreen platform keeps it as an image; grabbing the window would give only its logical
// size's worth of device pixels at a scale above 1).
QImage OnScreen(QWidget* window) {
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) {
        return {};
    }
    const auto* image = static_cast<const QImage*>(device);
    return image->copy(QRect(QPoint(0, 0), window->size() * window->devicePixelRatio()))
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray Hash(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray size = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height());
    hash.addData(size);
    for (int y = 0; y < image.height(); ++y) {
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    }
    return hash.result().toHex().left(32);
}

// The smallest rectangle that holds every pixel where the two images differ (both of one size).
QRect Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.rect() | b.rect();
    }
    QRect differing;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (left[x] != right[x]) {
                differing |= QRect(x, y, 1, 1);
            }
        }
    }
    return differing;
}

// The references: "scale<N> <step> <hash>" per line.
std::map<QString, QByteArray> ReadReferences() {
    std::map<QString, QByteArray> references;
    QFile file(ReferencesFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return references;
    }
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() == 3 && !fields[0].startsWith('#')) {
            references[QString::fromLatin1(fields[0] + ' ' + fields[1])] = fields[2];
        }
    }
    return references;
}

void WriteReferences(const std::map<QString, QByteArray>& references) {
    QFile file(ReferencesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write("# The match screen's pixels after each step of tests/screens/pixels_test.cpp, per display\n"
               "# scale: the first 32 hex digits of the SHA-256 of the window's RGB32 pixels.\n");
    file.write("# Recorded with Qt " + QByteArray(qVersion()) + " on " +
               QSysInfo::prettyProductName().toUtf8() + ".\n");
    for (const auto& [key, hash] : references) {
        file.write(key.toLatin1() + ' ' + hash + '\n');
    }
}

class MatchPixels : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SuspendFocusRingForTesting(); // the screen's own drawing is pinned; the ring has tests of its own
        Player.Name = QStringLiteral("Rex Torrance");
        Player.Abbreviation = QStringLiteral("Rex");
        Player.FinisherName = QStringLiteral("Torch Drop");
        Player.FinisherType = 2;
        Cpu.Name = QStringLiteral("Bull Varga");
        Cpu.Abbreviation = QStringLiteral("Bull");
        Cpu.ManagerStyle = 1;
        Cpu.ManagerName = QStringLiteral("Manny");
        match = open<hardcore>(std::make_unique<Scripted>());
        Activate(match);
        settle();
    }

    static void settle() {
        for (int round = 0; round < 3; ++round) {
            FinishHandlers();
        }
    }

    QPoint onEntry(const ListBox* list, const QString& text) const {
        const auto found = list->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        if (found.isEmpty()) {
            return {};
        }
        const QRect entry = list->visualItemRect(found.first());
        EXPECT_TRUE(list->viewport()->rect().contains(entry)) << text.toStdString() << " is not in view";
        return list->viewport()->mapTo(match, entry.center());
    }
    QPoint onButton() const { return match->do1->mapTo(match, match->do1->rect().center()); }

    void click(QPoint where) {
        QTest::mouseClick(match->windowHandle(), Qt::LeftButton, {}, where);
        settle();
    }

    // Picks the category and the move with the mouse, then clicks "Do it!" (or double-clicks the move).
    void move(const QString& category, const QString& name, bool doubleClick = false) {
        click(onEntry(match->List1, category));
        look(category);
        if (doubleClick) {
            QTest::mouseDClick(match->windowHandle(), Qt::LeftButton, {}, onEntry(match->List2, name));
            settle();
        } else {
            click(onEntry(match->List2, name));
            click(onButton());
        }
        look(name);
    }

    // Compares what the screen holds now with this step's reference.
    void look(const QString& what) {
        const QString key = QStringLiteral("scale%1 %2-%3")
                                .arg(match->devicePixelRatioF())
                                .arg(++step, 2, 10, QLatin1Char('0'))
                                .arg(QString(what).remove(u' ').remove(u'\'').remove(u'*'));
        const QImage shown = OnScreen(match);
        ASSERT_FALSE(shown.isNull());
        const QByteArray hash = Hash(shown);
        seen[key] = hash;
        // Whatever was recorded: no part of the screen is left as an earlier paint drew it.
        const QImage repainted = match->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect stale = Differing(shown, repainted);
        EXPECT_TRUE(stale.isEmpty()) << key.toStdString() << ": the screen differs from its full repaint in "
                                     << stale.x() << "," << stale.y() << " " << stale.width() << "x"
                                     << stale.height() << " (" << shown.width() << "x" << shown.height()
                                     << " against " << repainted.width() << "x" << repainted.height() << ")";
        const QString fileName = QString(key).replace(u' ', u'-') + QStringLiteral(".png");
        if (const QString folder = qEnvironmentVariable("SKARNOX_PIXELS_SAVE"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            shown.save(folder + u'/' + fileName);
        }
        const auto reference = references.find(key);
        const bool pinned = !references.empty(); // this Qt has references
        if (stale.isEmpty() && (!pinned || (reference != references.end() && reference->second == hash))) {
            return;
        }
        QDir().mkpath(QStringLiteral(SKARNOX_SNAPSHOT_DIR));
        const QString file =
            QStringLiteral(SKARNOX_SNAPSHOT_DIR "/pixels-%1").arg(QString(key).replace(u' ', u'-'));
        shown.save(file + QStringLiteral(".png"));
        repainted.save(file + QStringLiteral("-repainted.png"));
        if (!recording && pinned) {
            // Where they differ from the same step saved from another build (SKARNOX_PIXELS_SAVE there).
            QString where;
            if (const QString folder = qEnvironmentVariable("SKARNOX_PIXELS_AGAINST"); !folder.isEmpty()) {
                const QRect differing =
                    Differing(shown, QImage(folder + u'/' + fileName).convertToFormat(QImage::Format_RGB32));
                where = QStringLiteral(" in %1,%2 %3x%4")
                            .arg(differing.x())
                            .arg(differing.y())
                            .arg(differing.width())
                            .arg(differing.height());
            }
            ADD_FAILURE() << key.toStdString() << ": the screen's pixels are "
                          << (reference == references.end() ? "not recorded" : "not as recorded")
                          << where.toStdString() << "; see " << file.toStdString() << ".png";
        }
    }

    void TearDown() override {
        if (recording) {
            std::map<QString, QByteArray> all = ReadReferences();
            const QString scale = QStringLiteral("scale%1 ").arg(match->devicePixelRatioF());
            std::erase_if(all, [&](const auto& entry) { return entry.first.startsWith(scale); });
            all.insert(seen.begin(), seen.end());
            WriteReferences(all);
        }
        ScreenTest::TearDown();
    }

    hardcore* match = nullptr;
    int step = 0;
    const bool recording = qEnvironmentVariableIsSet("SKARNOX_RECORD_PIXELS");
    const std::map<QString, QByteArray> references = ReadReferences();
    std::map<QString, QByteArray> seen;
};

} // namespace

// Moves of every outcome, a double-click, a target chosen, a move not yet done, the bars going down to
// empty and the log cleared when full: after each click the screen shows exactly the recorded pixels.
TEST_F(MatchPixels, TheMatchScreenAfterEachStepOfAScriptedMatch) {
    look(QStringLiteral("opened"));
    move(QStringLiteral("Hold"), QStringLiteral("Body Slam"));
    move(QStringLiteral("Strike"), QStringLiteral("Slap"));
    move(QStringLiteral("Run"), QStringLiteral("Clothesline"), true);
    // The manager as the target, with the keyboard: the drop-down's next entry, twice.
    QTest::keyClick(match->Combo1, Qt::Key_Down);
    QTest::keyClick(match->Combo1, Qt::Key_Down);
    settle();
    look(QStringLiteral("target"));
    move(QStringLiteral("Finisher"), QStringLiteral("Torch Drop"));
    move(QStringLiteral("Other"), QStringLiteral("Take the Chair*"));
    ASSERT_EQ(messages.size(), 1); // "Not yet done"
    click(onButton());
    look(QStringLiteral("again"));
    move(QStringLiteral("Hold"), QStringLiteral("Iris Whip"));
    // The keyboard: Tab through the panel, which shows the focus from then on, and a move by keys.
    for (const char* where : {"tab-do1", "tab-target", "tab-moves"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        look(QString::fromLatin1(where));
    }
    QTest::keyClick(match->List2, Qt::Key_Down);
    settle();
    look(QStringLiteral("key-down"));
    click(onButton());
    look(QStringLiteral("after-keys"));
    // Enough moves for both bars to run down and the log to fill and be cleared.
    const QString moves[] = {QStringLiteral("Superplex"), QStringLiteral("DDT"),
                             QStringLiteral("Side Buster")};
    for (int i = 0; i < 30; ++i) {
        move(QStringLiteral("Hold"), moves[i % 3]);
    }
    EXPECT_EQ(match->Bar2->value(), 0);
    EXPECT_LT(match->Bar1->value(), 100);
    EXPECT_LT(match->logText().count(QStringLiteral("\r\n")), 20); // cleared on the way
    if (references.empty() && !recording) {
        GTEST_SKIP() << "every step equals its full repaint, but no pixels are pinned for Qt " << qVersion()
                     << " (no " << ReferencesFile().toStdString() << "; SKARNOX_RECORD_PIXELS=1 records it)";
    }
}
