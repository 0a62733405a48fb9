// A roster another program holds open on Windows, shared with no one (as some editors do): reading it
// and saving to it fail with Windows' own words, which say it is in use, and the game goes on; once the
// other program lets go, both work again. (A program that locks the roster's bytes instead gets the same
// words from Windows' lock violation; Wine does not bar reads and writes of locked bytes, so that case
// cannot be run here.)
#include "rostertesting.h"

#include "files/platformfile.h"

#include <QProcess>

#include <cerrno>

namespace {

struct Held {
    const char* how;
    int reason;
};

WrestlerRecord Named(const char* name) {
    WrestlerRecord record;
    record.Name = QString::fromLatin1(name);
    return record;
}

} // namespace

TEST(HeldRoster, ReadingAndSavingSayItIsInUseInWindowsWords) {
    const Held cases[] = {{"unshared", platform::FileInUse}};
    for (const Held& held : cases) {
        SCOPED_TRACE(held.how);
        RosterFolder roster;
        roster.write(RecordNamed("Rex"));
        QProcess other;
        other.start(QStringLiteral(HOLD_HELPER), {roster.file(), QString::fromLatin1(held.how)});
        ASSERT_TRUE(other.waitForReadyRead(20000)) << "the other program did not start";
        ASSERT_EQ(other.readLine().trimmed(), "held");

        const QString words = platform::SystemReason(held.reason);
        EXPECT_TRUE(words.contains(QStringLiteral("in use by another program"))) << words.toStdString();
        const ListedRoster read = ReadListedNames();
        ASSERT_TRUE(read.problem);
        EXPECT_EQ(read.problem->kind, RosterProblem::Kind::Unreadable);
        EXPECT_TRUE(read.problem->message.contains(words)) << read.problem->message.toStdString();
        EXPECT_TRUE(read.problem->message.contains(roster.file())) << read.problem->message.toStdString();
        const auto saved = AppendWrestler(Named("Vance"));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->contains(QStringLiteral("in use by another program"))) << saved->toStdString();
        EXPECT_FALSE(saved->contains(QStringLiteral("Permission denied"))) << saved->toStdString();

        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(20000));
        EXPECT_EQ(other.exitCode(), 0);
        EXPECT_EQ(roster.bytes(), RecordNamed("Rex"));
        EXPECT_EQ(Heads(ReadListedNames().names), QStringList{QStringLiteral("Rex")});
        EXPECT_FALSE(AppendWrestler(Named("Vance")));
    }
}
