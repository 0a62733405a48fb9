#include "rostertesting.h"

#include "files/windows1252.h"
#include "roster/showntext.h"

#include <algorithm>
#include <optional>

namespace {

// The names as a roster lists them, in this order.
QList<ListedName> Listing(const QStringList& names) {
    QList<ListedName> listed;
    for (const QString& name : names)
        listed.append({name.left(ListedNameHead), name.size() > ListedNameHead, 10 * listed.size() + 1, 0});
    return listed;
}

QStringList Sorted(const QStringList& names) {
    return Heads(SortedIgnoringCase(Listing(names)));
}

// A record of ten lines with the name given and the finisher telling which record it is.
QByteArray RecordOf(const QByteArray& name, const char* finisher) {
    return name + "\r\n" + Lines({"ABBR", "320", "6'1", "4", "1", finisher, "2", "0", ""});
}

} // namespace

// Equal names ignoring case keep the order of adding.
TEST(SortedIgnoringCase, NamesEqualIgnoringCaseKeepTheirOrder) {
    EXPECT_EQ(Sorted({"rex", "Bob", "Rex", "alf", "REX", "bob", "", "Zed", "rexa"}),
              (QStringList{"", "alf", "Bob", "bob", "rex", "Rex", "REX", "rexa", "Zed"}));
}

// The order is that of the case-insensitive comparison for every character the roster file can hold,
// accented and other non-ASCII letters included (Ÿ and ÿ, Š and š, µ, ß), in short names and in names
// that share their first characters, a character 0 among them.
TEST(SortedIgnoringCase, AgreesWithTheCaseInsensitiveComparison) {
    QStringList names;
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        const QString letter = DecodeWindows1252(QByteArray(1, static_cast<char>(byte)));
        names << letter << letter + QStringLiteral("b") << QStringLiteral("a") + letter
              << QStringLiteral("AbCd") + letter << QStringLiteral("abcd") + letter + QStringLiteral("x")
              << QStringLiteral("ab") + letter;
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
TEST(SortedIgnoringCase, LongNamesSortByTheirHeads) {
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
        const QList<ListedName> sorted = SortedIgnoringCase(Listing(c.names));
        QList<int> order;
        for (const ListedName& name : sorted)
            order.append(static_cast<int>(name.line / 10));
        EXPECT_EQ(order, c.expected);
    }
}

// Each listed record knows its first line and where that line starts, whatever the line ends, and loads
// from there.
TEST(ReadRosterNames, ListsWhereEachRecordStarts) {
    for (const char* fixture : {"whole.dat", "lf-only.dat", "lone-cr.dat"}) {
        SCOPED_TRACE(fixture);
        RosterFolder roster;
        const QByteArray bytes = Fixture(fixture);
        roster.write(bytes);
        const RosterNames read = ReadRosterNames();
        ASSERT_FALSE(read.names.isEmpty());
        std::int64_t previous = -1;
        for (qsizetype i = 0; i < read.names.size(); ++i) {
            const ListedName& name = read.names[i];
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
    const RosterNames read = ReadRosterNames();
    ASSERT_EQ(read.names.size(), 5);
    const char* finishers[] = {"First Ace", "Long One", "First Ace", "Long Two", "Just The Head"};
    for (qsizetype i = 0; i < read.names.size(); ++i) {
        SCOPED_TRACE(i);
        Participant loaded;
        ASSERT_EQ(LoadListed(read.names[i], loaded), std::nullopt);
        EXPECT_EQ(loaded.FinisherName, QLatin1String(finishers[i]));
        EXPECT_EQ(loaded.Name.size(), read.names[i].head.size() + (read.names[i].cut ? 3 : 0));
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
        const RosterNames read = ReadRosterNames();
        ASSERT_GT(read.names.size(), c.chosen);
        if (c.now)
            roster.write(*c.now);
        else
            ASSERT_TRUE(QFile::remove(roster.file()));
        Participant target;
        target.Name = QStringLiteral("earlier");
        const Participant before = target;
        const auto failure = LoadListed(read.names[c.chosen], target);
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
    const RosterNames read = ReadRosterNames();
    ASSERT_EQ(read.names.size(), 1);
    roster.write(RecordOf("Ace", "A"));
    const QString shown = ShownText(QString::fromLatin1(longName));
    Participant target;
    const struct {
        const char* what;
        std::optional<QString> failure;
        const char* reason;
    } cases[] = {
        {"listed, then changed", LoadListed(read.names[0], target), "no longer holds that name."},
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
