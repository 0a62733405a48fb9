#include "rostertesting.h"

#include "files/platformfile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QByteArray ReadBytes(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd == -1)
        return bytes;
    char chunk[65536];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    ::close(fd);
    return bytes;
}

bool WriteBytes(const QByteArray& path, const QByteArray& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd == -1)
        return false;
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    ::close(fd);
    return written;
}

// Starts the program from the folder `from`, lets `meanwhile` run once it has looked its folder up, then
// lets it save `name`. Returns what it printed after that.
std::string SaveBesideProgram(const QByteArray& program, const QByteArray& from, const char* name,
                              const std::function<void()>& meanwhile) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, from.constData());
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(name), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    std::string printed;
    char chunk[4096];
    if (spawned == 0) {
        char ready[6] = {};
        if (::read(out[0], ready, 6) == 6) {
            meanwhile();
            (void)!::write(in[1], "go\n", 3);
        }
        ::close(in[1]);
        ssize_t got;
        while ((got = ::read(out[0], chunk, sizeof chunk)) > 0)
            printed.append(chunk, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(pid, &status, 0);
    } else {
        ::close(in[1]);
    }
    ::close(out[0]);
    while (!printed.empty() && printed.back() == '\n')
        printed.pop_back();
    return spawned == 0 ? printed : "not started";
}

} // namespace

// The folder is the part of the program's path before its name; a program file replaced since the start
// is reported with " (deleted)" after its name, which is not part of the folder.
TEST(ProgramFolder, IsThePathBeforeTheProgramsName) {
    struct Case {
        QByteArray path;
        QByteArray folder;
    };
    const Case cases[] = {
        {"/opt/skarnox/skarnox", "/opt/skarnox"},
        {"/opt/skarnox/skarnox (deleted)", "/opt/skarnox"},
        {"/skarnox", "/"},
        {"/home/caf\xe9/skarnox", "/home/caf\xe9"},
        {"/home/a (deleted)/skarnox", "/home/a (deleted)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FolderOfExecutablePath(c.path), c.folder) << c.path.toStdString();
}

// The roster beside the program is found whatever happens to the program's path: its file replaced while
// it runs (an update, a rebuild), or a folder name that is not UTF-8 (Latin-1 "café" from an old
// archive). The program is started from another folder, which must stay without a roster.
TEST(ProgramFolder, StillReachesTheRosterBesideTheProgram) {
#ifdef SKARNOX_INSTALLED_BUILD
    GTEST_SKIP() << "an installed build keeps its roster in the player's folder";
#endif
    struct Case {
        const char* what;
        QByteArray folderName;
        bool replaceProgram;
    };
    const Case cases[] = {
        {"a program file replaced while it runs", "game", true},
        {"a Latin-1 folder name", "caf\xe9", false},
        {"a Latin-1 folder name and a replaced program", "caf\xe9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QByteArray base = QFile::encodeName(home.path());
        const QByteArray folder = base + '/' + c.folderName;
        const QByteArray elsewhere = base + "/elsewhere";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(elsewhere.constData(), 0755), 0);
        const QByteArray program = folder + "/skarnox";
        const QByteArray binary = ReadBytes(BESIDE_PROGRAM);
        ASSERT_FALSE(binary.isEmpty());
        ASSERT_TRUE(WriteBytes(program, binary, 0755));
        ASSERT_TRUE(WriteBytes(folder + "/wrs.dat", RecordNamed("Rex")));

        const std::string printed = SaveBesideProgram(program, elsewhere, "Vance", [&] {
            if (c.replaceProgram) {
                ASSERT_EQ(::unlink(program.constData()), 0);
                ASSERT_TRUE(WriteBytes(program, binary, 0755));
            }
        });
        EXPECT_EQ(printed, "Rex,Vance");
        EXPECT_EQ(ReadBytes(folder + "/wrs.dat"),
                  RecordNamed("Rex") + Lines({"Vance", "", "", "", "0", "0", "", "0", "0", ""}));
        EXPECT_EQ(::access((elsewhere + "/wrs.dat").constData(), F_OK), -1) << "a roster appeared elsewhere";
    }
}

// Where a portable copy saves is picked by what a save needs: its roster can be written (or there is none
// yet) and its folder takes a new file, for the save note. Otherwise it saves into the player's own
// roster under $XDG_DATA_HOME, which starts as a copy of the roster beside it, or of the starter roster
// beside it when there is none. With no roster yet in a folder it can save in, the roster is made there
// from the starter. The starter and a roster that is there are never changed. Run as root, the program
// gets no privileges, so the permissions hold for it as for any player.
TEST(ProgramFolder, APortableCopySavesWhereASaveCanGo) {
#ifdef SKARNOX_INSTALLED_BUILD
    GTEST_SKIP() << "an installed build keeps its roster in the player's folder";
#endif
    const QByteArray saved = Lines({"Vance", "", "", "", "0", "0", "", "0", "0", ""});
    const QByteArray starterBytes = RecordNamed("Starter");
    struct Case {
        const char* what;
        mode_t folderMode;
        int rosterMode; // -1: no roster beside the program
        bool starter;   // wrs-starter.dat beside the program
        bool besideTakesTheSave;
        QByteArray playersRoster; // what the player's roster holds after the save, when it is used
    };
    const Case cases[] = {
        {"a read-only roster in a folder that takes no new file (unpacked by root under /opt)", 0555, 0444,
         true, false, RecordNamed("Rex") + saved},
        {"a roster that can be written in a folder that takes no new file", 0555, 0644, true, false,
         RecordNamed("Rex") + saved},
        {"a read-only roster in a folder that takes new files", 0755, 0444, false, false,
         RecordNamed("Rex") + saved},
        {"no roster, a folder that takes no new file: the player's starts as the starter", 0555, -1, true,
         false, starterBytes + saved},
        {"a roster that can be written in a folder that takes new files", 0755, 0644, true, true, {}},
        {"no roster yet: made from the starter beside the program", 0755, -1, true, true, {}},
        {"no roster and no starter: the save makes it", 0755, -1, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QByteArray base = QFile::encodeName(home.path());
        const QByteArray folder = base + "/game";
        const QByteArray data = base + "/data";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        ASSERT_TRUE(WriteBytes(folder + "/skarnox", ReadBytes(BESIDE_PROGRAM), 0755));
        QStringList names{QStringLiteral("skarnox")};
        if (c.rosterMode >= 0) {
            ASSERT_TRUE(
                WriteBytes(folder + "/wrs.dat", RecordNamed("Rex"), static_cast<mode_t>(c.rosterMode)));
            names << QStringLiteral("wrs.dat");
        }
        if (c.starter) {
            ASSERT_TRUE(WriteBytes(folder + "/wrs-starter.dat", starterBytes, 0444));
            names << QStringLiteral("wrs-starter.dat");
        }
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);

        QProcess game;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromLocal8Bit(data));
        game.setProcessEnvironment(environment);
        const QString program = QString::fromLocal8Bit(folder + "/skarnox");
        if (::geteuid() == 0)
            game.start(QStringLiteral("setpriv"),
                       {QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all"),
                        QStringLiteral("--"), program, QStringLiteral("Vance")});
        else
            game.start(program, {QStringLiteral("Vance")});
        ASSERT_TRUE(game.waitForReadyRead(20000));
        EXPECT_EQ(game.readLine().trimmed(), "ready");
        game.write("go\n");
        game.closeWriteChannel();
        ASSERT_TRUE(game.waitForFinished(20000));
        const QByteArray printed = game.readAll().trimmed();
        ::chmod(folder.constData(), 0755);

        if (c.besideTakesTheSave) {
            const QByteArray before = c.rosterMode >= 0 ? RecordNamed("Rex") : c.starter ? starterBytes : "";
            EXPECT_EQ(ReadBytes(folder + "/wrs.dat"), before + saved);
            EXPECT_EQ(::access(data.constData(), F_OK), -1) << "the player's folder was made";
            if (c.rosterMode < 0)
                names << QStringLiteral("wrs.dat");
        } else {
            EXPECT_EQ(printed, c.playersRoster == starterBytes + saved ? "Starter,Vance" : "Rex,Vance");
            EXPECT_EQ(ReadBytes(data + "/skarnox/wrs.dat"), c.playersRoster);
            if (c.rosterMode >= 0) {
                EXPECT_EQ(ReadBytes(folder + "/wrs.dat"), RecordNamed("Rex"));
            }
        }
        if (c.starter) {
            EXPECT_EQ(ReadBytes(folder + "/wrs-starter.dat"), starterBytes);
        }
        names.sort();
        EXPECT_EQ(QDir(QString::fromLocal8Bit(folder))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  names)
            << "a passing file was left, or something was made in the program's folder";
    }
}
