#include "savedrecord.h"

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

namespace {

qint64 fileSize(const QByteArray& path) {
    struct stat info {};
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
std::string runSaver(const QString& folder, int run, const Stop& stop) {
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

// Checks the roster's bytes: its first `count` records (all of them when count is -1) must be whole
// saver records, each run's saves in order from 0 with none missing. Returns their names, or why not.
// With a count, bytes after those records are allowed: a save that was cut short, which readers skip
// and the next save removes.
std::pair<QStringList, std::string> wholeRecords(const QString& file, qsizetype count = -1) {
    QFile roster(file);
    if (!roster.exists())
        return {};
    if (!roster.open(QIODevice::ReadOnly))
        return {{}, "the roster cannot be read"};
    const QByteArray bytes = roster.readAll();
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last LF: empty, or the start of a cut-short line
    if (count < 0) {
        if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
            return {{}, "the roster ends inside a line"};
        if (lines.size() % 10 != 0)
            return {{}, "the roster holds " + std::to_string(lines.size()) + " lines, not whole records"};
        count = lines.size() / 10;
    }
    if (lines.size() < count * 10)
        return {{}, "the roster holds fewer records than were read"};
    QStringList names;
    int lastRun = -1;
    int lastSave = -1;
    for (qsizetype record = 0; record < count; ++record) {
        const std::string where = "record " + std::to_string(record + 1);
        int run = -1;
        int save = -1;
        const QByteArray name = lines[record * 10].chopped(1);
        if (std::sscanf(name.constData(), "run %d save %d", &run, &save) != 2)
            return {{}, where + " has a foreign name"};
        const QStringList expected = linesOf(savedRecord(run, save));
        for (int i = 0; i < 10; ++i)
            if (lines[record * 10 + i] != expected[i].toLatin1() + '\r')
                return {{}, where + " is damaged at line " + std::to_string(i + 1)};
        if (!((run == lastRun && save == lastSave + 1) || (run > lastRun && save == 0)))
            return {{}, where + " is out of order"};
        lastRun = run;
        lastSave = save;
        names << QString::fromLatin1(name);
    }
    return {names, ""};
}

} // namespace

// A save killed at any moment (SIGKILL, no chance to clean up) leaves only whole records: the
// interrupted record is whole or absent, every earlier one is untouched, and the roster reads back
// without a problem. 200 kills on one roster, each once the roster has grown by a random number of
// bytes (up to about three records) and up to 0.3 ms later. Then one more save, as the next start of
// the game would make, leaves a file of whole records and nothing beside it.
TEST(CrashSafety, SavesKilledAtRandomMomentsLeaveOnlyWholeRecords) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    SetRosterFolderForTesting(folder.path());
    std::mt19937 moments(20261222);
    std::uniform_int_distribution<qint64> growth(0, 12000);
    std::uniform_int_distribution<int> extra(0, 300);

    for (int run = 0; run < 200; ++run) {
        const Stop stop{growth(moments), std::chrono::microseconds(extra(moments))};
        ASSERT_EQ(runSaver(folder.path(), run, stop), "killed") << "run " << run;
        const RosterNames read = ReadRosterNames();
        if (read.names.isEmpty())
            continue; // nothing saved yet
        ASSERT_FALSE(read.problem.has_value())
            << "after run " << run << ": " << qPrintable(read.problem->message);
        const auto [names, problem] = wholeRecords(file, read.names.size());
        ASSERT_EQ(problem, "") << "after run " << run;
        ASSERT_EQ(names.join(' ').toStdString(), read.names.join(' ').toStdString()) << "after run " << run;
    }

    const WrestlerRecord next = savedRecord(200, 0);
    ASSERT_FALSE(AppendWrestler(next).has_value());
    const auto [names, problem] = wholeRecords(file);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(names.last(), next.Name);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "wrs.dat");
    std::printf("200 kills, then %lld whole records in the roster\n", static_cast<long long>(names.size()));
    SetRosterFolderForTesting(QString());
}

// The kernel can stop a write part of the way: here a file size limit kills the saver (SIGXFSZ)
// after the first byte of its record, in the middle of it, or one byte short of its end. Each time
// that record must be absent while the partial bytes lie in the file, and the next save must drop
// them and leave whole records only.
TEST(CrashSafety, ASaveThatDiesPartWayThroughItsWriteLeavesNoPartOfIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    SetRosterFolderForTesting(folder.path());
    QStringList saved;
    int run = 0;
    const auto saveWhole = [&] {
        const WrestlerRecord record = savedRecord(run++, 0);
        EXPECT_FALSE(AppendWrestler(record).has_value());
        saved << record.Name;
    };

    for (const double cut : {0.0, 0.5, 1.0}) {
        saveWhole();
        const qint64 size = QFileInfo(file).size();
        const qint64 recordSize = linesOf(savedRecord(run, 0)).join(QStringLiteral("\r\n")).size() + 2;
        const qint64 kept =
            std::clamp<qint64>(static_cast<qint64>(cut * static_cast<double>(recordSize)), 1, recordSize - 1);
        ASSERT_EQ(runSaver(folder.path(), run++, Stop{0, {}, size + kept}),
                  "signal " + std::to_string(SIGXFSZ))
            << "cut at " << kept << " of " << recordSize << " bytes";
        ASSERT_EQ(QFileInfo(file).size(), size + kept) << "the write did not stop part of the way";

        const RosterNames read = ReadRosterNames();
        EXPECT_FALSE(read.problem.has_value())
            << "cut at " << kept << ": " << qPrintable(read.problem->message);
        EXPECT_EQ(read.names.join(' ').toStdString(), saved.join(' ').toStdString()) << "cut at " << kept;
    }
    saveWhole();
    const auto [names, problem] = wholeRecords(file);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(names.join(' ').toStdString(), saved.join(' ').toStdString());
    SetRosterFolderForTesting(QString());
}

// The note a cut save leaves names the file it was writing. A roster replaced since (another file,
// though with the same bytes) is never shortened by it: its broken tail is foreign damage, which the
// next save reports and leaves as it is.
TEST(CrashSafety, ANoteLeftByACutSaveNeverShortensAReplacedRoster) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    SetRosterFolderForTesting(folder.path());
    ASSERT_FALSE(AppendWrestler(savedRecord(0, 0)).has_value());
    const qint64 size = QFileInfo(file).size();
    ASSERT_EQ(runSaver(folder.path(), 1, Stop{0, {}, size + 100}), "signal " + std::to_string(SIGXFSZ));

    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const QString copy = file + QStringLiteral(".copy");
    QFile replacement(copy);
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly) && replacement.write(bytes) == bytes.size());
    replacement.close();
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);

    EXPECT_TRUE(ReadRosterNames().problem.has_value()) << "the replaced roster's broken tail went unseen";
    EXPECT_TRUE(AppendWrestler(savedRecord(2, 0)).has_value()) << "a save went after a broken tail";
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll() == bytes) << "the replaced roster changed";
    SetRosterFolderForTesting(QString());
}
