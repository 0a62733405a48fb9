#pragma once

#include <QByteArray>
#include <QLoggingCategory>

// The file layer's log (category "skarnox.files"): every failure the player is told of is also written
// here, with the call that failed, the path and the errno, for whoever looks into it later. It goes to
// stderr, and on Windows, where a windowed game has none, also to skarnox.log in the player's data folder
// (%LOCALAPPDATA%\Skarnox).
Q_DECLARE_LOGGING_CATEGORY(FileLog)

// Writes one failure: "<call> <path>: errno <n> (<the system's words>)". reason is an errno, one of
// platform's own failures, or 0 where the call reports no errno (a file with several names).
void LogFailure(const char* call, const QByteArray& path, int reason);
