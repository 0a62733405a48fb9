/*
 * Builds one line of text from a failed call, its path and its errno, and sends it to the logging
 * category as a warning. On Windows the same line, with the local time in front and a CR LF
 * behind, is also appended to a log file, opened anew for each failure.
 */
#include "files/filelog.h"

#include "files/platformfile.h"

#include <QDateTime>

Q_LOGGING_CATEGORY(FileLog, "skarnox.files")

namespace {

#ifdef _WIN32
// Appends the line to skarnox.log in the player's data folder; a log that cannot be written is let go.
void AppendToLogFile(const QByteArray& line) {
    const auto data = platform::UserDataFolder();
    if (!data)
        return;
    const QByteArray folder = *data + platform::PathSeparator + "Skarnox";
    if (platform::MakeFolders(folder) != 0)
        return;
    const QByteArray path = folder + platform::PathSeparator + "skarnox.log";
    platform::File file;
    // The second open runs only when the first one fails.
    if (file.Open(path, platform::OpenMode::AppendExisting) != 0 &&
        file.Open(path, platform::OpenMode::AppendCreateNew) != 0)
        return;
    file.Append(line.constData(), line.size());
}
#endif

} // namespace

void LogFailure(const char* call, const QByteArray& path, int reason) {
    const QString words = reason ? platform::SystemReason(reason) : QStringLiteral("no errno");
    const QString line = QStringLiteral("%1 %2: errno %3 (%4)")
                             .arg(QLatin1String(call), platform::DecodePath(path))
                             .arg(reason)
                             .arg(words);
    // Without noquote the stream would put the text in quotes and escape characters in it.
    qCWarning(FileLog).noquote() << line;
#ifdef _WIN32
    AppendToLogFile(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() +
                    "\r\n");
#endif
}
