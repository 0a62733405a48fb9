#include "app/fatalstop.h"

#include "app/messagebox.h"
#include "app/programend.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The reason of the exception being handled, for the error box.
QString CurrentExceptionText() {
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

void FatalStop(const QString& error) {
    std::fprintf(stderr, "skarnox: %s\n", error.toLocal8Bit().constData());
    if (QApplication::instance()) { // before the application exists, or after it, stderr alone
        ShowMessage(error);
    }
    EndProgram(1);
}

void InstallFatalStop() {
    std::set_terminate([] {
        FatalStop(CurrentExceptionText());
        std::abort(); // reached only if a test hook let FatalStop return
    });
}
