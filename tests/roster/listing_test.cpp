#include "rostertesting.h"

#include "files/windows1252.h"
#include "roster/listednames.h"
#include "roster/showntext.h"

#include <algorithm>
#include <optional>

namespace {

// The names as the game's lists hold them, in this order: the first ListedNameHead characters of each.
ListedNames Listing(const QStringList& names) {
    ListedNames listed;
    std::int64_t offset = 0;
    for (const QString& name : names) {
        const auto bytes = EncodeWindows1252(name.left(ListedNameHead));
        EXPECT_TRUE(bytes) << name.toStdString();
        listed.Start(offset++);
        listed.Add(bytes->constData(), static_cast<std::size_t>(bytes->size()));
        listed.Commit(name.size() > ListedNameHead);
    }
    return listed;
}

// The file positions of the names in SortedOrder's order.
QList<int> Order(const QStringList& names) {
    const BigArray<std::uint32_t> order = SortedOrder(Listing(names));
    QList<int> positions;
    for (std::size_t i = 0; i < order.size(); ++i)
        positions.append(static_cast<int>(order[i]));
    return positions;
}

QStringList Sorted(const QStringList& names) {
    QStringList sorted;
    for (int position : Order(names))
        sorted.append(names.at(position).left(ListedNameHead));
    return sorted;
}

// A record of ten lines with the name given and the finisher telling which record it is.
QByteArray RecordOf(const QByteArray& name, const char* finisher) {
    return name + "\r\n" + Lines({"ABBR", "320", "6'1", "4", "1", finisher, "2", "0", ""});
}

} // namespace

// Equal names ignoring case keep their file order: in a short list, and in one long enough to be sorted
// by buckets, where equal names meet in one bucket at each depth, some of them past the sixteen places
// the keys hold.
TEST(SortedOrder, NamesEqualIgnoringCaseKeepTheirOrder) {
    EXPECT_EQ(Sorted({"rex", "Bob", "Rex", "alf", "REX", "bob", "", "Zed", "rexa"}),
              (QStringList{"", "alf", "Bob", "bob", "rex", "Rex", "REX", "rexa", "Zed"}));
    const QStringList spellings[] = {{"rex", "Rex", "REX", "rEx"},
                                     {"bob", "BOB"},
                                     {"the undertaker of mayhem", "The Undertaker of Mayhem"}};
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << spellings[i % 3].at((i / 3) % spellings[i % 3].size());
    QList<int> expected;
    for (int group : {1, 0, 2})
        for (int i = group; i < 3000; i += 3)
            expected << i;
    EXPECT_EQ(Order(names), expected);
}

// The order is that of the case-insensitive comparison for every character the roster file can hold,
// accented and other non-ASCII letters included (Ÿ and ÿ, Š and š, µ, ß), in short names and in names
// that share their first characters, a character 0 among them; ties in file order.
TEST(SortedOrder, AgreesWithTheCaseInsensitiveComparison) {
    QStringList names;
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        const QString letter = DecodeWindows1252(QByteArray(1, static_cast<char>(byte)));
        names << letter << letter + QStringLiteral("b") << QStringLiteral("a") + letter
              << QStringLiteral("AbCd") + letter << QStringLiteral("abcd") + letter + QStringLiteral("x")
              << QStringLiteral("ab") + letter << QStringLiteral("abcdefghijklmnopq") + letter;
    }
    names << QStringLiteral("abcd") << QStringLiteral("ABC") << QString();
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(Sorted(names), expected);
}

// Names longer than the kept head sort by the head: as the whole names do when they differ in it (ignoring
// case), a name that is the whole head before the longer ones it begins, and in file order when two long
// names differ only after it.
TEST(SortedOrder, LongNamesSortByTheirHeads) {
    const QString head(ListedNameHead - 1, u'm');
    struct Case {
        const char* what;
        QStringList names;   // in file order
        QList<int> expected; // the file positions in sorted order
    };
    const Case cases[] = {
        {"differing in the last kept character", {head + "zz", head + "Az", head + "b"}, {1, 2, 0}},
        {"a whole head before a longer name", {head + "ab", head + "A", head + "a"}, {1, 2, 0}},
        {"differing only after the head: file order", {head + "az", head + "Ab", head + "ay"}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c.names), c.expected);
    }
}

// Each listed record knows its first line and where that line starts, whatever the line ends, and loads
// from there.
TEST(ReadListedNames, ListsWhereEachRecordStarts) {
    for (const char* fixture : {"whole.dat", "lf-only.dat", "lone-cr.dat"}) {
        SCOPED_TRACE(fixture);
        RosterFolder roster;
        const QByteArray bytes = Fixture(fixture);
        roster.write(bytes);
        const ListedRoster read = ReadListedNames();
        ASSERT_FALSE(read.names.isEmpty());
        std::int64_t previous = -1;
        for (qsizetype i = 0; i < read.names.size(); ++i) {
            const ListedName& name = read.names.at(i);
            EXPECT_EQ(name.line, 10 * i + 1);
            EXPECT_GT(name.offset, previous);
            const char before = name.offset > 0 ? bytes.at(static_cast<qsizetype>(name.offset) - 1) : '\n';
            EXPECT_TRUE(before == '\n' || before == '\r');
            EXPECT_TRUE(bytes.sliced(name.offset).startsWith(EncodeWindows1252(name.head).value()));
            previous = name.offset;
            Participant loaded;
            EXPECT_EQ(LoadListed(name, loaded), std::nullopt);
            EXPECT_EQ(loaded.Name, name.head);
        }
    }
}

// The chosen record's whole name is read back from where it was listed and loaded by that name: the
// first record of that name, however long, and two long names that share their head each load their own.
TEST(LoadListed, LoadsTheWholeNameListedThere) {
    const QByteArray head(ListedNameHead, 'h');
    RosterFolder roster;
    roster.write(RecordOf("Ace", "First Ace") + RecordOf(head + "one", "Long One") +
                 RecordOf("Ace", "Second Ace") + RecordOf(head + "two", "Long Two") +
                 RecordOf(head, "Just The Head"));
    const ListedRoster read = ReadListedNames();
    ASSERT_EQ(read.names.size(), 5);
    const char* finishers[] = {"First Ace", "Long One", "First Ace", "Long Two", "Just The Head"};
    for (qsizetype i = 0; i < read.names.size(); ++i) {
        SCOPED_TRACE(i);
        Participant loaded;
        ASSERT_EQ(LoadListed(read.names.at(i), loaded), std::nullopt);
        EXPECT_EQ(loaded.FinisherName, QLatin1String(finishers[i]));
        EXPECT_EQ(loaded.Name.size(), read.names.at(i).head.size() + (read.names.at(i).cut ? 3 : 0));
    }
}

// A roster changed since it was listed: the name is no longer whole where it was, so nothing is loaded
// and the reason says so; another wrestler is never loaded in its place.
TEST(LoadListed, RefusesANameNoLongerWhereItWasListed) {
    const QByteArray head(ListedNameHead, 'h');
    struct Case {
        const char* what;
        QByteArray listed; // the roster when it was listed
        qsizetype chosen;  // the listed record chosen
        std::optional<QByteArray> now;
        const char* reason;
    };
    const QByteArray aceBull = RecordOf("Ace", "A") + RecordOf("Bull", "B");
    const Case cases[] = {
        {"another name there", aceBull, 1, RecordOf("Ace", "A") + RecordOf("Bill", "B"), "has changed"},
        {"the name longer now", aceBull, 0, RecordOf("Aces", "A") + RecordOf("Bull", "B"), "has changed"},
        {"the name shorter now", aceBull, 1, RecordOf("Ace", "A") + RecordOf("Bul", "B"), "has changed"},
        {"the file shorter", aceBull, 1, RecordOf("Ace", "A"), "has changed"},
        {"a byte put before", aceBull, 1, "x" + aceBull, "has changed"},
        {"a cut name now just its head", RecordOf(head + "x", "L"), 0, RecordOf(head, "L"), "has changed"},
        {"a whole head now longer", RecordOf(head, "L"), 0, RecordOf(head + "x", "L"), "has changed"},
        {"the file gone", aceBull, 0, std::nullopt, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterFolder roster;
        roster.write(c.listed);
        const ListedRoster read = ReadListedNames();
        ASSERT_GT(read.names.size(), c.chosen);
        if (c.now)
            roster.write(*c.now);
        else
            ASSERT_TRUE(QFile::remove(roster.file()));
        Participant target;
        target.Name = QStringLiteral("earlier");
        const Participant before = target;
        const auto failure = LoadListed(read.names.at(c.chosen), target);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QLatin1String(c.reason))) << failure->toStdString();
        EXPECT_TRUE(target == before);
    }
}

// A message quotes a long name shortened, and keeps its reason whole.
TEST(LoadListed, AMessageShortensTheQuotedNameAndKeepsTheReason) {
    const QByteArray longName(100'000, 'n');
    RosterFolder roster;
    roster.write(RecordOf(longName, "L"));
    const ListedRoster read = ReadListedNames();
    ASSERT_EQ(read.names.size(), 1);
    roster.write(RecordOf("Ace", "A"));
    const QString shown = ShownText(QString::fromLatin1(longName));
    Participant target;
    const struct {
        const char* what;
        std::optional<QString> failure;
        const char* reason;
    } cases[] = {
        {"listed, then changed", LoadListed(read.names.at(0), target), "no longer holds that name."},
        {"not in the roster", LoadParticipant(QString::fromLatin1(longName), target),
         "is in the roster file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.failure.has_value());
        EXPECT_TRUE(c.failure->contains(QLatin1Char('"') + shown + QLatin1Char('"')))
            << c.failure->left(80).toStdString();
        EXPECT_LT(c.failure->size(), shown.size() + 1'000);
        EXPECT_TRUE(c.failure->contains(QLatin1String(c.reason))) << c.failure->right(200).toStdString();
    }
}
