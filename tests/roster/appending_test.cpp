#include "rostertesting.h"

#include "files/platformfile.h"
#include "files/windows1252.h"

#include <QDir>

#include <QFileInfo>
#include <cerrno>

#include <csignal>
#include <future>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

WrestlerRecord Sample(const QString& name = QStringLiteral("Rex")) {
    WrestlerRecord r;
    r.Name = name;
    r.Abbreviation = QStringLiteral("REX");
    r.Weight = QStringLiteral("320");
    r.Height = QStringLiteral("6'1");
    r.Category = 4;
    r.Style = 1;
    r.FinisherName = QStringLiteral("Rex \"Bomb\"");
    r.FinisherType = 2;
    r.ManagerStyle = 0;
    r.ManagerName = QString();
    return r;
}

const QByteArray SampleBytes = Lines({"Rex", "REX", "320", "6'1", "4", "1", "Rex \"Bomb\"", "2", "0", ""});

// Holds an exclusive advisory lock on a file, as another game saving at that moment would.
#ifdef _WIN32
// Windows has no lock of another kind that the game's would meet: it is the game's own.
class HeldLock {
public:
    explicit HeldLock(const QString& path) {
        EXPECT_EQ(file.Open(platform::EncodePath(path), platform::OpenMode::AppendThroughLink), 0);
        EXPECT_EQ(file.Lock(std::chrono::milliseconds(0)), 0);
    }
    void release() { file.Close(); }

private:
    platform::File file;
};
#else
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0666)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd != -1)
            ::close(fd);
        fd = -1;
    }

private:
    int fd;
};
#endif

} // namespace

// A missing roster is created holding exactly the ten lines, each ended by CR LF.
TEST(AppendWrestler, CreatesAMissingFileWithTenCrLfLines) {
    RosterFolder roster;
    ASSERT_EQ(AppendWrestler(Sample()), std::nullopt);
    EXPECT_EQ(roster.bytes(), SampleBytes);
}

// The record's lines follow the table: an untouched editor gives four empty lines, "0", "0", an empty
// line, "0", "0", an empty line; codes are bare digits.
TEST(AppendWrestler, WritesTheRecordLineByLine) {
    RosterFolder roster;
    ASSERT_EQ(AppendWrestler(WrestlerRecord{}), std::nullopt);
    EXPECT_EQ(roster.bytes(), Lines({"", "", "", "", "0", "0", "", "0", "0", ""}));

    WrestlerRecord harcore = Sample(QStringLiteral("H"));
    harcore.Style = 5;        // "Harcore"
    harcore.FinisherType = 4; // "Pinning"
    harcore.ManagerStyle = 2; // "Attack only outside"
    ASSERT_EQ(AppendWrestler(harcore), std::nullopt);
    const QList<QByteArray> lines = roster.bytes().split('\n');
    EXPECT_EQ(lines.at(10 + 5), "5\r");
    EXPECT_EQ(lines.at(10 + 7), "4\r");
    EXPECT_EQ(lines.at(10 + 8), "2\r");
}

// The file only grows: a name already present is appended again and both are listed.
TEST(AppendWrestler, AppendsADuplicateNameAfterTheEarlierRecords) {
    RosterFolder roster;
    roster.write(Fixture("whole.dat"));
    ASSERT_EQ(AppendWrestler(Sample()), std::nullopt);
    EXPECT_EQ(roster.bytes(), Fixture("whole.dat") + SampleBytes);
    EXPECT_EQ(Heads(ReadListedNames().names), QStringList({"Rex", "Vance Morrow", "", "Rex", "Rex"}));
}

// Every character Windows-1252 holds, in every text field, reads back equal: the names in the list,
// the fields when loaded, and the file holds one byte per character.
TEST(AppendWrestler, RoundTripsEveryWindows1252Character) {
    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            every.append(static_cast<char>(byte));
    const QString text = DecodeWindows1252(every);
    ASSERT_EQ(text.size(), every.size());
    ASSERT_EQ(text.at(0x80 - 2), QChar(0x20AC)); // the Euro sign, so it really is Windows-1252

    RosterFolder roster;
    WrestlerRecord record;
    record.Name = record.Abbreviation = record.Weight = record.Height = text;
    record.FinisherName = record.ManagerName = text;
    ASSERT_EQ(AppendWrestler(record), std::nullopt);

    const QByteArray line = every + "\r\n";
    EXPECT_EQ(roster.bytes(), line + line + line + line + "0\r\n0\r\n" + line + "0\r\n0\r\n" + line);
    EXPECT_EQ(Heads(ReadListedNames().names), QStringList{text});
    Participant loaded;
    ASSERT_EQ(LoadParticipant(text, loaded), std::nullopt);
    EXPECT_EQ(loaded.Abbreviation, text);
    EXPECT_EQ(loaded.FinisherName, text);
    EXPECT_EQ(loaded.ManagerName, text);
}

// Text that the file cannot hold is refused, naming the editor's box and the character, and nothing
// is written: no '?' stands in for a letter and no line break splits a record.
TEST(AppendWrestler, RefusesTextTheFileCannotHoldAndWritesNothing) {
    struct Case {
        MemberOf<WrestlerRecord, QString> field;
        const char* label;
        QString text;
        const char* reason;
    };
    const QString zhora = QString::fromUtf8("\u0416\u043e\u0440\u0430");
    const Case cases[] = {
        {&WrestlerRecord::Name, "Wrestler name", zhora, "\"\u0416\""},
        {&WrestlerRecord::Abbreviation, "Wrestler Abbreviation", QStringLiteral("ok ") + QChar(0x0080),
         "holds U+0080,"}, // a control: named, not echoed
        {&WrestlerRecord::Name, "Wrestler name",
         QStringLiteral("Rex") + QChar(0x202E) + QStringLiteral("xeR"),
         "holds U+202E,"}, // a bidi override would turn the message around
        {&WrestlerRecord::FinisherName, "Finisher name", QStringLiteral("e") + QChar(0x0301),
         "holds U+0301,"}, // a combining mark would sit on the quote
        {&WrestlerRecord::Weight, "Weight", QStringLiteral("320") + QChar(0x2028), "holds U+2028,"},
        {&WrestlerRecord::Weight, "Weight", QStringLiteral("1") + QChar(0xD800),
         "character"}, // a lone surrogate
        {&WrestlerRecord::Height, "Height", QString::fromUtf8("6\U0001F600"), "\"\U0001F600\""},
        {&WrestlerRecord::FinisherName, "Finisher name", QStringLiteral("a\r\nb"), "line break"},
        {&WrestlerRecord::ManagerName, "Mananger Name", QStringLiteral("a\nb"), "line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RosterFolder roster;
        roster.write(Fixture("whole.dat"));
        WrestlerRecord record = Sample();
        record.*c.field = c.text;
        const auto error = AppendWrestler(record);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.label))))
            << error->toStdString();
        EXPECT_TRUE(error->contains(QString::fromUtf8(c.reason))) << error->toStdString();
        EXPECT_EQ(roster.bytes(), Fixture("whole.dat"));
    }
}

// A code is stored as bare digits; a negative code has no such form and is refused.
TEST(AppendWrestler, RefusesANegativeCode) {
    RosterFolder roster;
    WrestlerRecord record = Sample();
    record.ManagerStyle = -1;
    const auto error = AppendWrestler(record);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("\"Mananger Style\""))) << error->toStdString();
    EXPECT_FALSE(QFileInfo::exists(roster.file()));
}

// A last line without its line end gets CR LF first, so the new record starts on a line of its own
// and neither record is damaged. A file that ends in a line end of any kind gets nothing extra.
TEST(AppendWrestler, EndsAnUnendedLastLineBeforeTheNewRecord) {
    struct Case {
        const char* fixture;
        QByteArray between;
    };
    const Case cases[] = {
        {"no-final-line-end.dat", "\r\n"},
        {"lf-only.dat", ""},
        {"lone-cr.dat", ""},
        {"whole.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        RosterFolder roster;
        roster.write(Fixture(c.fixture));
        const QStringList before = Heads(ReadListedNames().names);
        ASSERT_EQ(AppendWrestler(Sample()), std::nullopt);
        EXPECT_EQ(roster.bytes(), Fixture(c.fixture) + c.between + SampleBytes);
        const ListedRoster after = ReadListedNames();
        EXPECT_EQ(Heads(after.names), before + QStringList{"Rex"});
        EXPECT_FALSE(after.problem);
        Participant loaded;
        ASSERT_EQ(LoadParticipant(before.last(), loaded), std::nullopt);
    }
}

// A roster that does not hold whole records is refused, naming the first line of the broken tail: a
// record written after it would shift every later record.
TEST(AppendWrestler, RefusesAFileWithABrokenTail) {
    for (const char* fixture : {"fifteen-lines.dat", "ten-lines-and-an-empty-line.dat"}) {
        SCOPED_TRACE(fixture);
        RosterFolder roster;
        roster.write(Fixture(fixture));
        const auto error = AppendWrestler(Sample());
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QStringLiteral("line 11"))) << error->toStdString();
        EXPECT_EQ(roster.bytes(), Fixture(fixture));
    }
}

// When the file cannot be opened or written, the save returns the system's reason and the program goes on.
TEST(AppendWrestler, ReturnsTheSystemsReasonWhenTheFileCannotBeWritten) {
    struct Case {
        const char* what;
        std::function<void(RosterFolder&)> arrange;
        QString reason; // in the system's words: POSIX's, or Windows' own (FormatMessageW)
        QString advice; // what the message tells the player to do, when it fits the cause
    };
    const Case cases[] = {
        {"a folder at the file's path",
         [](RosterFolder& r) { ASSERT_TRUE(QDir(r.folder()).mkdir("wrs.dat")); },
         platform::SystemReason(EISDIR),
         {}},                               // "Is a directory"; Windows says "Access is denied"
        {"a folder that cannot hold files", // its path runs through a regular file
         [](RosterFolder& r) {
             r.write("x");
             SetRosterFolderForTesting(r.file());
         },
#ifdef _WIN32
         platform::SystemReason(ENOENT),
         {}}, // Windows finds no such folder
#else
         platform::SystemReason(ENOTDIR),
         {}},
        {"a folder whose name is longer than the system takes",
         [](RosterFolder& r) { SetRosterFolderForTesting(r.folder() + u'/' + QString(300, u'x')); },
         platform::SystemReason(ENAMETOOLONG), QStringLiteral("The path is too long for the system: move")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterFolder roster;
        c.arrange(roster);
        const QString path = RosterPath();
        const auto error = AppendWrestler(Sample());
        ASSERT_TRUE(error);
        EXPECT_FALSE(c.reason.isEmpty());
        EXPECT_TRUE(error->contains(c.reason)) << error->toStdString();
        EXPECT_TRUE(error->contains(path)) << error->toStdString();
        EXPECT_TRUE(error->contains(c.advice)) << error->toStdString();
    }
}

#ifndef _WIN32 // a file-size limit is POSIX's
// A write cut short by the file size limit is cut back: not a byte of the partial record stays. A
// first save that fails leaves no roster behind, not even an empty one, and says the file is as it was.
TEST(AppendWrestler, CutsAPartialWriteBack) {
    // Each row: the roster before (none when null), and the room the size limit leaves after it. With a
    // roster smaller than a save note, the note itself cannot be written either, and nothing is.
    struct Case {
        const char* what;
        QByteArray before;
        qsizetype room;
        const char* said;
    };
    const Case cases[] = {
        {"room for part of the record", Fixture("whole.dat"), 7, "File too large. The file is as it was."},
        {"room for part of the note", QByteArray(""), 7, "cannot be made beside the roster file"},
        {"no roster yet, room for part of the note", QByteArray(), 7,
         "cannot be made beside the roster file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterFolder roster;
        if (!c.before.isNull())
            roster.write(c.before);

        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t>(c.before.size() + c.room);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const auto error = AppendWrestler(Sample());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QString::fromLatin1(c.said))) << error->toStdString();
        EXPECT_TRUE(error->contains(QStringLiteral("The file is as it was."))) << error->toStdString();
        EXPECT_EQ(roster.bytes(), c.before);
        EXPECT_EQ(QFileInfo::exists(roster.file()), !c.before.isNull());
        // A failed save leaves nothing beside the roster.
        EXPECT_EQ(QDir(roster.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.before.isNull() ? QStringList{} : QStringList{"wrs.dat"});
        ASSERT_EQ(AppendWrestler(Sample()), std::nullopt); // and the next save works
        EXPECT_EQ(roster.bytes(), c.before + SampleBytes);
    }
}

#endif

// A save waits while another game holds the roster's lock, and writes only once it is released.
TEST(AppendWrestler, WaitsForALockHeldBySomeoneElse) {
    RosterFolder roster;
    roster.write(Fixture("whole.dat"));
    HeldLock other(roster.file());
    auto save = std::async(std::launch::async, [] { return AppendWrestler(Sample()); });
    EXPECT_EQ(save.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(roster.bytes(), Fixture("whole.dat"));
    other.release();
    EXPECT_EQ(save.get(), std::nullopt);
    EXPECT_EQ(roster.bytes(), Fixture("whole.dat") + SampleBytes);
}

// A lock that is never released makes the save give up with a clear reason, writing nothing.
TEST(AppendWrestler, GivesUpOnALockThatStaysHeld) {
    RosterFolder roster;
    roster.write(Fixture("whole.dat"));
    HeldLock other(roster.file());
    const auto error = AppendWrestler(Sample());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("locked"))) << error->toStdString();
    EXPECT_EQ(roster.bytes(), Fixture("whole.dat"));
}

#ifndef _WIN32
// Only a regular file is a roster: a save into a device or a pipe at the path (or a link to one) is
// refused with a message, writes nothing into it and leaves nothing beside it.
TEST(AppendWrestler, RefusesATargetThatIsNotARegularFile) {
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/full", "fifo"}) {
        SCOPED_TRACE(device);
        RosterFolder roster;
        int reader = -1;
        if (QByteArray(device) == "fifo") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(roster.file()).constData(), 0666), 0);
            reader = ::open(QFile::encodeName(roster.file()).constData(), O_RDONLY | O_NONBLOCK);
            ASSERT_NE(reader, -1);
        } else {
            ASSERT_TRUE(QFile::link(QString::fromLatin1(device), roster.file()));
        }
        const auto error = AppendWrestler(Sample());
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QStringLiteral("not a regular file"))) << error->toStdString();
        EXPECT_TRUE(error->contains(QStringLiteral("Nothing was written"))) << error->toStdString();
        if (reader != -1) {
            char byte = 0;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "a byte went into the pipe";
            ::close(reader);
        }
        EXPECT_EQ(QDir(roster.folder())
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"wrs.dat"});
    }
}
#endif

// A text box holds at most one roster line's worth; a longer text is refused by name, as reading would
// refuse the line it made. The longest allowed text is saved and read back whole.
TEST(AppendWrestler, RefusesATextLongerThanALineMayBe) {
    RosterFolder roster;
    WrestlerRecord record = Sample();
    record.Abbreviation = QString(LongestText + 1, u'a');
    const auto error = AppendWrestler(record);
    ASSERT_TRUE(error);
    EXPECT_TRUE(
        error->contains(QStringLiteral("\"Wrestler Abbreviation\" is longer than 1,048,576 characters")))
        << error->left(200).toStdString();
    EXPECT_FALSE(QFileInfo::exists(roster.file()));

    record.Abbreviation.chop(1);
    ASSERT_EQ(AppendWrestler(record), std::nullopt);
    Participant loaded;
    ASSERT_EQ(LoadParticipant(record.Name, loaded), std::nullopt);
    EXPECT_EQ(loaded.Abbreviation.size(), LongestText);
}

// Empty lines after the last whole wrestler are named for what they are; the save is still refused.
TEST(AppendWrestler, NamesEmptyLinesAfterTheLastWrestler) {
    struct Case {
        QByteArray tail;
        const char* said;
    };
    const Case cases[] = {
        {"\r\n", "ends with an empty line after the last wrestler, at line 11,"},
        {"\r\n\r\n\r\n", "ends with empty lines after the last wrestler, from line 11 on,"},
        {"\r\nRex\r\n", "ends with an incomplete wrestler from line 11 on,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        RosterFolder roster;
        roster.write(RecordNamed("Rex") + c.tail);
        const auto error = AppendWrestler(Sample());
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QString::fromLatin1(c.said))) << error->toStdString();
        EXPECT_TRUE(error->contains(QStringLiteral("would be misread. Nothing was written.")))
            << error->toStdString();
        EXPECT_EQ(roster.bytes(), RecordNamed("Rex") + c.tail);
    }
}

// A roster holding a line too long to read takes no wrestler after it: it would never be listed.
TEST(AppendWrestler, RefusesARosterWithALineTooLongToRead) {
    RosterFolder roster;
    const QByteArray bytes = RecordNamed("Rex") + QByteArray(LongestLine + 1, 'x') + "\r\n";
    roster.write(bytes);
    const auto error = AppendWrestler(Sample());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("a line longer than 1,048,576 bytes at line 11")))
        << error->toStdString();
    EXPECT_EQ(roster.bytes(), bytes);
}

#ifndef _WIN32 // Windows lets no file replace one that is open
// A roster replaced at its path while a save waits for the lock (an editor saving by renaming) gets the
// record: the save opens the file now at the path again, rather than writing into one nobody reads.
TEST(AppendWrestler, WritesIntoTheFileAtThePathAfterWaitingForTheLock) {
    RosterFolder roster;
    roster.write(Fixture("whole.dat"));
    HeldLock other(roster.file());
    auto save = std::async(std::launch::async, [] { return AppendWrestler(Sample()); });
    EXPECT_EQ(save.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    const QString replacement = roster.file() + QStringLiteral(".new");
    {
        QFile out(replacement);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(RecordNamed("Vance"));
    }
    ASSERT_EQ(
        ::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(roster.file()).constData()),
        0);
    other.release();
    EXPECT_EQ(save.get(), std::nullopt);
    EXPECT_EQ(roster.bytes(), RecordNamed("Vance") + SampleBytes);
}
#endif
