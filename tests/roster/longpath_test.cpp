// A roster whose folder path is far past Windows' MAX_PATH (260 characters): it lists, saves, and a save
// cut short is rolled forward from its note, on both systems. Under Wine this is where
// GetFinalPathNameByHandleW fails and the save note's place is found from the file's name on its volume;
// on Windows the paths go to the system in their extended form (\\?\).
#include "rostertesting.h"

#include "files/platformfile.h"
#include "files/programfolder.h"
#include "files/savenote.h"
#include "roster/listednames.h"

#include <QDir>

namespace {

// A folder inside dir whose path is at least length characters long, of names of 100 at most.
QString LongFolder(const QString& dir, qsizetype length) {
    QString folder = dir;
    for (int n = 0; folder.size() < length; ++n)
        folder += u'/' + QStringLiteral("%1-").arg(n) +
                  QString(std::min<qsizetype>(96, length - folder.size()), u'x');
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

} // namespace

TEST(LongPath, ARosterPastMaxPathListsSavesAndRollsForward) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = LongFolder(dir.path(), 300);
    ASSERT_GE(QDir::toNativeSeparators(folder + QStringLiteral("/wrs.dat.saving")).size(), 300);
    SetRosterFolderForTesting(folder);
    const QString roster = RosterPath();

    ASSERT_EQ(AppendWrestler(WrestlerRecord{}), std::nullopt);
    WrestlerRecord rex;
    rex.Name = QStringLiteral("Rex");
    ASSERT_EQ(AppendWrestler(rex), std::nullopt);
    const QByteArray blank = Lines({"", "", "", "", "0", "0", "", "0", "0", ""});
    const QByteArray rexBytes = Lines({"Rex", "", "", "", "0", "0", "", "0", "0", ""});
    QFile file(roster);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), blank + rexBytes);
    file.close();
    ListedRoster names = ReadListedNames();
    EXPECT_FALSE(names.problem) << names.problem->message.toStdString();
    EXPECT_EQ(Heads(names.names), (QStringList{QString(), QStringLiteral("Rex")}));

    // A save cut short: its note on the disk, half its record in the file.
    const QByteArray cut = Lines({"Cut", "C", "", "", "1", "2", "", "3", "4", ""});
    platform::FileStatus status;
    ASSERT_EQ(platform::StatusOf(platform::EncodePath(roster), status), 0);
    QFile note(roster + QStringLiteral(".saving"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    const std::int64_t before = (blank + rexBytes).size();
    note.write(EncodeSaveNote({status.identity, before, before + cut.size(), cut}));
    note.close();
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(cut.left(cut.size() / 2));
    file.close();
    names = ReadListedNames();
    EXPECT_EQ(Heads(names.names), (QStringList{QString(), QStringLiteral("Rex")})) << "the part is skipped";

    WrestlerRecord vance;
    vance.Name = QStringLiteral("Vance");
    ASSERT_EQ(AppendWrestler(vance), std::nullopt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              blank + rexBytes + cut + Lines({"Vance", "", "", "", "0", "0", "", "0", "0", ""}));
    file.close();
    EXPECT_FALSE(QFile::exists(roster + QStringLiteral(".saving")));
    names = ReadListedNames();
    EXPECT_EQ(Heads(names.names), (QStringList{QString(), QStringLiteral("Rex"), QStringLiteral("Cut"),
                                               QStringLiteral("Vance")}));
    SetRosterFolderForTesting({});
}

// While Windows has long paths off, it opens no file past 259 characters: a game folder too long for its
// platform plugin (folder + \platforms\qwindows.dll) is refused at the start with what to do.
TEST(LongPath, AProgramFolderTooLongForWindowsSaysSoAndWhatToDo) {
    const QString base = QStringLiteral("C:\\Games\\");
    struct Case {
        qsizetype length; // of the folder's path
        bool longPathsEnabled;
        bool refused;
    };
    const Case cases[] = {
        {236, false, false}, // its plugin's path is 259 characters long
        {237, false, true},
        {300, false, true},
        {300, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString folder = base + QString(c.length - base.size(), u'x');
        const auto message = ProgramFolderTooLong(folder, c.longPathsEnabled);
        ASSERT_EQ(message.has_value(), c.refused);
        if (!message)
            continue;
        EXPECT_TRUE(message->contains(folder));
        EXPECT_TRUE(message->contains(QStringLiteral("its path is %1 characters long").arg(c.length)))
            << message->toStdString();
        EXPECT_TRUE(message->contains(QStringLiteral("236 characters at most"))) << message->toStdString();
        EXPECT_TRUE(message->contains(QStringLiteral("\"Enable Win32 long paths\"")))
            << message->toStdString();
    }
}
