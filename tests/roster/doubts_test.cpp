#include "rostertesting.h"

#include "roster/listednames.h"
#include "roster/rosterdoubts.h"

#include <QDir>

#include <algorithm>

namespace {

// The bytes served in pieces of at most `most` bytes, so that line ends fall between reads.
LineReader::Source Served(const QByteArray& bytes, std::int64_t most) {
    return [bytes, most, at = qsizetype(0)](char* to, std::int64_t max) mutable -> std::int64_t {
        const auto count = std::min<std::int64_t>({max, most, bytes.size() - at});
        std::copy_n(bytes.constData() + at, count, to);
        at += count;
        return count;
    };
}

} // namespace

// A hand-edited roster that reads, but not as meant: the setup screen's listing says where the records
// first stop making sense, and what that line should hold, or that the file is in another encoding and
// how to save it; the roster's path is in every message. A file that makes sense, an empty name in an
// otherwise sound record and Windows-1252 letters beyond English get no word.
TEST(RosterDoubt, SaysWhereAHandEditedRosterFirstGoesWrong) {
    using Kind = RosterDoubt::Kind;
    struct Case {
        const char* fixture;
        std::optional<Kind> kind;
        std::int64_t line;
        const char* says;
    };
    const Case cases[] = {
        {"doubt-blank-line-after-first.dat", Kind::Misplaced, 11,
         "stops making sense at line 11: line 11 should hold a wrestler's name but is empty, and line 15 "
         "should "
         "hold that wrestler's Category number but holds \"6'0\": a line is missing or extra above it."},
        {"doubt-nine-line-record.dat", Kind::Misplaced, 6,
         "line 6 should hold the Style number but holds \"The Tetanus Drop\": a line is missing or extra "
         "above"},
        {"doubt-code-typed-as-text.dat", Kind::Misplaced, 15,
         "line 15 should hold the Category number but holds \"Top guy\""},
        {"doubt-utf8.dat", Kind::Utf8, 0, "is saved as UTF-8, but the game reads Windows-1252"},
        {"doubt-utf8-with-mark.dat", Kind::Utf8WithMark, 0, "is saved as UTF-8 with a byte-order mark"},
        {"doubt-utf16-with-mark.dat", Kind::Utf16, 0, "is saved as UTF-16 (Unicode)"},
        {"doubt-utf16-without-mark.dat", Kind::Utf16, 0, "looks saved as UTF-16 (Unicode)"},
        {"doubt-none-empty-name.dat", std::nullopt, 0, nullptr},
        {"whole.dat", std::nullopt, 0, nullptr},
        {"windows-1252.dat", std::nullopt, 0, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.fixture);
        const RosterFolder roster;
        const QByteArray bytes = Fixture(QString::fromLatin1(row.fixture));
        roster.write(bytes);
        const ListedRoster listed = ReadListedNames();
        ASSERT_EQ(listed.doubt.has_value(), row.kind.has_value());
        if (!row.kind)
            continue;
        EXPECT_EQ(listed.doubt->kind, *row.kind);
        EXPECT_EQ(listed.doubt->line, row.line);
        const QString& message = listed.doubt->message;
        EXPECT_TRUE(message.contains(QString::fromUtf8(row.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(roster.file()))) << message.toStdString();
        if (*row.kind != Kind::Misplaced) {
            EXPECT_TRUE(message.contains(QStringLiteral("Save it as Windows-1252"))) << message.toStdString();
        }
        // The same, one byte at a time: CR LF split between two reads is one line end.
        const auto pieced = ListNames(Served(bytes, 1), roster.file(), bytes.size()).doubt;
        ASSERT_TRUE(pieced.has_value());
        EXPECT_EQ(pieced->line, row.line);
        EXPECT_EQ(pieced->message, message);
        // Messages only: the listed records are those the listing finds without the doubt.
        EXPECT_EQ(listed.names.size(),
                  ListNames(Served(bytes, 1 << 20), roster.file(), bytes.size()).names.size());
        EXPECT_EQ(roster.bytes(), bytes) << "the file was changed";
    }
}

// A line ended by a lone CR or LF counts as a line, as the listing counts it: the line named is the one
// a text editor shows.
TEST(RosterDoubt, CountsLinesAsTheListingDoes) {
    QByteArray bytes = RecordNamed("Ace");
    bytes.replace("\r\nABBR\r\n", "\nABBR\r");
    bytes += Lines({"Bull", "B", "300", "6'0", "Top guy"});
    const auto doubt = ListNames(Served(bytes, 3), QStringLiteral("wrs.dat"), bytes.size()).doubt;
    ASSERT_TRUE(doubt.has_value());
    EXPECT_EQ(doubt->line, 15);
}
