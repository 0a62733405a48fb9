#include "runtime/messagebox.h"

#include "runtime/screenswitch.h"
#include "runtime/showntext.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

std::function<void(const QString&)>& messageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

std::function<void(int)>& programEnd() {
    static std::function<void(int)> hook;
    return hook;
}

// The reason of the exception being handled, for the error box.
QString currentExceptionText() {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return QStringLiteral("The program stopped unexpectedly.");
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("The program stopped on an unknown error.");
    }
}

} // namespace

void ShowMessage(const QString& message) {
    // A message may quote a roster text of any length; a huge one would stall the box's layout.
    const QString text = ShownLines(message);
    if (const auto& sink = messageSink()) {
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
    QMessageBox box(over);
    box.setWindowTitle(QString::fromLatin1(ProgramTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void SetMessageSinkForTesting(std::function<void(const QString&)> sink) {
    messageSink() = std::move(sink);
}

void EndProgram(int code) {
    if (const auto& hook = programEnd()) {
        hook(code);
        return;
    }
    // At once: no event is handled any more, and no window or object is torn down first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void SetProgramEndForTesting(std::function<void(int)> hook) {
    programEnd() = std::move(hook);
}

void FatalStop(const QString& error) {
    std::fprintf(stderr, "skarnox: %s\n", error.toLocal8Bit().constData());
    if (QApplication::instance()) { // before the application exists, or after it, stderr alone
        ShowMessage(error);
    }
    EndProgram(1);
}

void InstallFatalStop() {
    std::set_terminate([] {
        FatalStop(currentExceptionText());
        std::abort(); // reached only if a test hook let FatalStop return
    });
}
