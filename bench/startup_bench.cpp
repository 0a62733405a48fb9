// Start-up and peak memory of the game against the floor, side by side in a private Xvfb.
//   startup_bench [--runs N] [--warmup N] [--floor PROGRAM] [--probe PROGRAM]
// Runs the floor window and the game's probe (both beside this program) in alternation, N times each,
// and prints the medians and the ratios. --floor and --probe put other programs in their places, to
// bisect what start-up costs (a probe's figures are those of its "menu" stage). Each child gets its time zero
// in SKARNOX_BENCH_T0_NS, taken right before exec.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folder of the running executable, wherever it was started from: "/a/b/startup_bench" gives
// "/a/b". readlink() writes no terminator, so the string is built from the returned length. Falls
// back to the current folder when the link cannot be read.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string text(path, static_cast<std::size_t>(length));
    return text.substr(0, text.rfind('/'));
}

// Reads what the fd gives until it closes or `timeoutMs` passes; false on a timeout.
bool ReadAll(int fd, std::string& out, int timeoutMs) {
    // One deadline for the whole read, so a child that keeps printing a little at a time cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, POLLIN, 0};
        // Neither a timeout nor an interrupted poll ends the read here; the deadline check at the
        // top decides.
        if (poll(&watch, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // End of file comes only when every copy of the pipe's write end is closed, which is why
        // RunOnce closes its own before calling.
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return true;
        if (got > 0)
            out.append(buffer, static_cast<std::size_t>(got));
    }
}

// Owns one X server process: start() launches it and learns its display, and the destructor ends
// and reaps it. The object must therefore outlive every child that draws on that display.
class Xvfb {
public:
    bool start() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // The pipe's write end stays open across exec, so its number can be handed to the
            // server to write the display to.
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            // Reached only when exec fails. _exit() leaves the exit handlers and stdio buffers
            // copied from the parent alone.
            _exit(127);
        }
        // Without this the parent would hold the write end itself, and a server that died early
        // would cost the full 20 seconds instead of an immediate end of file.
        close(pipeFds[1]);
        std::string text;
        // Xvfb writes the display number and a newline once it accepts clients.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watch{pipeFds[0], POLLIN, 0};
            // Wakes at least every 200 ms, so the deadline is checked even when the server stays
            // silent.
            if (poll(&watch, 1, 200) <= 0)
                continue;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
                break;
            text += c;
        }
        close(pipeFds[0]);
        if (text.empty())
            return false;
        // The bytes "7" and newline give the display ":7".
        display = ":" + text;
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t pid = -1;
};

// One figure line of a child: "stage=<s> first_frame_us=<n> vmhwm_kib=<n>".
struct Figures {
    // -1 marks a figure that was not read; main counts a negative frame time as a failure.
    long long frameUs = -1;
    long long peakKib = -1;
};

// Runs one child and returns its figures by stage; empty when it failed.
std::map<std::string, Figures> RunOnce(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& display) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        // Standard output is now the child's only write end, so the pipe closes when the child
        // exits.
        close(out[1]);
        // Set after the fork, so the parent's own environment stays as it was.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // Read as late as possible, so that building the arguments is not counted. The monotonic
        // clock is shared by all processes, so the child can subtract this value from its own
        // reading. 12 s and 5 ns become 12000000005.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::string t0 =
            std::to_string(static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
        setenv("SKARNOX_BENCH_T0_NS", t0.c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    // The output is drained before waiting; a child blocked on a full pipe would otherwise never
    // exit.
    const bool finished = ReadAll(out[0], text, 30'000);
    close(out[0]);
    // A child that ran out of its 30 seconds is killed first, or the wait below could block for
    // good.
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A bad exit discards every stage, even those already printed, so a half-finished run adds no
    // figures.
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};

    std::map<std::string, Figures> figures;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // The last line counts even without a newline at its end.
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        char stage[64] = {};
        Figures f;
        // Lines of another shape are skipped, so a child may print other things too. The width 63
        // leaves room for the terminator in stage, and a repeated stage keeps its last figures.
        if (std::sscanf(line.c_str(), "stage=%63s first_frame_us=%lld vmhwm_kib=%lld", stage, &f.frameUs,
                        &f.peakKib) == 3)
            figures[stage] = f;
    }
    return figures;
}

// Takes a copy, because it sorts and the caller's order must survive: main pairs the rounds by
// each series' last element. An even count averages the middle two, so 1, 2, 3, 10 gives 2.5.
// Empty input gives 0, which PrintRatio reports as not measured.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both lists grow together, one entry for each successful run.
struct Series {
    std::vector<double> frameMs;
    std::vector<double> peakMib;
};

void PrintSeries(const char* name, const Series& series) {
    // Must come first: the minimum and maximum below dereference iterators that an empty list does
    // not have.
    if (series.frameMs.empty()) {
        std::printf("  %-22s no successful run\n", name);
        return;
    }
    std::printf(
        "  %-22s n=%-3zu first frame median %8.2f ms (min %7.2f, max %7.2f)   peak RSS median %7.2f MiB\n",
        name, series.frameMs.size(), Median(series.frameMs),
        *std::min_element(series.frameMs.begin(), series.frameMs.end()),
        *std::max_element(series.frameMs.begin(), series.frameMs.end()), Median(series.peakMib));
}

// Reports top / bottom against an upper limit: 208 over 200 is 1.040, which meets 1.10. A missed
// target is only printed and does not change the exit status.
void PrintRatio(const char* what, double top, double bottom, double limit) {
    if (top <= 0 || bottom <= 0) {
        std::printf("  %-40s (not measured)\n", what);
        return;
    }
    const double ratio = top / bottom;
    std::printf("  %-40s %6.3f  (target <= %.2f: %s)\n", what, ratio, limit,
                ratio <= limit ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20;
    int warmup = 3;
    std::string floorProgram, probeProgram;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without its value falls through to the usage message. Text that is no number
        // reads as 0, so it becomes 1 run here and 0 warm-up rounds below.
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--warmup" && i + 1 < argc)
            warmup = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--floor" && i + 1 < argc)
            floorProgram = argv[++i];
        else if (arg == "--probe" && i + 1 < argc)
            probeProgram = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] [--floor PROGRAM] [--probe PROGRAM]\n",
                         argv[0]);
            return 2;
        }
    }

    Xvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "startup_bench: cannot start Xvfb\n");
        return 1;
    }
    // A private runtime folder, so no child warns about a missing one.
    char runtimeTemplate[] = "/tmp/skarnox-bench-XXXXXX";
    // mkdtemp() writes the final name into the template itself, which is how the rmdir() at the
    // end knows the folder. Children inherit the variable.
    if (const char* runtime = mkdtemp(runtimeTemplate))
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    const std::string folder = ProgramFolder();
    if (floorProgram.empty())
        floorProgram = folder + "/skarnox_floor";
    if (probeProgram.empty())
        probeProgram = folder + "/skarnox_probe";

    Series floorSeries, menuSeries, matchSeries;
    std::vector<double> pairedRatios; // menu / floor within each round, where both ran
    int failures = 0;
    // Warm-up rounds have negative numbers: with 3 of them the loop starts at -3 and records from
    // 0 on.
    for (int i = -warmup; i < runs; ++i) {
        const std::size_t floorsBefore = floorSeries.frameMs.size();
        const std::size_t menusBefore = menuSeries.frameMs.size();
        // Alternate which of the two goes first, so neither always runs on a warmer machine.
        const bool floorFirst = (i % 2 + 2) % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Turn 0 is the floor's when the floor goes first, and turn 1 is when it does not.
            const bool floorTurn = (turn == 0) == floorFirst;
            const auto figures = floorTurn ? RunOnce(floorProgram, {}, xvfb.display)
                                           : RunOnce(probeProgram, {"--match"}, xvfb.display);
            // Warm-up children run in full, and only their figures are dropped.
            if (i < 0)
                continue;
            auto record = [&](const char* stage, Series& series) {
                const auto found = figures.find(stage);
                if (found == figures.end() || found->second.frameUs < 0) {
                    ++failures;
                    return;
                }
                series.frameMs.push_back(found->second.frameUs / 1000.0);
                series.peakMib.push_back(found->second.peakKib / 1024.0);
            };
            if (floorTurn) {
                record("floor", floorSeries);
            } else {
                record("menu", menuSeries);
                // A program given with --probe may print no "match" stage, so its absence is not
                // counted as a failure.
                if (figures.count("match"))
                    record("match", matchSeries);
            }
        }
        // back() belongs to this round only if both series grew in it; otherwise a figure from an
        // earlier round would be paired with this one.
        if (floorSeries.frameMs.size() > floorsBefore && menuSeries.frameMs.size() > menusBefore)
            pairedRatios.push_back(menuSeries.frameMs.back() / floorSeries.frameMs.back());
    }

    std::printf(
        "Start-up to the first painted frame and peak RSS (Xvfb %s, %d alternating runs each, %u cores)\n",
        xvfb.display.c_str(), runs, std::thread::hardware_concurrency());
    PrintSeries("floor (bare window)", floorSeries);
    PrintSeries("game, main menu", menuSeries);
    PrintSeries("game, match screen", matchSeries);
    PrintRatio("start-up: menu / floor", Median(menuSeries.frameMs), Median(floorSeries.frameMs), 1.10);
    if (!pairedRatios.empty())
        std::printf("  %-40s %6.3f  (median of %zu rounds' own ratios, less sensitive to drift in load)\n",
                    "start-up: menu / floor, by round", Median(pairedRatios), pairedRatios.size());
    PrintRatio("peak RSS: menu / floor", Median(menuSeries.peakMib), Median(floorSeries.peakMib), 1.15);
    if (!matchSeries.peakMib.empty())
        std::printf("  %-40s %6.3f  (no target)\n", "peak RSS: match screen / floor",
                    Median(matchSeries.peakMib) / Median(floorSeries.peakMib));
    if (failures)
        std::printf("  %d run(s) failed and are left out\n", failures);
    rmdir(runtimeTemplate);
    // Only failed runs make the exit status 1.
    return failures ? 1 : 0;
}
