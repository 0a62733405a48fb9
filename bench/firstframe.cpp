/*
 * Measures the time from start-up to the first painted frame and the peak memory, using Linux's
 * clocks and /proc. An event filter on the application waits for the first widget paint and then
 * queues the caller's function. That function can print the figures, which are computed at the
 * moment of the call.
 */
#include "firstframe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace {

long long NowNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The process's start, in CLOCK_BOOTTIME nanoseconds: field 22 of /proc/self/stat, in clock ticks.
long long ProcessStartBootNs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name (field 2) may hold spaces; the fields after it follow its closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    // The list starts at field 3, so field 22 is at index 19.
    const long long ticks = fields[19].toLongLong();
    // At 100 ticks a second, one tick is 10,000,000 ns.
    return ticks * (1'000'000'000LL / sysconf(_SC_CLK_TCK));
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> painted) : painted(std::move(painted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // Removed before the call is queued, so later paints cannot trigger a second one.
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                painted();
                deleteLater();
            });
        }
        // False lets the paint go on to its widget.
        return false;
    }

private:
    std::function<void()> painted;
};

} // namespace

long long MicrosSinceStart() {
    // Each start time is subtracted from the clock it was taken on; mixing them would count time
    // spent suspended.
    if (const char* t0 = std::getenv("SKARNOX_BENCH_T0_NS"))
        return (NowNs(CLOCK_MONOTONIC) - std::atoll(t0)) / 1000;
    const long long start = ProcessStartBootNs();
    return start < 0 ? -1 : (NowNs(CLOCK_BOOTTIME) - start) / 1000;
}

long long PeakRssKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    // Files under /proc report size 0, so read to the end rather than test for it.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void OnFirstPaintedFrame(QApplication& app, std::function<void()> painted) {
    // The filter has no parent and deletes itself after its call.
    app.installEventFilter(new FirstPaint(std::move(painted)));
}

void PrintStartupFigures(const char* stage) {
    // Taken first, so that reading /proc for the memory figure does not add to the time.
    const long long micros = MicrosSinceStart();
    std::printf("stage=%s first_frame_us=%lld vmhwm_kib=%lld\n", stage, micros, PeakRssKib());
    std::fflush(stdout);
}
