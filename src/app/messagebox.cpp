#include "app/messagebox.h"

#include "app/screen.h"
#include "app/unread.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

std::function<void(const QString&)>& MessageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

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
    auto box = std::make_unique<QMessageBox>(parent);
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
    return box;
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
