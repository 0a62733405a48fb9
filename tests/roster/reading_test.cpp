#include "rostertesting.h"

#include "roster/listednames.h"

#include "files/platformfile.h"
#include "files/programfolder.h"
#include "roster/record.h"

#include <QFile>

#include <QDir>

#include <QFileInfo>
#include <cerrno>

#include <optional>

using Kind = RosterProblem::Kind;

// The roster lies beside the program, whatever the current folder; only the test seam moves it.
TEST(RosterPath, IsTheProgramsFolderJoinedWithWrsDat) {
#ifdef SKARNOX_INSTALLED_BUILD
    GTEST_SKIP() << "an installed build keeps its roster in the player's folder";
#endif
    SetRosterFolderForTesting({});
    const QString testFolder = QFileInfo(QStringLiteral(TEST_BINARY_FOLDER)).canonicalFilePath();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    EXPECT_EQ(RosterPath(), QDir::toNativeSeparators(testFolder) + QDir::separator() + "wrs.dat");
    QDir::setCurrent(previous);

    SetRosterFolderForTesting(QStringLiteral("/elsewhere"));
    EXPECT_EQ(RosterPath(), QDir::toNativeSeparators(QStringLiteral("/elsewhere/wrs.dat")));
    SetRosterFolderForTesting({});
    EXPECT_EQ(RosterPath(), platform::DecodePath(ProgramFolder()) + QDir::separator() + "wrs.dat");
}

// Reading lists every whole record's name in file order and never ends the program: an absent, empty
// or damaged roster comes back as a problem beside the names, and a broken tail is not a name.
TEST(ReadListedNames, ListsTheNamesOfWholeRecordsAndSaysWhatIsWrongWithTheRest) {
    struct Case {
        const char* fixture;
        QStringList names;
        std::optional<Kind> problem;
        int line;
    };
    const Case cases[] = {
        {"whole.dat", {"Rex", "Vance Morrow", "", "Rex"}, std::nullopt, 0},
        {"no-final-line-end.dat", {"Rex", "Vance Morrow"}, std::nullopt, 0},
        {"lf-only.dat", {"Rex", "Vance Morrow"}, std::nullopt, 0},
        {"lone-cr.dat", {"Rex", "Vance Morrow"}, std::nullopt, 0},
        {"windows-1252.dat",
         {QString::fromUtf8("Ren\u00e9e \u20ac \u0081\u008d\u008f\u0090\u009d \u0178\u00ff")},
         std::nullopt,
         0},
        {"empty.dat", {}, Kind::Empty, 0},
        {"fifteen-lines.dat", {"Rex"}, Kind::BrokenTail, 11},
        {"ten-lines-and-an-empty-line.dat", {"Rex"}, Kind::BrokenTail, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        RosterFolder roster;
        roster.write(Fixture(c.fixture));
        const ListedRoster read = ReadListedNames();
        EXPECT_EQ(Heads(read.names), c.names);
        ASSERT_EQ(read.problem.has_value(), c.problem.has_value());
        if (!c.problem)
            continue;
        EXPECT_EQ(read.problem->kind, *c.problem);
        EXPECT_EQ(read.problem->line, c.line);
        EXPECT_TRUE(read.problem->message.contains(QDir::toNativeSeparators(roster.file())));
        if (c.line != 0) {
            EXPECT_TRUE(read.problem->message.contains(QStringLiteral("line %1").arg(c.line)))
                << read.problem->message.toStdString();
        }
        EXPECT_EQ(roster.bytes(), Fixture(c.fixture)); // reading never changes the file
    }
}

// A file that is not there, or cannot be read, is a problem to show, not the end of the program.
TEST(ReadListedNames, ReportsAMissingOrUnreadableFile) {
    RosterFolder roster;
    ListedRoster read = ReadListedNames();
    EXPECT_TRUE(read.names.isEmpty());
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->kind, Kind::Missing);
    EXPECT_TRUE(read.problem->message.contains(QStringLiteral("missing")));

    ASSERT_TRUE(QDir(roster.folder()).mkdir(QStringLiteral("wrs.dat")));
    read = ReadListedNames();
    EXPECT_TRUE(read.names.isEmpty());
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->kind, Kind::Unreadable);
    // The system's words: "Is a directory"; Windows opens no folder as a file and says "Access is denied".
    EXPECT_TRUE(read.problem->message.contains(platform::SystemReason(EISDIR)))
        << read.problem->message.toStdString();
}

// A read that fails part-way keeps the whole records read before it and says the file is unreadable.
TEST(ReadListedNames, KeepsTheRecordsBeforeAFailedRead) {
    const QByteArray bytes = RecordNamed("Rex") + RecordNamed("Vance").left(25);
    bool served = false;
    const LineReader::Source source = [&](char* to, std::int64_t max) -> std::int64_t {
        if (served) {
            errno = EIO;
            return -1;
        }
        served = true;
        const auto count = std::min<std::int64_t>(max, bytes.size());
        std::copy_n(bytes.constData(), count, to);
        return count;
    };
    const ListedRoster read = ListNames(source, QStringLiteral("wrs.dat"), 4 * bytes.size());
    EXPECT_EQ(Heads(read.names), QStringList{QStringLiteral("Rex")});
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->kind, Kind::Unreadable);
}

// Line ends: CR LF, a lone LF and a lone CR each end a line; the bytes after the last line end are a
// line only when there are some. Lines longer than the reader's buffer come out whole.
TEST(LineReader, SplitsAtCrLfLoneCrAndLoneLf) {
    struct Case {
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    const QByteArray longLine(200'000, 'a');
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"last", {"last"}},
        {longLine + "\r\n" + longLine, {longLine, longLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        // Served one byte at a time too, so a CR LF split between two reads is still one line end.
        for (const std::int64_t chunk : {std::int64_t(1), std::int64_t(1) << 30}) {
            qsizetype offset = 0;
            LineReader reader([&](char* to, std::int64_t max) -> std::int64_t {
                const auto count = std::min<std::int64_t>({max, chunk, c.bytes.size() - offset});
                std::copy_n(c.bytes.constData() + offset, count, to);
                offset += count;
                return count;
            });
            QList<QByteArray> lines;
            QByteArrayView line;
            while (!reader.AtEndOfFile() && reader.ReadLine(line))
                lines.append(line.toByteArray());
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(reader.linesRead(), c.lines.size());
            EXPECT_FALSE(reader.ReadLine(line));
        }
    }
}

// A line longer than 1 MiB stops reading where it stands, naming its line: the wrestlers before it are
// offered, and memory stays bounded. A line of exactly 1 MiB is read whole.
TEST(ReadListedNames, StopsAtALineTooLongAndNamesIt) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList names;
        int line;
    };
    const QByteArray longest(LongestLine, 'n');
    const Case cases[] = {
        {"a name of the longest length",
         RecordNamed("Rex") + Lines({longest.constData()}) +
             Lines({"a", "3", "4", "1", "1", "F", "1", "0", ""}),
         {"Rex", QString::fromLatin1(longest.first(ListedNameHead))},
         0},
        {"a name one byte longer",
         RecordNamed("Rex") + longest + "n\r\n" + RecordNamed("Vance"),
         {"Rex"},
         11},
        {"a last line too long without a line end",
         RecordNamed("Rex") + RecordNamed("Vance") + longest + "n",
         {"Rex", "Vance"},
         21},
        {"an abbreviation too long", RecordNamed("Rex") + "Vance\r\n" + longest + "nn\r\n", {"Rex"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterFolder roster;
        roster.write(c.bytes);
        const ListedRoster read = ReadListedNames();
        EXPECT_EQ(Heads(read.names), c.names);
        if (c.line == 0) {
            EXPECT_FALSE(read.problem);
            continue;
        }
        ASSERT_TRUE(read.problem);
        EXPECT_EQ(read.problem->kind, Kind::LongLine);
        EXPECT_EQ(read.problem->line, c.line);
        EXPECT_TRUE(read.problem->message.contains(
            QStringLiteral("a line longer than 1,048,576 bytes at line %1").arg(c.line)))
            << read.problem->message.toStdString();
    }
}

// A stray empty line after the last whole wrestler is named as such, not as an incomplete wrestler.
TEST(ReadListedNames, NamesAnEmptyLineAfterTheLastWrestler) {
    RosterFolder roster;
    roster.write(Fixture("ten-lines-and-an-empty-line.dat"));
    const ListedRoster read = ReadListedNames();
    ASSERT_TRUE(read.problem);
    EXPECT_TRUE(
        read.problem->message.contains(QStringLiteral("an empty line after the last wrestler, at line 11")))
        << read.problem->message.toStdString();
    EXPECT_FALSE(read.problem->message.contains(QStringLiteral("incomplete")));
}

// The line reader stops at the first line longer than its limit, whatever ends it, and says which;
// a line of exactly the limit is a line. Served one byte at a time and all at once alike.
TEST(LineReader, StopsAtTheFirstLineLongerThanItsLimit) {
    struct Case {
        QByteArray bytes;
        QList<QByteArray> lines;
        std::int64_t overlong;
    };
    const Case cases[] = {
        {"abcd\r\nabcd", {"abcd", "abcd"}, 0}, {"abcd\r", {"abcd"}, 0},
        {"ab\r\nabcde\r\nab\r\n", {"ab"}, 2},  {"abcde", {}, 1},
        {"a\nb\rabcdefghij", {"a", "b"}, 3},   {"abcd\n\nabcde\r", {"abcd", ""}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        for (const std::int64_t chunk : {std::int64_t(1), std::int64_t(1) << 30}) {
            qsizetype offset = 0;
            LineReader reader(
                [&](char* to, std::int64_t max) -> std::int64_t {
                    const auto count = std::min<std::int64_t>({max, chunk, c.bytes.size() - offset});
                    std::copy_n(c.bytes.constData() + offset, count, to);
                    offset += count;
                    return count;
                },
                64, 4);
            QList<QByteArray> lines;
            QByteArrayView line;
            while (reader.ReadLine(line))
                lines.append(line.toByteArray());
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(reader.overlongLine(), c.overlong);
            EXPECT_EQ(reader.error(), 0);
            EXPECT_TRUE(reader.AtEndOfFile());
        }
    }
}
