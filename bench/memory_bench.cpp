// Peak memory of the game on hostile and huge rosters, and its CPU time while idle with the longest
// texts. For each roster the program starts itself afresh on the offscreen platform and plays what a
// player does: "Match" on the menu (the roster read, the setup screen filled), OK (both wrestlers
// loaded), 60 moves, 2 s idle on the match screen, back to the menu, the editor with the longest text in
// its focused name box, 2 s idle there, and a save. It reports the peak resident memory (VmHWM) and the
// CPU time of each idle stretch.
//   memory_bench             all rosters, one process each
//   memory_bench <roster>    one of: sparse-1gib, abbreviations-1mib, names-1mib, names-1gib,
//                            million-records
#include "bigroster.h"
#include "offscreen.h"

#include "roster/roster.h"
#include "screens/hardcore.h"
#include "screens/listbox.h"
#include "screens/mains.h"
#include "screens/match.h"
#include "screens/wedit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const char* const Rosters[] = {"sparse-1gib", "abbreviations-1mib", "names-1mib", "names-1gib",
                               "million-records"};

// count wrestlers whose names are 1 MiB each, numbered from the last: the first name in the sorted
// lists is the last record, so loading it reads the whole file.
bool WriteLongNames(const QString& path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray name(LongestLine, 'N');
    for (int i = 0; i < count; ++i) {
        const QByteArray number = "Wrestler " + QByteArray::number(count - 1 - i).rightJustified(6, '0');
        name.replace(0, number.size(), number);
        if (file.write(name + "\r\nW\r\n300\r\n6'1\r\n2\r\n1\r\nDrop\r\n0\r\n1\r\nManny\r\n") < 0)
            return false;
    }
    return true;
}

bool WriteRoster(const QString& kind, const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("wrs.dat"));
    if (kind == QLatin1String("sparse-1gib")) { // one line of a GiB of zero bytes, as `truncate -s 1G`
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30);
    }
    if (kind == QLatin1String("abbreviations-1mib")) { // 100 wrestlers, every abbreviation 1 MiB long
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray abbreviation(LongestLine, 'A');
        for (int i = 0; i < 100; ++i) {
            const QByteArray name = "Wrestler " + QByteArray::number(i);
            file.write(name + "\r\n" + abbreviation +
                       "\r\n300\r\n6'1\r\n2\r\n1\r\nDrop\r\n0\r\n1\r\nManny\r\n");
        }
        return true;
    }
    if (kind == QLatin1String("names-1mib"))
        return WriteLongNames(path, 100);
    if (kind == QLatin1String("names-1gib"))
        return WriteLongNames(path, 1024);
    return !WriteBigRoster(folder, 1'000'000).path.isEmpty();
}

// A figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:").
long StatusKib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLong();
    return -1;
}

long PeakKib() {
    return StatusKib("VmHWM:");
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The CPU time the process spends over 2 s of running its event loop with nothing to do.
double IdleCpuMs() {
    Settle();
    const double before = CpuMs();
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    return CpuMs() - before;
}

template <typename T> T* OpenScreen() {
    for (Screen* screen : OpenScreens())
        if (auto* found = qobject_cast<T*>(screen))
            return found;
    return nullptr;
}

int Play(const QString& kind) {
    QTemporaryDir folder;
    if (!WriteRoster(kind, folder.path()))
        return 2;
    SetRosterFolderForTesting(folder.path());
    // A message box (the roster's problem) is answered at once, as a player would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    answer.start(50);

    auto* menu = new Mains;
    ShowScreen(menu);
    Settle();
    const long menuKib = StatusKib("VmRSS:");
    menu->Label9_Click();
    Settle();
    double matchIdle = -1;
    if (auto* setup = OpenScreen<Match>()) {
        // What the setup screen holds beyond the menu, per listed record, and the peak so far.
        const long setupKib = StatusKib("VmRSS:");
        const int listed = setup->Combo1->count();
        std::printf("%s: setup screen %d records, resident %.1f MiB over the menu (%.1f B a record), peak "
                    "%.1f MiB\n",
                    qPrintable(kind), listed, (setupKib - menuKib) / 1024.0,
                    listed > 0 ? (setupKib - menuKib) * 1024.0 / listed : 0.0, PeakKib() / 1024.0);
        setup->Command1_Click();
        Settle();
        if (auto* match = OpenScreen<hardcore>()) {
            for (int move = 0; move < 60; ++move) {
                match->List1->setCurrentRow(match->List1->count() > 1 ? 1 : 0);
                match->List1_Click();
                match->List2->setCurrentRow(0);
                match->do1_Click();
                Settle();
            }
            answer.stop();
            matchIdle = IdleCpuMs();
            answer.start(50);
            match->Label4_Click();
            Settle();
        }
    }
    if (auto* back = OpenScreen<Mains>()) {
        back->Label10_Click();
        Settle();
    }
    double editorIdle = -1;
    bool saved = false;
    if (auto* editor = OpenScreen<wedit>()) {
        editor->Text1->setText(QString(LongestText, QLatin1Char('N')));
        editor->Text1->setFocus();
        answer.stop();
        editorIdle = IdleCpuMs();
        answer.start(50);
        editor->Command1_Click();
        Settle();
        saved = editor->Text1->text().isEmpty();
    }
    const QString match = matchIdle < 0 ? QStringLiteral("no match (no whole wrestler)")
                                        : QStringLiteral("match %1 ms").arg(matchIdle, 0, 'f', 1);
    std::printf("%s: peak %.1f MiB; idle CPU over 2 s: %s, editor %.1f ms; save %s\n", qPrintable(kind),
                PeakKib() / 1024.0, qPrintable(match), editorIdle, saved ? "done" : "refused");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        StartOffscreenGame(argc, argv);
        return Play(QString::fromLocal8Bit(argv[1]));
    }
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const char* roster : Rosters) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(roster)});
        run.waitForFinished(-1);
        std::fputs(run.readAllStandardOutput().constData(), stdout);
        failed |= run.exitCode();
    }
    return failed;
}
