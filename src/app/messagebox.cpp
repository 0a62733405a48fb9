#include "app/messagebox.h"

#include "app/screen.h"

#include <QMessageBox>

#include <memory>

namespace {

std::function<void(const QString&)>& MessageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

} // namespace

QString WithLineBreakChances(const QString& text) {
    // A zero-width space is a place where a line may break, and draws nothing.
    constexpr char16_t chance = u'\u200b';
    constexpr int longestRun = 32;
    QString broken;
    broken.reserve(text.size() + text.size() / 16);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        broken += c;
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        const bool last = i + 1 == text.size();
        // Never inside a surrogate pair, nor before a mark that belongs to this character.
        if (last || c.isHighSurrogate() || text[i + 1].isMark() || text[i + 1].isSpace())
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
    std::unique_ptr<QMessageBox> box = NewMessageBox(text, over);
    box->exec();
}

void SetMessageSinkForTesting(std::function<void(const QString&)> sink) {
    MessageSink() = std::move(sink);
}
