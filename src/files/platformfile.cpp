/*
 * Hands an open handle from one File to another and turns failure codes into words. A handle of -1
 * means no open file, so a File that was moved from has nothing left to close.
 */
#include "files/platformfile.h"

#include <cerrno>
#include <system_error>
#include <utility>

// What is the same on every system.

namespace platform {

#ifdef _WIN32
QString WindowsWords(int errnum); // platformfile_windows.cpp
#endif

File::File(File&& other) noexcept : handle(std::exchange(other.handle, -1)) {}

File& File::operator=(File&& other) noexcept {
    // Without this check, moving a File onto itself would close its own handle.
    if (this != &other) {
        Close();
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

QString SystemReason(int errnum) {
    switch (errnum) {
    case NotARegularFile:
        return QStringLiteral("it is not a regular file (a device, a pipe or the like)");
    case FileKeptBeingReplaced:
        return QStringLiteral("the file kept being replaced by another one");
    default:
#ifdef _WIN32
        return WindowsWords(errnum);
#else
        return QString::fromStdString(std::generic_category().message(errnum));
#endif
    }
}

} // namespace platform
