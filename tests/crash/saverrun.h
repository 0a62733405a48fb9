#pragma once

// Runs the saver (roster_saver) and checks what it left in the roster: shared by the crash tests.
#include "wholerecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A record's bytes as a save appends them.
inline QByteArray bytesOf(const WrestlerRecord& record) {
    return (linesOf(record).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

inline qint64 fileSize(const QByteArray& path) {
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
}

// When a saver run ends: killed (SIGKILL) once the roster has grown by `growth` bytes and `extra`
// later, which falls anywhere in the cycle of a save (encoding, reading the roster back, writing);
// or, with a size limit, stopped by the kernel inside the write that passes it.
struct Stop {
    qint64 growth = 0;
    std::chrono::microseconds extra{0};
    long long sizeLimit = 0;
};

// Runs the saver on the roster in folder until it stops as asked. Returns what became of it:
// "killed", "signal N" when it died of another signal, or how it ended by itself.
inline std::string runSaver(const QString& folder, int run, const Stop& stop) {
    const QByteArray roster = QFile::encodeName(QDir(folder).filePath(QStringLiteral("wrs.dat")));
    const qint64 target = fileSize(roster) + stop.growth;
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = QFile::encodeName(folder);
    const std::string runText = std::to_string(run);
    const std::string limitText = std::to_string(stop.sizeLimit);
    char* argv[] = {const_cast<char*>(SAVER_PATH), const_cast<char*>(path.constData()),
                    const_cast<char*>(runText.c_str()),
                    stop.sizeLimit > 0 ? const_cast<char*>(limitText.c_str()) : nullptr, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SAVER_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return "not started";
    }
    // The kill must fall among the saves, not into the program's start.
    char ready[8] = {};
    const bool saving = read(out[0], ready, 7) == 7;
    close(out[0]);

    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto due = [&] { return stop.sizeLimit == 0 && fileSize(roster) >= target; };
    while (saving && !due() && !(ended = waitpid(pid, &status, WNOHANG) == pid) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    if (!ended) {
        std::this_thread::sleep_for(stop.extra);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return !saving ? "killed before saving" : due() ? "killed" : "killed: no progress in 10 s";
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "ended by itself with status " + std::to_string(WEXITSTATUS(status));
}
