#include "savedrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the saver on the roster in folder, waits until it is saving, lets it save for the given
// time and kills it with SIGKILL. Returns what became of it: "killed", or how it ended by itself.
std::string killSaverAfter(const QString& folder, int run, std::chrono::microseconds delay) {
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = QFile::encodeName(folder);
    const std::string runText = std::to_string(run);
    char* argv[] = {const_cast<char*>(SAVER_PATH), const_cast<char*>(path.constData()),
                    const_cast<char*>(runText.c_str()), nullptr};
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
    if (saving)
        std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return saving ? "killed" : "killed before saving";
    return "ended by itself with status " + std::to_string(WEXITSTATUS(status));
}

QStringList linesOf(const WrestlerRecord& r) {
    return {r.Name,
            r.Abbreviation,
            r.Weight,
            r.Height,
            QString::number(r.Category),
            QString::number(r.Style),
            r.FinisherName,
            QString::number(r.FinisherType),
            QString::number(r.ManagerStyle),
            r.ManagerName};
}

struct RosterCheck {
    QStringList names;   // the names of the records found, all whole
    std::string problem; // empty when the file holds only whole records, in the order they were saved
};

// Reads the roster's bytes and checks that it is nothing but whole saver records, each run's saves
// in order from 0 with none missing: a save that was cut short is absent, never half there.
RosterCheck checkRoster(const QString& file) {
    RosterCheck check;
    QFile roster(file);
    if (!roster.exists())
        return check;
    if (!roster.open(QIODevice::ReadOnly))
        return {{}, "the roster cannot be read"};
    const QByteArray bytes = roster.readAll();
    if (bytes.isEmpty())
        return check;
    if (!bytes.endsWith("\r\n"))
        return {{}, "the roster ends inside a line"};
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.size() % 10 != 0)
        return {{}, "the roster holds " + std::to_string(lines.size()) + " lines, not whole records"};
    int lastRun = -1;
    int lastSave = -1;
    for (qsizetype first = 0; first < lines.size(); first += 10) {
        int run = -1;
        int save = -1;
        const QByteArray name = lines[first].chopped(1);
        if (std::sscanf(name.constData(), "run %d save %d", &run, &save) != 2)
            return {{}, "record " + std::to_string(first / 10 + 1) + " has a foreign name"};
        const QStringList expected = linesOf(savedRecord(run, save));
        for (int i = 0; i < 10; ++i)
            if (lines[first + i] != expected[i].toLatin1() + '\r')
                return {{},
                        "record " + std::to_string(first / 10 + 1) + " is damaged at line " +
                            std::to_string(i + 1)};
        const bool inOrder = (run == lastRun && save == lastSave + 1) || (run > lastRun && save == 0);
        if (!inOrder)
            return {{}, "record " + std::to_string(first / 10 + 1) + " is out of order"};
        lastRun = run;
        lastSave = save;
        check.names << QString::fromLatin1(name);
    }
    return check;
}

} // namespace

// A save killed at any moment (SIGKILL, no chance to clean up) leaves the roster with whole records
// only: the interrupted record is whole or absent, every earlier one is untouched, and the roster
// reads back without a problem. 200 kills on one roster, at random moments after saving has begun.
TEST(CrashSafety, SavesKilledAtRandomMomentsLeaveOnlyWholeRecords) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    SetRosterFolderForTesting(folder.path());
    std::mt19937 moments(20261222);
    std::uniform_int_distribution<int> delay(0, 4000);

    int kills = 0;
    for (int run = 0; run < 200; ++run) {
        const std::string outcome =
            killSaverAfter(folder.path(), run, std::chrono::microseconds(delay(moments)));
        ASSERT_EQ(outcome, "killed") << "run " << run;
        ++kills;
        const RosterCheck check = checkRoster(file);
        ASSERT_EQ(check.problem, "") << "after kill " << kills;
        const RosterNames read = ReadRosterNames();
        if (!check.names.isEmpty()) {
            ASSERT_FALSE(read.problem.has_value())
                << "after kill " << kills << ": " << qPrintable(read.problem->message);
            ASSERT_EQ(read.names, check.names) << "after kill " << kills;
        }
    }
    const RosterCheck final = checkRoster(file);
    EXPECT_EQ(kills, 200);
    EXPECT_GT(final.names.size(), 200) << "the saver hardly saved: the kills did not fall among saves";
    QStringList others = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    others.removeAll(QStringLiteral("wrs.dat"));
    std::printf("%d kills, %lld whole records in the roster, other files left: %lld\n", kills,
                static_cast<long long>(final.names.size()), static_cast<long long>(others.size()));
    SetRosterFolderForTesting(QString());
}
