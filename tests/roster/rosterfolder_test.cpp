// Where the roster lives (ChooseRosterFolder in files/programfolder.h), on both systems: beside a
// portable copy that can save there, made from its starter when there is none, else in the player's own
// data folder, which starts as a whole copy of the roster beside the program or of the starter roster.
// No roster is ever replaced.
#include "rostertesting.h"

#include "files/platformfile.h"
#include "files/programfolder.h"
#include "roster/listednames.h"

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace {

using platform::EncodePath;

class RosterPlace : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QByteArray Folder(const QString& name) const {
        QDir().mkpath(Path(name));
        return EncodePath(Path(name));
    }
    void Put(const QString& name, const QByteArray& bytes) const {
        QFile out(Path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    QByteArray Bytes(const QString& name) const {
        QFile in(Path(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // The names in a folder, passing copies and probes included.
    QStringList Names(const QString& folder) const {
        return QDir(Path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

} // namespace

// A portable copy that can write its roster, or make one beside itself, keeps it there: the player's
// folder is not even made.
TEST_F(RosterPlace, APortableCopyThatCanWriteBesideItselfKeepsTheRosterThere) {
    const QByteArray program = Folder(QStringLiteral("game"));
    const QByteArray user = EncodePath(Path(QStringLiteral("data/skarnox")));
    Put(QStringLiteral("game/wrs.dat"), RecordNamed("Rex"));
    RosterFolderChoice choice = ChooseRosterFolder(program, false, {}, user);
    EXPECT_EQ(choice.folder, program);
    EXPECT_FALSE(choice.perUser);

    QFile::remove(Path(QStringLiteral("game/wrs.dat")));
    choice = ChooseRosterFolder(program, false, {}, user);
    EXPECT_EQ(choice.folder, program);
    EXPECT_EQ(Names(QStringLiteral("game")), QStringList()) << "the probe was left behind";
    EXPECT_FALSE(QDir(Path(QStringLiteral("data"))).exists());
}

// A portable copy ships its starter roster under a name of its own, so that unpacking a new version over
// the old folder never touches the player's wrs.dat: the game makes wrs.dat from it only when there is
// none, as a whole copy, and leaves a roster that is there, and the starter, as they are.
TEST_F(RosterPlace, APortableCopyMakesItsRosterFromTheStarterOnlyWhenThereIsNone) {
    const QByteArray program = Folder(QStringLiteral("game"));
    const QByteArray user = EncodePath(Path(QStringLiteral("data/skarnox")));
    const QByteArray starterBytes = RecordNamed("Rex") + RecordNamed("Vance");
    Put(QStringLiteral("game/wrs-starter.dat"), starterBytes);
    const QByteArray starter = EncodePath(Path(QStringLiteral("game/wrs-starter.dat")));

    RosterFolderChoice choice = ChooseRosterFolder(program, false, starter, user);
    EXPECT_EQ(choice.folder, program);
    EXPECT_FALSE(choice.perUser);
    EXPECT_EQ(choice.seededFrom, starter);
    EXPECT_EQ(Bytes(QStringLiteral("game/wrs.dat")), starterBytes);
    EXPECT_EQ(Names(QStringLiteral("game")),
              (QStringList{QStringLiteral("wrs-starter.dat"), QStringLiteral("wrs.dat")}))
        << "a passing copy was left behind";

    // The player's roster, after saves, and a starter of a newer version unpacked over it.
    const QByteArray players = starterBytes + RecordNamed("Mine");
    Put(QStringLiteral("game/wrs.dat"), players);
    Put(QStringLiteral("game/wrs-starter.dat"), RecordNamed("Newer"));
    choice = ChooseRosterFolder(program, false, starter, user);
    EXPECT_EQ(choice.folder, program);
    EXPECT_TRUE(choice.seededFrom.isEmpty());
    EXPECT_EQ(Bytes(QStringLiteral("game/wrs.dat")), players);
    EXPECT_EQ(Bytes(QStringLiteral("game/wrs-starter.dat")), RecordNamed("Newer"));
    EXPECT_FALSE(QDir(Path(QStringLiteral("data"))).exists());
}

// An installed game uses the player's folder, made with the folders above it, and starts the roster as
// a copy of the starter roster: whole, under its own name only, the starter left as it was.
TEST_F(RosterPlace, AnInstalledGameStartsThePlayersRosterAsACopyOfTheStarter) {
    const QByteArray program = Folder(QStringLiteral("usr/games"));
    Put(QStringLiteral("starter.dat"), RecordNamed("Rex") + RecordNamed("Vance"));
    const QByteArray starter = EncodePath(Path(QStringLiteral("starter.dat")));
    const QByteArray user = EncodePath(Path(QStringLiteral("home/.local/share/skarnox")));
    const RosterFolderChoice choice = ChooseRosterFolder(program, true, starter, user);
    EXPECT_EQ(choice.folder, user);
    EXPECT_TRUE(choice.perUser);
    EXPECT_EQ(choice.seededFrom, starter);
    EXPECT_EQ(Bytes(QStringLiteral("home/.local/share/skarnox/wrs.dat")),
              RecordNamed("Rex") + RecordNamed("Vance"));
    EXPECT_EQ(Names(QStringLiteral("home/.local/share/skarnox")), QStringList{QStringLiteral("wrs.dat")});
    EXPECT_EQ(Bytes(QStringLiteral("starter.dat")), RecordNamed("Rex") + RecordNamed("Vance"));
    EXPECT_EQ(Names(QStringLiteral("usr/games")), QStringList())
        << "an installed game writes nothing beside itself";
}

// The player's roster, once there, is theirs: never copied over, whatever the starter holds.
TEST_F(RosterPlace, ThePlayersRosterIsNeverReplaced) {
    const QByteArray program = Folder(QStringLiteral("usr/games"));
    Put(QStringLiteral("starter.dat"), RecordNamed("Rex"));
    Folder(QStringLiteral("data/skarnox"));
    Put(QStringLiteral("data/skarnox/wrs.dat"), RecordNamed("Mine"));
    const QByteArray user = EncodePath(Path(QStringLiteral("data/skarnox")));
    const RosterFolderChoice choice =
        ChooseRosterFolder(program, true, EncodePath(Path(QStringLiteral("starter.dat"))), user);
    EXPECT_EQ(choice.folder, user);
    EXPECT_TRUE(choice.seededFrom.isEmpty());
    EXPECT_EQ(Bytes(QStringLiteral("data/skarnox/wrs.dat")), RecordNamed("Mine"));
}

// Without a starter roster the player's folder is made, and the roster waits for the first save.
TEST_F(RosterPlace, WithoutAStarterTheRosterWaitsForTheFirstSave) {
    const QByteArray program = Folder(QStringLiteral("usr/games"));
    const QByteArray user = EncodePath(Path(QStringLiteral("data/skarnox")));
    const RosterFolderChoice choice =
        ChooseRosterFolder(program, true, EncodePath(Path(QStringLiteral("no-starter.dat"))), user);
    EXPECT_EQ(choice.folder, user);
    EXPECT_TRUE(choice.seededFrom.isEmpty());
    EXPECT_TRUE(QDir(Path(QStringLiteral("data/skarnox"))).exists());
    EXPECT_EQ(Names(QStringLiteral("data/skarnox")), QStringList());
}

// With no user data folder at all (no HOME), the program's folder is kept.
TEST_F(RosterPlace, WithoutAUserFolderTheProgramsFolderIsKept) {
    const QByteArray program = Folder(QStringLiteral("usr/games"));
    EXPECT_EQ(ChooseRosterFolder(program, true, {}, std::nullopt).folder, program);
}

#ifndef _WIN32 // under Wine the second game did not see the roster appear within the ctest timeout
// Two games started at once on a player's folder that has no roster yet: the first seeds it, the second
// starts the moment the roster's name appears, and both list the starter's wrestlers. The roster never
// has two names on the way (which a game opening it then refuses), and no passing copy is left behind.
TEST_F(RosterPlace, TwoGamesStartingAtOnceBothListTheRosterBeingSeeded) {
    const QByteArray program = Folder(QStringLiteral("usr/games"));
    Put(QStringLiteral("starter.dat"), RecordNamed("Rex") + RecordNamed("Vance"));
    const QByteArray starter = EncodePath(Path(QStringLiteral("starter.dat")));
    for (int round = 0; round < 500; ++round) {
        const QString folder = QStringLiteral("home/%1").arg(round);
        const QByteArray user = EncodePath(Path(folder));
        SetRosterFolderForTesting(Path(folder));
        std::latch start(2);
        std::array<std::optional<RosterProblem>, 2> problems;
        std::array<qsizetype, 2> listed{};
        std::array<QByteArray, 2> seeded;
        std::atomic<bool> firstDone{false};
        std::vector<std::thread> games;
        for (std::size_t game = 0; game < 2; ++game)
            games.emplace_back([&, game] {
                start.arrive_and_wait();
                // The second game starts the moment the roster's name appears.
                platform::FileStatus status;
                while (game == 1 && !firstDone &&
                       platform::StatusOf(user + platform::PathSeparator + "wrs.dat", status) != 0) {
                }
                seeded[game] = ChooseRosterFolder(program, true, starter, user).seededFrom;
                firstDone = firstDone || game == 0;
                const ListedRoster roster = ReadListedNames();
                problems[game] = roster.problem;
                listed[game] = roster.names.size();
            });
        for (std::thread& game : games)
            game.join();
        SetRosterFolderForTesting({});
        for (std::size_t game = 0; game < 2; ++game) {
            ASSERT_FALSE(problems[game])
                << "round " << round << ": " << problems[game]->message.toStdString();
            ASSERT_EQ(listed[game], 2) << "round " << round;
        }
        ASSERT_FALSE(seeded[0].isEmpty()) << "round " << round;
        ASSERT_TRUE(seeded[1].isEmpty()) << "round " << round;
        ASSERT_EQ(Names(folder), QStringList{QStringLiteral("wrs.dat")}) << "round " << round;
    }
}
#endif
