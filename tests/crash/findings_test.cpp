// The hostile tester's findings on the real file system, as a new player's setups would meet them: two
// players sharing a roster, one with a umask of 077; a folder that takes no new file; the zeros a power
// loss leaves in a record; a roster made through a dangling symlink; a reader listing while saves are
// killed. (Symlinks and hard links from another folder: crash_test.cpp; a first save that fails:
// tests/roster/appending_test.cpp; every call and power loss: tests/faults.)
#include "oldlisting.h"

#include "saverrun.h"

#include "files/savenote.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy of the saver that any user may run, wherever the checkout lies.
class SaverCopy {
public:
    SaverCopy() {
        path = dir.filePath(QStringLiteral("roster_saver"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(SAVER_PATH), path));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }
    QString path;

private:
    QTemporaryDir dir;
};

struct Ran {
    int status = -1; // the exit status, or -1 when it did not end by itself
    QString out;
    QString err;
};

// Runs the saver as another user (uid, in the group gid only) with the umask given, no privileges.
Ran runAs(const SaverCopy& saver, int uid, int gid, const char* umask, const QStringList& arguments) {
    QProcess process;
    QStringList command{QStringLiteral("--reuid=%1").arg(uid),
                        QStringLiteral("--regid=%1").arg(gid),
                        QStringLiteral("--clear-groups"),
                        QStringLiteral("--inh-caps=-all"),
                        QStringLiteral("sh"),
                        QStringLiteral("-c"),
                        QStringLiteral("umask %1; exec \"$0\" \"$@\"").arg(QLatin1String(umask)),
                        saver.path};
    process.start(QStringLiteral("setpriv"), command + arguments);
    if (!process.waitForFinished(20000))
        return {};
    Ran ran;
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    ran.err = QString::fromLocal8Bit(process.readAllStandardError());
    return ran;
}

constexpr int Players = 4000; // the players' group
constexpr int PlayerA = 4001;
constexpr int PlayerB = 4002;

// Whether another user can run a program here at all: not where the root folder itself is closed to
// other users, as in a chroot made in a private temporary folder.
bool OtherUsersCanRunPrograms() {
    QProcess process;
    process.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(PlayerA), QStringLiteral("--regid=%1").arg(Players),
                   QStringLiteral("--clear-groups"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("true")});
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A folder of the players' group, writable by the group, holding a roster of two records.
struct SharedRoster {
    QTemporaryDir home;
    QString folder;
    QString roster;
    QString note;
    QByteArray whole;

    SharedRoster() {
        ::chmod(QFile::encodeName(home.path()).constData(), 0755);
        folder = home.filePath(QStringLiteral("game"));
        QDir().mkdir(folder);
        roster = QDir(folder).filePath(QStringLiteral("wrs.dat"));
        note = roster + QStringLiteral(".saving");
        SetRosterFolderForTesting(folder);
        for (int save = 0; save < 2; ++save)
            EXPECT_FALSE(AppendWrestler(savedRecord(0, save)).has_value());
        SetRosterFolderForTesting(QString());
        whole = readAll(roster);
        for (const QString& path : {folder, roster})
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 0, Players), 0);
        ::chmod(QFile::encodeName(folder).constData(), 0775);
        ::chmod(QFile::encodeName(roster).constData(), 0664);
    }
};

} // namespace

// Finding 1. Player A, with a umask of 077, is killed inside a save; the note it leaves has the roster's
// group and read permissions, so player B's list skips the half record and B's save completes it. A note
// that B truly cannot read (mode 0600) stops B's list and save with a message naming it, and stays.
TEST(Findings, TwoPlayersShareARosterWhenOneHasAUmaskOf077) {
    if (!OtherUsersCanRunPrograms())
        GTEST_SKIP() << "another user cannot run a program here (is the root folder closed to other users?)";
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "the note made unreadable" : "the note as the save made it");
        SaverCopy saver;
        SharedRoster shared;
        // A's save stops 100 bytes into its record, as a kill inside the write would.
        const Ran a = runAs(saver, PlayerA, Players, "077",
                            {shared.folder, QStringLiteral("1"), QString::number(shared.whole.size() + 100)});
        ASSERT_EQ(a.status, -1) << qPrintable(a.err);
        ASSERT_TRUE(QFileInfo::exists(shared.note));
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(shared.note).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0664u) << "the note does not share the roster's permissions";
        EXPECT_EQ(info.st_gid, static_cast<gid_t>(Players));
        if (unreadable) {
            ASSERT_EQ(::chmod(QFile::encodeName(shared.note).constData(), 0600), 0);
        }
        const QByteArray part = readAll(shared.roster);

        const Ran listed = runAs(saver, PlayerB, Players, "022", {shared.folder, QStringLiteral("list")});
        ASSERT_EQ(listed.status, 0) << qPrintable(listed.err);
        const Ran saved =
            runAs(saver, PlayerB, Players, "022",
                  {shared.folder, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")});
        if (!unreadable) {
            EXPECT_EQ(listed.out, QStringLiteral("run 0 save 0\nrun 0 save 1\n"));
            EXPECT_EQ(saved.status, 0) << qPrintable(saved.err);
            EXPECT_TRUE(readAll(shared.roster) ==
                        shared.whole + bytesOf(savedRecord(1, 0)) + bytesOf(savedRecord(2, 0)));
            EXPECT_FALSE(QFileInfo::exists(shared.note));
            continue;
        }
        EXPECT_TRUE(listed.out.startsWith(QStringLiteral("problem: ")) &&
                    listed.out.contains(shared.note + QStringLiteral(" beside the roster file ") +
                                        shared.roster +
                                        QStringLiteral(" cannot be read: Permission denied")) &&
                    listed.out.contains(QStringLiteral("Make the note readable")))
            << qPrintable(listed.out);
        EXPECT_EQ(saved.status, 1);
        EXPECT_TRUE(saved.err.contains(QStringLiteral("cannot be read: Permission denied")) &&
                    saved.err.contains(QStringLiteral("Nothing was written: the file is as it was.")))
            << qPrintable(saved.err);
        EXPECT_TRUE(readAll(shared.roster) == part) << "the roster changed";
        EXPECT_TRUE(QFileInfo::exists(shared.note)) << "a note that could not be read was removed";
        // Its owner can: A's next save completes its record, then adds the next.
        const Ran again =
            runAs(saver, PlayerA, Players, "077",
                  {shared.folder, QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1")});
        EXPECT_EQ(again.status, 0) << qPrintable(again.err);
        EXPECT_TRUE(readAll(shared.roster) ==
                    shared.whole + bytesOf(savedRecord(1, 0)) + bytesOf(savedRecord(3, 0)));
    }
}

// Finding 2. A roster in a folder that takes no new file gets no save: without its note a save could
// leave half a record that nothing finds. The message names the folder and whose permission is missing
// (this player has no name, so its number); the list still works.
TEST(Findings, AFolderThatTakesNoNewFileGetsNoSave) {
    if (!OtherUsersCanRunPrograms())
        GTEST_SKIP() << "another user cannot run a program here (is the root folder closed to other users?)";
    SaverCopy saver;
    SharedRoster shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.roster).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared.folder).constData(), 0555), 0);
    const Ran saved = runAs(saver, PlayerA, Players, "022",
                            {shared.folder, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")});
    EXPECT_EQ(saved.status, 1);
    EXPECT_TRUE(
        saved.err.contains(QStringLiteral("the save note %1 cannot be made beside the roster file %2: "
                                          "Permission denied")
                               .arg(shared.note, shared.roster)) &&
        saved.err.contains(QStringLiteral("The file is as it was.")) &&
        saved.err.contains(
            QStringLiteral("To save, the user %1 must be allowed to make files in the folder %2.")
                .arg(PlayerA)
                .arg(shared.folder)))
        << qPrintable(saved.err);
    EXPECT_TRUE(readAll(shared.roster) == shared.whole);
    const Ran listed = runAs(saver, PlayerA, Players, "022", {shared.folder, QStringLiteral("list")});
    EXPECT_EQ(listed.out, QStringLiteral("run 0 save 0\nrun 0 save 1\n"));
}

// Finding 3. A power loss inside a save keeps the record's size with zeros where its bytes had not
// reached the disk, from anywhere in it: after its ninth line's line end too, where the file still holds
// ten lines. The note proves them: the list skips them, and the next save writes the record whole, with
// no NUL byte left. Zeros with no note (a roster extended by hand) are a broken tail, refused by name.
TEST(Findings, ZerosAPowerLossLeftInARecordAreNeverListedOrKept) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString roster = QDir(folder.path()).filePath(QStringLiteral("wrs.dat"));
    SetRosterFolderForTesting(folder.path());
    for (int save = 0; save < 2; ++save)
        ASSERT_FALSE(AppendWrestler(savedRecord(0, save)).has_value());
    const QByteArray whole = readAll(roster);
    const QByteArray record = bytesOf(savedRecord(1, 0));
    const qsizetype ninthLineEnd = record.chopped(2).lastIndexOf('\n') + 1;
    for (const qsizetype kept : {qsizetype(1), record.size() / 2, ninthLineEnd, record.size() - 2}) {
        SCOPED_TRACE(kept);
        writeAll(roster, whole);
        // The save wrote its note and part of its record, then the power went: the kept bytes as written,
        // the rest of the record's size zeros.
        ASSERT_EQ(runSaver(folder.path(), 1, Stop{0, {}, whole.size() + kept}),
                  "signal " + std::to_string(SIGXFSZ));
        ASSERT_TRUE(QFileInfo::exists(roster + QStringLiteral(".saving")));
        writeAll(roster, whole + record.left(kept) + QByteArray(record.size() - kept, '\0'));

        const ListedRoster listed = ReadListedNames();
        EXPECT_FALSE(listed.problem) << qPrintable(listed.problem->message);
        EXPECT_EQ(Heads(listed.names).join(',').toStdString(), "run 0 save 0,run 0 save 1");
        ASSERT_EQ(AppendWrestler(savedRecord(2, 0)), std::nullopt);
        EXPECT_TRUE(readAll(roster) == whole + record + bytesOf(savedRecord(2, 0)));
        EXPECT_FALSE(readAll(roster).contains('\0'));
    }
    writeAll(roster, whole + QByteArray(300, '\0'));
    const ListedRoster listed = ReadListedNames();
    EXPECT_EQ(listed.names.size(), 2);
    EXPECT_TRUE(listed.problem &&
                listed.problem->message.contains(QStringLiteral("incomplete wrestler from line 21")));
    const auto refused = AppendWrestler(savedRecord(3, 0));
    EXPECT_TRUE(refused && refused->contains(QStringLiteral("incomplete wrestler from line 21")));
    EXPECT_TRUE(readAll(roster) == whole + QByteArray(300, '\0'));
    SetRosterFolderForTesting(QString());
}

// Finding 6. A roster made through a dangling symlink is made, and its note kept, in the folder the link
// leads to; nothing is left beside the link, and the list through the link shows the record.
TEST(Findings, ARosterMadeThroughADanglingSymlinkLivesWhereTheLinkLeads) {
    QTemporaryDir home;
    const QString game = home.filePath(QStringLiteral("game"));
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(game) && QDir().mkpath(data));
    const QString real = QDir(data).filePath(QStringLiteral("wrs.dat"));
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(),
                        QFile::encodeName(QDir(game).filePath(QStringLiteral("wrs.dat"))).constData()),
              0);
    SetRosterFolderForTesting(game);
    ASSERT_EQ(AppendWrestler(savedRecord(0, 0)), std::nullopt);
    EXPECT_TRUE(readAll(real) == bytesOf(savedRecord(0, 0)));
    EXPECT_EQ(Heads(ReadListedNames().names).join(',').toStdString(), "run 0 save 0");
    ASSERT_EQ(AppendWrestler(savedRecord(0, 1)), std::nullopt); // larger than a note, for the size limit
    // A save killed inside its record leaves the note beside the real file, where every path finds it.
    ASSERT_EQ(runSaver(game, 1, Stop{0, {}, QFileInfo(real).size() + 50}),
              "signal " + std::to_string(SIGXFSZ));
    EXPECT_TRUE(QFileInfo::exists(real + QStringLiteral(".saving")));
    EXPECT_EQ(QDir(game)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "wrs.dat");
    SetRosterFolderForTesting(data);
    EXPECT_EQ(Heads(ReadListedNames().names).join(',').toStdString(), "run 0 save 0,run 0 save 1");
    ASSERT_EQ(AppendWrestler(savedRecord(2, 0)), std::nullopt);
    SetRosterFolderForTesting(game);
    EXPECT_EQ(Heads(ReadListedNames().names).join(',').toStdString(),
              "run 0 save 0,run 0 save 1,run 1 save 0,run 2 save 0");
    SetRosterFolderForTesting(QString());
}

// Finding 5. A game lists the roster over and over while another saves and is killed at random moments:
// no listing shows a record that is not whole, and none reports a broken tail for a save under way.
TEST(Findings, AReaderListingWhileSavesAreKilledSeesOnlyWholeRecords) {
    KillFolder folder;
    ASSERT_TRUE(folder.isValid());
    std::atomic<bool> stop{false};
    std::atomic<int> listings{0};
    std::string wrong;
    std::thread reader([&] {
        while (!stop) {
            const ListedRoster read = ReadListedNames();
            // Missing or empty before the first save is under way, or locked by a save a moment.
            if (read.problem && read.problem->kind != RosterProblem::Kind::Missing &&
                read.problem->kind != RosterProblem::Kind::Empty &&
                !read.problem->message.contains(QStringLiteral("kept locked")) && wrong.empty())
                wrong = "a listing's problem: " + read.problem->message.toStdString();
            const auto [names, problem] = wholeRecords(folder.file(), read.names.size());
            if (!problem.empty() && wrong.empty()) {
                wrong = problem;
            } else if (names != Heads(read.names) && wrong.empty()) {
                wrong = "listed other names than the whole records";
            }
            ++listings;
        }
    });
    KillMoments moments;
    for (int run = 0; run < 60 && wrong.empty(); ++run) {
        const qint64 growth = moments.nextGrowth();
        ASSERT_EQ(runSaver(folder.path(), run, Stop{growth, moments.nextExtra()}), "killed") << "run " << run;
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, "");
    EXPECT_GT(listings.load(), 60);
    std::printf("%d listings while saves were killed\n", listings.load());
}
