#include "rostertesting.h"

#include "files/platformfile.h"

#include <QDir>

#include <cerrno>

namespace {

struct Codes {
    std::int16_t Category, Style, FinisherType, ManagerStyle;
};

Codes CodesOf(const Participant& p) {
    return {p.Category, p.Style, p.FinisherType, p.ManagerStyle};
}

bool operator==(const Codes& a, const Codes& b) {
    return a.Category == b.Category && a.Style == b.Style && a.FinisherType == b.FinisherType &&
           a.ManagerStyle == b.ManagerStyle;
}

void PrintTo(const Codes& c, std::ostream* out) {
    *out << c.Category << "," << c.Style << "," << c.FinisherType << "," << c.ManagerStyle;
}

Participant WithCodes(Codes codes) {
    Participant p;
    p.Name = QStringLiteral("earlier");
    p.Abbreviation = QStringLiteral("earlier abbr");
    p.FinisherName = QStringLiteral("earlier finisher");
    p.ManagerName = QStringLiteral("earlier manager");
    p.Category = codes.Category;
    p.Style = codes.Style;
    p.FinisherType = codes.FinisherType;
    p.ManagerStyle = codes.ManagerStyle;
    return p;
}

} // namespace

// A code line decodes only when it equals one of the digit texts "0" to the field's last accepted
// digit (8 for Category and Style, 6 for FinisherType and ManagerStyle); any other line keeps the
// target's earlier value. The four texts always come from the record.
TEST(LoadParticipant, DecodesExactDigitTextsAndKeepsTheEarlierValueOtherwise) {
    struct Case {
        const char* name;
        Codes before;
        Codes after;
    };
    const Codes earlier{1, 2, 3, 3};
    const Case cases[] = {
        {"space before", earlier, earlier}, // " 4"
        {"space after", earlier, earlier},  // "4 "
        {"leading zero", earlier, earlier}, // "04"
        {"nine", earlier, earlier},         // "9": past every field's digits
        {"seven", earlier, {7, 7, 3, 3}},   // "7": a Category and Style digit only
        {"letter", earlier, earlier},       // "x"
        {"empty", earlier, earlier},        // ""
        {"zero", earlier, {0, 0, 0, 0}},
        {"highest", earlier, {8, 8, 6, 6}},           // wider than the editor's tables, stored all the same
        {"past highest", {0, 0, 0, 0}, {0, 0, 0, 0}}, // "9", "9", "7", "7" on a first load: all 0
    };
    RosterFolder roster;
    roster.write(Fixture("code-lines.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Participant target = WithCodes(c.before);
        ASSERT_EQ(LoadParticipant(QString::fromLatin1(c.name), target), std::nullopt);
        EXPECT_EQ(CodesOf(target), c.after);
        EXPECT_EQ(target.Name, QString::fromLatin1(c.name));
        EXPECT_TRUE(target.Abbreviation.endsWith(" abbr"));
        EXPECT_TRUE(target.FinisherName.endsWith(" finisher"));
        EXPECT_TRUE(target.ManagerName.endsWith(" manager"));
    }
}

// The lookup compares whole Name lines, case-sensitive, and takes the first match in file order; it
// never looks at other lines of a record.
TEST(LoadParticipant, FindsTheFirstRecordWhoseNameLineEqualsTheName) {
    struct Case {
        const char* name;
        const char* abbreviation;
    };
    const Case cases[] = {
        {"Rex", "First Rex"}, // the first of two records named Rex
        {"rex", "small rex"}, // letter case matters
        {"Tiger", "TG"},      // "Tiger" also stands as an earlier record's abbreviation, finisher, manager
    };
    RosterFolder roster;
    roster.write(Fixture("lookup.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Participant target;
        ASSERT_EQ(LoadParticipant(QString::fromLatin1(c.name), target), std::nullopt);
        EXPECT_EQ(target.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(target.Abbreviation, QString::fromLatin1(c.abbreviation));
    }
}

// The same name for both sides loads both from the same (first) record.
TEST(LoadParticipant, LoadsTheSameRecordForBothSides) {
    RosterFolder roster;
    roster.write(Fixture("lookup.dat"));
    Participant player, cpu;
    ASSERT_EQ(LoadParticipant(QStringLiteral("Rex"), player), std::nullopt);
    ASSERT_EQ(LoadParticipant(QStringLiteral("Rex"), cpu), std::nullopt);
    EXPECT_EQ(player, cpu);
    EXPECT_EQ(cpu.Abbreviation, QStringLiteral("First Rex"));
    EXPECT_EQ(CodesOf(cpu), (Codes{4, 4, 4, 0}));
}

// A second load into the same participant overwrites every text but keeps a code whose line does not
// decode: wrestler A's Style 4 survives B's style line "x".
TEST(LoadParticipant, KeepsAnUndecodableCodeFromTheEarlierLoad) {
    RosterFolder roster;
    roster.write(Lines({"A", "AA", "", "", "1", "4", "A Bomb", "1", "1", "A Manager"}) +
                 Lines({"B", "BB", "", "", "2", "x", "", "6", "0", ""}));
    Participant player;
    ASSERT_EQ(LoadParticipant(QStringLiteral("A"), player), std::nullopt);
    ASSERT_EQ(LoadParticipant(QStringLiteral("B"), player), std::nullopt);
    EXPECT_EQ(player.Name, QStringLiteral("B"));
    EXPECT_EQ(player.Abbreviation, QStringLiteral("BB"));
    EXPECT_EQ(player.FinisherName, QString());
    EXPECT_EQ(player.ManagerName, QString());
    EXPECT_EQ(CodesOf(player), (Codes{2, 4, 6, 0}));
}

// Loading never ends the program: a name that no whole record holds, or a roster that is gone,
// returns a reason and leaves the target as it was.
TEST(LoadParticipant, FailsCleanlyAndLeavesTheTargetUnchanged) {
    struct Case {
        const char* fixture; // nullptr: no file
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"lookup.dat", "Phantom", "no wrestler of that name"}, // only ever a manager name
        {"lookup.dat", "REX", "no wrestler of that name"},
        {"fifteen-lines.dat", "Ghost", "incomplete"}, // a name only in the broken tail
        {"empty.dat", "Rex", "no wrestler of that name"},
        {nullptr, "Rex", nullptr}, // the system's words for a missing file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RosterFolder roster;
        if (c.fixture)
            roster.write(Fixture(c.fixture));
        const Participant before = WithCodes({1, 2, 3, 3});
        Participant target = before;
        const auto error = LoadParticipant(QString::fromLatin1(c.name), target);
        ASSERT_TRUE(error);
        const QString reason = c.reason ? QString::fromLatin1(c.reason) : platform::SystemReason(ENOENT);
        EXPECT_TRUE(error->contains(reason)) << error->toStdString();
        EXPECT_EQ(target, before);
    }
}

// The text fields come back through Windows-1252 exactly, the five bytes without a letter included.
TEST(LoadParticipant, DecodesWindows1252Text) {
    RosterFolder roster;
    roster.write(Fixture("windows-1252.dat"));
    const QString name = QString::fromUtf8("Ren\u00e9e \u20ac \u0081\u008d\u008f\u0090\u009d \u0178\u00ff");
    Participant target;
    ASSERT_EQ(LoadParticipant(name, target), std::nullopt);
    EXPECT_EQ(target.Abbreviation, QString::fromUtf8("R\u00c9"));
    EXPECT_EQ(target.FinisherName, QString::fromUtf8("Fin\u00e9"));
    EXPECT_EQ(target.ManagerName, QString::fromUtf8("M\u00e4x"));
}
