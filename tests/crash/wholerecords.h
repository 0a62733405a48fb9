#pragma once

// Checks what a saver (roster_saver) left in the roster, on every system.
#include "oldlisting.h"

#include "savedrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <utility>

inline QStringList linesOf(const WrestlerRecord& r) {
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
inline std::pair<QStringList, std::string> wholeRecords(const QString& file, qsizetype count = -1) {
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

// After a saver was killed: the roster reads without a problem, and what it lists are whole saver
// records. Returns "" or what is wrong.
inline std::string checkAfterKill(const QString& file) {
    const ListedRoster read = ReadListedNames();
    if (read.names.isEmpty())
        return ""; // nothing saved yet
    if (read.problem)
        return read.problem->message.toStdString();
    const auto [names, problem] = wholeRecords(file, read.names.size());
    if (!problem.empty())
        return problem;
    const QStringList listed = Heads(read.names);
    if (names != listed)
        return "listed " + listed.join(' ').toStdString() + ", whole " + names.join(' ').toStdString();
    return "";
}

// The save after the kills, as the next start of the game would make: it goes last, and the roster
// is whole records with nothing beside it. Returns "" or what is wrong; names gets the records.
inline std::string checkNextSave(const QString& file, const WrestlerRecord& next, QStringList& names) {
    if (const auto error = AppendWrestler(next))
        return error->toStdString();
    std::string problem;
    std::tie(names, problem) = wholeRecords(file);
    if (!problem.empty())
        return problem;
    if (names.isEmpty() || names.last() != next.Name)
        return "the next save is not last";
    const QString left = QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).join(' ');
    return left == QStringLiteral("wrs.dat") ? "" : "beside the roster: " + left.toStdString();
}

// A roster of its own in a temporary folder, which the roster's calls use while this lives.
class KillFolder {
public:
    KillFolder() { SetRosterFolderForTesting(dir.path()); }
    ~KillFolder() { SetRosterFolderForTesting(QString()); }
    KillFolder(const KillFolder&) = delete;
    KillFolder& operator=(const KillFolder&) = delete;
    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("wrs.dat")); }

private:
    QTemporaryDir dir;
};

// When the kills fall, from a fixed seed: once the roster has grown by a random number of bytes (up to
// about three records), and up to 0.3 ms later.
struct KillMoments {
    std::mt19937 random{20261222};
    std::uniform_int_distribution<qint64> growth{0, 12000};
    std::uniform_int_distribution<int> extra{0, 300};
    qint64 nextGrowth() { return growth(random); }
    std::chrono::microseconds nextExtra() { return std::chrono::microseconds(extra(random)); }
};
