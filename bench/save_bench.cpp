// The cost of one save (Save Wrestler's AppendWrestler): open and lock the roster, check its records,
// write the note, the record and flush both to the disk, on the starter roster and on 1,000,000 records.
// Next to it the flush alone: one small write and fsync on a file of the same folder.
#include "benchkit.h"

#include "roster/roster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

WrestlerRecord Sample() {
    WrestlerRecord record;
    record.Name = QStringLiteral("Bench Saved");
    record.Abbreviation = QStringLiteral("BS");
    record.Weight = QStringLiteral("320");
    record.Height = QStringLiteral("6'1");
    record.FinisherName = QStringLiteral("The Bench Press");
    return record;
}

// A folder of its own holding a copy of the roster, since every save makes it grow.
QTemporaryDir& CopyOf(const QString& roster) {
    static std::map<QString, QTemporaryDir> copies;
    QTemporaryDir& folder = copies[roster];
    const QString target = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    QFile::remove(target);
    QFile::copy(roster, target);
    return folder;
}

void SaveWrestler(benchmark::State& state) {
    const QString roster = state.range(0) == 0 ? QStringLiteral(SKARNOX_STARTER_ROSTER)
                                               : CachedRoster(static_cast<int>(state.range(0))).path;
    SetRosterFolderForTesting(CopyOf(roster).path());
    const WrestlerRecord record = Sample();
    for (auto _ : state) {
        if (const auto error = AppendWrestler(record)) {
            state.SkipWithError(qPrintable(*error));
            break;
        }
    }
    SetRosterFolderForTesting(QString());
}

void FlushAlone(benchmark::State& state) {
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("flushed")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const QByteArray line(48, 'x');
    for (auto _ : state) {
        if (::write(fd, line.constData(), static_cast<size_t>(line.size())) != line.size() ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            break;
        }
    }
    ::close(fd);
}

} // namespace

// 0: the starter roster (six wrestlers).
BENCHMARK(SaveWrestler)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FlushAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
