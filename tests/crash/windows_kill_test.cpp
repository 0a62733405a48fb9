// Crash safety on Windows: a saver ended by TerminateProcess (what a kill or a power cut does to a
// program: no chance to clean up) at random moments leaves only whole records.
#include "wholerecords.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Starts the saver on the roster in folder, and ends it once the roster has grown by growth bytes and
// extra later. Returns "killed", or why the run went otherwise.
std::string KillSaver(const QString& folder, int run, qint64 growth, std::chrono::microseconds extra) {
    const QString roster = QDir(folder).filePath(QStringLiteral("wrs.dat"));
    const qint64 target = QFileInfo(roster).size() + growth;
    QProcess saver;
    saver.start(QStringLiteral(SAVER_PATH), {folder, QString::number(run)});
    // The kill must fall among the saves, not into the program's start.
    if (!saver.waitForStarted(30'000) || !saver.waitForReadyRead(30'000))
        return "not started: " + saver.errorString().toStdString() + ", " +
               saver.readAllStandardError().toStdString();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool grown = false;
    while (!(grown = QFileInfo(roster).size() >= target) && saver.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (saver.state() != QProcess::Running)
        return "ended by itself: " + saver.readAllStandardError().toStdString();
    std::this_thread::sleep_for(extra);
    saver.kill(); // TerminateProcess
    saver.waitForFinished(30'000);
    return grown ? "killed" : "killed: no progress in 20 s";
}

} // namespace

// 100 kills on one roster (each start of a program under Wine takes a while), each once the roster has
// grown by a random number of bytes (up to about three records) and up to 0.3 ms later; then one
// more save, as the next start of the game would make, leaves whole records and nothing beside them.
TEST(CrashSafety, SavesEndedAtRandomMomentsLeaveOnlyWholeRecords) {
    KillFolder folder;
    ASSERT_TRUE(folder.isValid());
    KillMoments moments;
    constexpr int runs = 100;
    for (int run = 0; run < runs; ++run) {
        const qint64 growth = moments.nextGrowth();
        const auto extra = moments.nextExtra();
        // On a busy machine Wine now and then fails to start a program at all; that run starts again
        // (what the roster holds is checked after every try all the same).
        std::string outcome;
        for (int attempt = 0; attempt < 3; ++attempt) {
            outcome = KillSaver(folder.path(), run, growth, extra);
            if (!outcome.starts_with("not started"))
                break;
            ASSERT_EQ(checkAfterKill(folder.file()), "") << "after a start that failed in run " << run;
        }
        ASSERT_EQ(outcome, "killed") << "run " << run;
        ASSERT_EQ(checkAfterKill(folder.file()), "") << "after run " << run;
    }

    QStringList names;
    ASSERT_EQ(checkNextSave(folder.file(), savedRecord(runs, 0), names), "");
}
