// PROTOTYPE (issue 17): listing and sorting the big rosters, today's way and the compact way, alternately.
#include "bigroster.h"
#include "listednames.h"

#include "roster/rosterformat.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each call is one plain read on the descriptor, returning 0 at the end of the file and -1 on
// failure. The lambda copies the number but doesn't own it, so main closes the file only after the
// listing.
LineReader::Source FileSource(int fd) {
    return
        [fd](char* to, std::int64_t max) -> std::int64_t { return ::read(fd, to, static_cast<size_t>(max)); };
}

// Milliseconds on a clock that never steps back; only the difference of two calls means anything.
double Now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the bytes in allocated arena chunks to those in separately mapped blocks, because glibc
// serves very large allocations by mapping and the first figure alone would miss them.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Takes a copy because sorting reorders it. An even count averages the middle two: 4, 1, 3, 2
// gives (2 + 3) / 2 = 2.5. A way that was skipped has no times and yields 0.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int only = argc > 1 ? std::atoi(argv[1]) : -1; // 0 today's way only, 1 the compact way only
    const int sizes[] = {100'000, 1'000'000};
    for (int records : sizes) {
        if (argc > 2 && records != std::atoi(argv[2]))
            continue;
        const QString folder = QStringLiteral("/tmp/i17-rosters/%1").arg(records);
        const QString path = folder + QStringLiteral("/wrs.dat");
        if (!QFileInfo::exists(path))
            WriteBigRoster(folder, records);
        const std::int64_t size = QFileInfo(path).size();
        std::vector<double> todayRead, todaySort, compactRead, compactSort;
        std::size_t todayBytes = 0, compactBytes = 0, compactPeak = 0;
        for (int round = 0; round < 5; ++round) {
            for (int which = 0; which < 2; ++which) {
                const bool compactFirst = round % 2 == 1;
                // Even rounds run today's way first, odd rounds the compact way: in round 1
                // compactFirst is true, so which 0 gives compact and which 1 gives today's.
                const bool compact = (which == 0) == compactFirst;
                if (only >= 0 && compact != (only == 1))
                    continue;
                const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
                const std::size_t before = HeapInUse();
                if (compact) {
                    const double t0 = Now();
                    CompactRoster roster = ListNames(FileSource(fd), path, size);
                    const double t1 = Now();
                    const std::size_t listed = HeapInUse();
                    BigArray<std::uint32_t> order = SortedOrder(roster.names);
                    const double t2 = Now();
                    compactRead.push_back(t1 - t0);
                    compactSort.push_back(t2 - t1);
                    // Read while roster and order are both still alive, so it counts what the
                    // finished result keeps.
                    compactBytes = HeapInUse() - before;
                    // The heap after listing and before the order array exists, largest over the
                    // rounds; it is printed as "lists alone".
                    compactPeak = std::max(compactPeak, listed - before);
                    if (roster.names.size() != records)
                        std::printf("wrong count %lld\n", static_cast<long long>(roster.names.size()));
                } else {
                    const double t0 = Now();
                    LineReader reader(FileSource(fd), size);
                    RosterNames roster = ReadNames(reader, path);
                    const double t1 = Now();
                    roster.names = SortedIgnoringCase(std::move(roster.names));
                    const QStringList heads = Heads(roster.names);
                    const double t2 = Now();
                    todayRead.push_back(t1 - t0);
                    todaySort.push_back(t2 - t1);
                    // The reader, names and heads are all still in scope here and count towards
                    // the figure.
                    todayBytes = HeapInUse() - before;
                }
                ::close(fd);
                // Hands freed memory back to the system, so one way's leftovers weigh less on the
                // next run.
                malloc_trim(0);
            }
        }
        std::printf(
            "%8d records: today read %.1f sort+heads %.1f ms, %.1f B/record kept; compact read %.1f sort "
            "%.1f ms, %.1f B/record kept (lists alone %.1f)\n",
            records, Median(todayRead), Median(todaySort), double(todayBytes) / records, Median(compactRead),
            Median(compactSort), double(compactBytes) / records, double(compactPeak) / records);
    }
}
