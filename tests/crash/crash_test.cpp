#include "oldlisting.h"

#include "saverrun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// A save killed at any moment (SIGKILL, no chance to clean up) leaves only whole records: the
// interrupted record is whole or absent, every earlier one is untouched, and the roster reads back
// without a problem. 200 kills on one roster, each once the roster has grown by a random number of
// bytes (up to about three records) and up to 0.3 ms later. Then one more save, as the next start of
// the game would make, leaves a file of whole records and nothing beside it.
TEST(CrashSafety, SavesKilledAtRandomMomentsLeaveOnlyWholeRecords) {
    KillFolder folder;
    ASSERT_TRUE(folder.isValid());
    KillMoments moments;
    for (int run = 0; run < 200; ++run) {
        const qint64 growth = moments.nextGrowth();
        ASSERT_EQ(runSaver(folder.path(), run, Stop{growth, moments.nextExtra()}), "killed") << "run " << run;
        ASSERT_EQ(checkAfterKill(folder.file()), "") << "after run " << run;
    }

    QStringList names;
    ASSERT_EQ(checkNextSave(folder.file(), savedRecord(200, 0), names), "");
    std::printf("200 kills, then %lld whole records in the roster\n", static_cast<long long>(names.size()));
}

// The same with the saves going alternately through the roster's own folder and through a symlink to it
// from another folder: each note lies beside the real file, so every save sees the one before it, and
// no half record stays behind whichever path the killed save took.
TEST(CrashSafety, SavesThroughASymlinkKilledAtRandomMomentsLeaveOnlyWholeRecords) {
    KillFolder folder;
    ASSERT_TRUE(folder.isValid());
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString link = QDir(other.path()).filePath(QStringLiteral("wrs.dat"));
    ASSERT_EQ(::symlink(QFile::encodeName(folder.file()).constData(), QFile::encodeName(link).constData()),
              0);
    KillMoments moments;
    for (int run = 0; run < 100; ++run) {
        const qint64 growth = moments.nextGrowth();
        ASSERT_EQ(runSaver(run % 2 ? other.path() : folder.path(), run, Stop{growth, moments.nextExtra()}),
                  "killed")
            << "run " << run;
        ASSERT_EQ(checkAfterKill(folder.file()), "") << "after run " << run;
    }
    QStringList names;
    ASSERT_EQ(checkNextSave(folder.file(), savedRecord(100, 0), names), "");
    EXPECT_EQ(
        QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"wrs.dat"});
}

// The kernel can stop a write part of the way: here a file size limit kills the saver (SIGXFSZ)
// after the first byte of its record, in the middle of it, or one byte short of its end. Each time
// that record must be absent while the partial bytes lie in the file, and the next save must complete
// it from its note before its own record, leaving whole records only.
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

    saveWhole(); // the roster is larger than a note, so the size limit lets the note through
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

        const ListedRoster read = ReadListedNames();
        EXPECT_FALSE(read.problem.has_value())
            << "cut at " << kept << ": " << qPrintable(read.problem->message);
        EXPECT_EQ(Heads(read.names).join(' ').toStdString(), saved.join(' ').toStdString())
            << "cut at " << kept;
        saved << savedRecord(run - 1, 0).Name; // which the next save completes first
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
    ASSERT_FALSE(AppendWrestler(savedRecord(0, 1)).has_value());
    const qint64 size = QFileInfo(file).size();
    ASSERT_EQ(runSaver(folder.path(), 1, Stop{0, {}, size + 100}), "signal " + std::to_string(SIGXFSZ));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".saving")));

    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const QString copy = file + QStringLiteral(".copy");
    QFile replacement(copy);
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly) && replacement.write(bytes) == bytes.size());
    replacement.close();
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);

    EXPECT_TRUE(ReadListedNames().problem.has_value()) << "the replaced roster's broken tail went unseen";
    EXPECT_TRUE(AppendWrestler(savedRecord(2, 0)).has_value()) << "a save went after a broken tail";
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll() == bytes) << "the replaced roster changed";
    SetRosterFolderForTesting(QString());
}

// A save is killed after its note is written, at its first write to the roster or part way through it;
// then another writer appends to the same file: a game in the same folder, a game in another folder
// reaching the roster through a symlink or a hard link, or a text editor. Every whole record stays, and
// the interrupted one is completed by the next save wherever its name is, since the note lies beside the
// file itself. A file with a second hard-linked name is refused, by saves and lists alike, until it has
// one name again; then the next list and save in the first folder lose nothing.
TEST(CrashSafety, AWriterAfterAKilledSaveLosesNothing) {
    enum class Writer { SameFolder, Symlink, HardLink, Editor };
    struct Case {
        const char* what;
        Writer writer;
        qint64 partial; // bytes the killed save wrote
    };
    const Case cases[] = {
        {"a game in the same folder, after a kill at the first write", Writer::SameFolder, 0},
        {"a game through a symlink, after a kill at the first write", Writer::Symlink, 0},
        {"a game through a hard link, after a kill at the first write", Writer::HardLink, 0},
        {"a text editor, after a kill at the first write", Writer::Editor, 0},
        {"a game in the same folder, after a kill part way", Writer::SameFolder, 100},
        {"a game through a symlink, after a kill part way", Writer::Symlink, 100},
        {"a game through a hard link, after a kill part way", Writer::HardLink, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString first = home.filePath(QStringLiteral("first"));
        const QString second = home.filePath(QStringLiteral("second"));
        ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
        const QString file = QDir(first).filePath(QStringLiteral("wrs.dat"));
        const QString shared = QDir(second).filePath(QStringLiteral("wrs.dat"));
        SetRosterFolderForTesting(first);
        QStringList expected;
        for (int save = 0; save < 2; ++save) {
            ASSERT_FALSE(AppendWrestler(savedRecord(0, save)).has_value());
            expected << savedRecord(0, save).Name;
        }
        const qint64 size = QFileInfo(file).size();
        ASSERT_EQ(runSaver(first, 1, Stop{0, {}, size + c.partial}), "signal " + std::to_string(SIGXFSZ));
        ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".saving")));
        ASSERT_EQ(QFileInfo(file).size(), size + c.partial);

        const WrestlerRecord other = savedRecord(2, 0);
        std::optional<QString> refused;
        switch (c.writer) {
        case Writer::SameFolder:
            refused = AppendWrestler(other);
            break;
        case Writer::Symlink:
        case Writer::HardLink: {
            ASSERT_EQ(
                c.writer == Writer::Symlink
                    ? ::symlink(QFile::encodeName(file).constData(), QFile::encodeName(shared).constData())
                    : ::link(QFile::encodeName(file).constData(), QFile::encodeName(shared).constData()),
                0);
            SetRosterFolderForTesting(second);
            const ListedRoster listed = ReadListedNames();
            refused = AppendWrestler(other);
            if (c.writer == Writer::HardLink) {
                EXPECT_TRUE(listed.names.isEmpty() && listed.problem &&
                            listed.problem->message.contains(QStringLiteral("2 names (hard links)")) &&
                            listed.problem->message.contains(QDir::toNativeSeparators(shared)))
                    << (listed.problem ? listed.problem->message.toStdString() : "listed");
                SetRosterFolderForTesting(first);
                EXPECT_TRUE(ReadListedNames().problem.has_value()) << "listed through the first name";
                ASSERT_EQ(::unlink(QFile::encodeName(shared).constData()), 0); // one name again
            } else {
                EXPECT_EQ(Heads(listed.names).join(',').toStdString(), expected.join(',').toStdString());
            }
            SetRosterFolderForTesting(first);
            break;
        }
        case Writer::Editor: {
            QFile editor(file);
            ASSERT_TRUE(editor.open(QIODevice::Append));
            editor.write((linesOf(other).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
            break;
        }
        }
        const bool writerSaves = c.writer != Writer::HardLink;
        EXPECT_EQ(refused.has_value(), !writerSaves) << (refused ? refused->toStdString() : "saved");
        if (refused) {
            EXPECT_TRUE(refused->contains(QStringLiteral("hard links")) &&
                        refused->contains(QStringLiteral("Nothing was written: the file is as it was.")))
                << refused->toStdString();
        }
        if (c.partial > 0 && writerSaves)
            expected << savedRecord(1, 0).Name; // completed from its note first
        if (writerSaves)
            expected << other.Name;

        const ListedRoster read = ReadListedNames();
        EXPECT_FALSE(read.problem) << qPrintable(read.problem->message);
        EXPECT_EQ(Heads(read.names).join(',').toStdString(), expected.join(',').toStdString());
        ASSERT_FALSE(AppendWrestler(savedRecord(3, 0)).has_value());
        if (c.partial > 0 && !writerSaves)
            expected << savedRecord(1, 0).Name;
        expected << savedRecord(3, 0).Name;
        const auto [names, problem] = wholeRecords(file);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(names.join(',').toStdString(), expected.join(',').toStdString());
        EXPECT_EQ(QDir(first).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "wrs.dat");
        EXPECT_EQ(QDir(second).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString(),
                  c.writer == Writer::Symlink ? "wrs.dat" : "");
    }
    SetRosterFolderForTesting(QString());
}
