#include "app/messagebox.h"

#include "app/screen.h"
#include "app/unread.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <memory>

namespace {

std::function<void(const QString&)>& MessageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

// A message box that opens centred over a given place, whatever the toolkit believes about the
// window beneath: under some window managers it reports a just-shown screen at 0, 0 for a while,
// and a box centred over that opened in the desktop's corner.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(QWidget* parent, const QRect& over) : QMessageBox(parent), over(over) {}

protected:
    void showEvent(QShowEvent* event) override {
        // A short message would make a box so narrow that a window manager cuts its title down to
        // ".": the box is at least as wide as the title with the title bar's buttons. Added last, as
        // the box lays itself out anew when its parts change.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()); grid && !titleRoom) {
            const int wide = fontMetrics().horizontalAdvance(windowTitle()) + TitleBarRoom;
            titleRoom = new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            grid->addItem(titleRoom, grid->rowCount(), 0, 1, grid->columnCount());
        }
        QMessageBox::showEvent(event); // settles the box's size
        if (over.isValid()) {
            QRect placed(QPoint(), frameGeometry().size());
            placed.moveCenter(over.center());
            // Never off the display, over a screen taller than the display.
            if (const QScreen* display = QGuiApplication::screenAt(over.center())) {
                const QRect free = display->availableGeometry();
                placed.moveLeft(
                    std::max(free.left(), std::min(placed.left(), free.right() + 1 - placed.width())));
                placed.moveTop(
                    std::max(free.top(), std::min(placed.top(), free.bottom() + 1 - placed.height())));
            }
            move(placed.topLeft()); // before the window is mapped, so it opens there
        }
    }

private:
    // Room beside a box's title for a window manager's icon and buttons.
    static constexpr int TitleBarRoom = 120;

    QRect over;
    QSpacerItem* titleRoom = nullptr; // owned by the layout
};

#ifdef Q_OS_WIN
// The owner of a box shown while no screen is open (the message of "You Suck"): a window never shown,
// at the middle of the screen the screens open on, so the box is centred there. On Windows a box without
// an owner gets a task bar button of its own and can fall behind other programs' windows; an owned one
// sits over its owner, as the game's other boxes sit over their screens.
QWidget* HiddenOwner() {
    static QPointer<QWidget> owner;
    if (!owner) {
        owner = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        owner->setWindowTitle(QStringLiteral("%1 (no screen open)").arg(QString::fromLatin1(ProgramTitle)));
        owner->winId(); // its native window, which Windows makes the box's owner
    }
    QScreen* where = QGuiApplication::screenAt(QCursor::pos());
    if (!where)
        where = QGuiApplication::primaryScreen();
    if (where)
        owner->setGeometry(QRect(where->availableGeometry().center(), QSize(1, 1)));
    return owner;
}
#endif

} // namespace

QString WithLineBreakChances(const QString& text) {
    // A zero-width space is a place where a line may break, and draws nothing.
    constexpr char16_t chance = u'\u200b';
    constexpr qsizetype longWord = 24;
    constexpr int longestRun = 32;
    QString broken;
    broken.reserve(text.size() + text.size() / 16);
    qsizetype word = 0; // where the word that holds text[i] begins
    qsizetype end = 0;  // where it ends, once known
    int run = 0;        // characters since the last place to break
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        broken += c;
        if (c.isSpace()) {
            word = i + 1;
            run = 0;
            continue;
        }
        ++run;
        if (end <= i) { // a new word: where it ends
            end = i + 1;
            while (end < text.size() && !text[end].isSpace())
                ++end;
        }
        // Only long words, such as paths: never inside a surrogate pair, nor before a mark that belongs
        // to this character, nor at a word's end.
        if (end - word <= longWord || end == i + 1 || c.isHighSurrogate() || text[i + 1].isMark())
            continue;
        if (c == u'/' || c == u'\\' || run >= longestRun) {
            broken += QChar(chance);
            run = 0;
        }
    }
    return broken;
}

std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, QWidget* parent) {
    auto* screen = qobject_cast<Screen*>(parent);
    auto box = std::make_unique<CentredMessageBox>(parent, screen ? screen->PlacedFrame() : QRect());
    box->setWindowTitle(QString::fromLatin1(ProgramTitle));
    box->setTextFormat(Qt::PlainText);
    // A long path would widen the box to the whole screen and be cut off: it wraps inside the box's
    // usual width instead (half the screen, at most 500 pixels), and is shown whole.
    box->setText(WithLineBreakChances(text));
    box->setIcon(QMessageBox::NoIcon);
    box->setStandardButtons(QMessageBox::Ok);
    // Screen readers present the box as an alert with its text, unless the key that opened it is let
    // go in between: Orca then takes the box for the window that was active already and says only the
    // focused button. So the button carries the text, without the breaks drawn into it, and the drawn
    // text is kept from screen readers: it is said once, with the button, either way.
    box->button(QMessageBox::Ok)->setAccessibleDescription(text);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        HideFromScreenReaders(label);
    }
    return std::unique_ptr<QMessageBox>(box.release());
}

void ShowMessage(const QString& message) {
    // Whoever quotes a roster text in a message shortens it (ShownText), so the reason is never cut.
    const QString& text = message;
    if (const auto& sink = MessageSink()) {
        sink(text);
        return;
    }
    // Over the visible screen when there is one, so the box is centred on it; else on the desktop
    // (a screen still loading has no place yet).
    QWidget* over = nullptr;
    for (Screen* screen : OpenScreens()) {
        if (screen->isVisible()) {
            over = screen;
        }
    }
    const QPointer<QWidget> beneath = over;
#ifdef Q_OS_WIN
    if (!over)
        over = HiddenOwner();
#endif
    std::unique_ptr<QMessageBox> box = NewMessageBox(text, over);
    box->exec();
    // Without a window manager no window would be active once the box has gone, and keys would go
    // nowhere: the screen beneath takes the keyboard back (with one, it already has).
    if (beneath && beneath->isVisible()) {
        beneath->activateWindow();
    }
}

void SetMessageSinkForTesting(std::function<void(const QString&)> sink) {
    MessageSink() = std::move(sink);
}
