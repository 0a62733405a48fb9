// The setup lists read in blocks and sorted by folded keys, against the line-by-line reader and the
// sort the lists had before (ReadNames and SortedIgnoringCase): the same records, places, problems and
// order, over the roster fixtures, the fuzzer's corpus (its build folder's, and any folders in
// SKARNOX_FUZZ_CORPUS, separated by ':') and random rosters.
#include "oldlisting.h"

#include "roster/listednames.h"

#include "roster/record.h"
#include "roster/showntext.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace {

// Serves bytes in pieces of 1 to maxPiece bytes (chosen by the dice), failing at byte failAt (-1: never).
LineReader::Source Pieces(QByteArrayView bytes, int maxPiece, std::uint32_t seed, qsizetype failAt = -1) {
    return [bytes, maxPiece, failAt, dice = std::mt19937(seed),
            offset = qsizetype(0)](char* to, std::int64_t max) mutable -> std::int64_t {
        if (failAt >= 0 && offset >= failAt) {
            errno = EIO;
            return -1;
        }
        qsizetype count = std::min<qsizetype>(max, bytes.size() - offset);
        if (maxPiece > 0)
            count = std::min<qsizetype>(count, 1 + static_cast<qsizetype>(dice() % maxPiece));
        if (failAt >= 0)
            count = std::min<qsizetype>(count, failAt - offset);
        std::copy_n(bytes.data() + offset, count, to);
        offset += count;
        return count;
    };
}

void ExpectSame(QByteArrayView bytes, std::int64_t longest, int maxPiece, std::uint32_t seed,
                qsizetype failAt, const std::string& what) {
    SCOPED_TRACE(what + " longest=" + std::to_string(longest) + " piece=" + std::to_string(maxPiece) +
                 " fail=" + std::to_string(failAt));
    LineReader reader(Pieces(bytes, maxPiece, seed, failAt), bytes.size(), longest);
    const RosterNames today = ReadNames(reader, QStringLiteral("wrs.dat"));
    const ListedRoster compact = ListNames(Pieces(bytes, maxPiece, seed + 1, failAt),
                                           QStringLiteral("wrs.dat"), bytes.size(), longest);
    ASSERT_EQ(compact.names.size(), today.names.size());
    for (qsizetype i = 0; i < today.names.size(); ++i) {
        const ListedName listed = compact.names.at(i);
        ASSERT_EQ(listed.head, today.names[i].head) << i;
        ASSERT_EQ(listed.cut, today.names[i].cut) << i;
        ASSERT_EQ(listed.line, today.names[i].line) << i;
        ASSERT_EQ(listed.offset, today.names[i].offset) << i;
        ASSERT_EQ(ShownHead(compact.names, i), ShownText(today.names[i].head)) << i;
    }
    ASSERT_EQ(compact.problem.has_value(), today.problem.has_value());
    if (today.problem) {
        EXPECT_EQ(compact.problem->kind, today.problem->kind);
        EXPECT_EQ(compact.problem->line, today.problem->line);
        EXPECT_EQ(compact.problem->message, today.problem->message);
    }
    const QList<ListedName> sorted = SortedIgnoringCase(today.names);
    const BigArray<std::uint32_t> order = SortedOrder(compact.names);
    ASSERT_EQ(static_cast<qsizetype>(order.size()), sorted.size());
    qsizetype differing = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i)
        differing += compact.names.line(order[static_cast<std::size_t>(i)]) != sorted[i].line;
    EXPECT_EQ(differing, 0) << "rows in another order";
}

void ExpectSameEveryWay(const QByteArray& bytes, const std::string& what, std::uint32_t seed) {
    ExpectSame(bytes, LongestLine, 0, seed, -1, what);
    ExpectSame(bytes, LongestLine, 7, seed, -1, what);
    std::mt19937 dice(seed);
    ExpectSame(bytes, static_cast<std::int64_t>(dice() % 64), 1 + static_cast<int>(dice() % 9), seed, -1,
               what);
    if (!bytes.isEmpty())
        ExpectSame(bytes, LongestLine, 1 + static_cast<int>(dice() % 9), seed,
                   static_cast<qsizetype>(dice() % bytes.size()), what);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A name from bytes that sort in telling ways: letters of both cases (ASCII, Latin-1 and the code
// page's own pairs such as Š š, Ÿ ÿ), digits, punctuation, control bytes and the bytes around them.
QByteArray RandomName(std::mt19937& dice, const QList<QByteArray>& earlier) {
    static const QByteArray alphabet = [] {
        QByteArray bytes(
            "aAbBzZ09 _-.~\x01\x7f\x80\x8a\x9a\x8c\x9c\x8e\x9e\x9f\xff\xc0\xe0\xc9\xe9\xd7\xf7\xdf\xb5"
            "\xaa\xba\x81\x8d\x8f\x90\x9d");
        bytes.append('\0');
        return bytes;
    }();
    const std::uint32_t shape = dice() % 20;
    if (shape == 0)
        return {};
    if (shape <= 3 && !earlier.isEmpty()) {
        // An earlier name, the same, in other cases, or longer.
        QByteArray name = earlier[static_cast<qsizetype>(dice() % earlier.size())];
        for (char& c : name)
            if (dice() % 2 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (shape == 3)
            name += alphabet[static_cast<qsizetype>(dice() % alphabet.size())];
        return name;
    }
    if (shape == 4) {
        // Long: around the head's length, some cut, heads often equal.
        QByteArray name(ListedNameHead - 2 + static_cast<qsizetype>(dice() % 5), 'k');
        name[static_cast<qsizetype>(dice() % 3)] = dice() % 2 ? 'K' : 'x';
        return name;
    }
    const qsizetype length = 1 + static_cast<qsizetype>(dice() % (shape < 10 ? 24 : 6));
    QByteArray name;
    for (qsizetype i = 0; i < length; ++i)
        name += alphabet[static_cast<qsizetype>(dice() % alphabet.size())];
    return name;
}

QByteArray RandomRoster(std::uint32_t seed) {
    std::mt19937 dice(seed);
    const char* const ends[] = {"\r\n", "\r", "\n"};
    const int records = static_cast<int>(dice() % 300);
    QList<QByteArray> names;
    QByteArray bytes;
    for (int r = 0; r < records; ++r) {
        names.append(RandomName(dice, names));
        for (int line = 0; line < RecordLines; ++line) {
            bytes += line == 0 ? names.last() : QByteArray::number(dice() % 10);
            bytes += ends[dice() % 8 == 0 ? 1 + dice() % 2 : 0];
        }
    }
    switch (dice() % 6) {
    case 0: // a broken tail: empty lines and others, in any order
        for (std::uint32_t line = dice() % 9 + 1; line > 0; --line) {
            bytes += dice() % 2 ? "" : "tail";
            bytes += ends[dice() % 3];
        }
        break;
    case 1: // empty lines after the last record
        bytes += QByteArray("\r\n\r\n").left(2 * (1 + dice() % 2));
        break;
    case 2: // no line end after the last line
        if (bytes.endsWith("\r\n"))
            bytes.chop(2);
        break;
    default:
        break;
    }
    return bytes;
}

} // namespace

TEST(ListedNames, TheFixturesListAndSortAsToday) {
    const QDir fixtures(QStringLiteral(ROSTER_FIXTURES));
    const QStringList files = fixtures.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    std::uint32_t seed = 1;
    for (const QString& file : files)
        ExpectSameEveryWay(ReadAll(fixtures.filePath(file)), file.toStdString(), seed++);
}

TEST(ListedNames, TheFuzzCorporaListAndSortAsToday) {
    QStringList folders = qEnvironmentVariable("SKARNOX_FUZZ_CORPUS").split(u':', Qt::SkipEmptyParts);
    folders.append(QStringLiteral(FUZZ_CORPUS)); // where a fuzzing build beside this one keeps it
    folders.removeIf([](const QString& folder) { return !QDir(folder).exists(); });
    if (folders.isEmpty())
        GTEST_SKIP() << "no corpus: run the fuzzer (scripts/test.sh) or set SKARNOX_FUZZ_CORPUS";
    int inputs = 0;
    for (const QString& folder : std::as_const(folders)) {
        const QDir corpus(folder);
        for (const QString& file : corpus.entryList(QDir::Files)) {
            ExpectSameEveryWay(ReadAll(corpus.filePath(file)), file.toStdString(),
                               static_cast<std::uint32_t>(inputs));
            if (HasFatalFailure())
                return;
            ++inputs;
        }
    }
    std::printf("%d corpus inputs\n", inputs);
}

TEST(ListedNames, RandomRostersListAndSortAsToday) {
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        ExpectSameEveryWay(RandomRoster(seed), "random roster " + std::to_string(seed), seed);
        if (HasFatalFailure())
            return;
    }
}

// Lines longer than the longest a roster holds, at the real limit.
TEST(ListedNames, AnOverlongLineStopsTheListsAsToday) {
    QByteArray bytes;
    for (int line = 0; line < RecordLines; ++line)
        bytes += "Rex\r\n";
    bytes += QByteArray(LongestLine, 'n') + "\r\n";
    ExpectSame(bytes, LongestLine, 0, 1, -1, "a line of exactly the longest");
    bytes += QByteArray(LongestLine + 1, 'n') + "\r";
    ExpectSame(bytes, LongestLine, 0, 1, -1, "then one byte longer");
}
