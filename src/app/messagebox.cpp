#include "app/messagebox.h"

#include "app/screen.h"

#include <QMessageBox>
#include <QPointer>

namespace {

std::function<void(const QString&)>& MessageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

} // namespace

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
    QMessageBox box(over);
    box.setWindowTitle(QString::fromLatin1(ProgramTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    // Without a window manager no window would be active once the box has gone, and keys would go
    // nowhere: the screen beneath takes the keyboard back (with one, it already has).
    if (beneath && beneath->isVisible()) {
        beneath->activateWindow();
    }
}

void SetMessageSinkForTesting(std::function<void(const QString&)> sink) {
    MessageSink() = std::move(sink);
}
