// The operating-system layer of the file code, run on Linux and under Wine alike: every system must
// give the file code above it the same answers.
#include "files/platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace platform;

namespace {

class PlatformFile : public ::testing::Test {
protected:
    QByteArray Path(const char* name) const { return EncodePath(dir.filePath(QString::fromLatin1(name))); }

    void Put(const char* name, const QByteArray& bytes) const {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Bytes(const char* name) const {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

QByteArray ReadAll(File& file) {
    QByteArray all;
    char buffer[7]; // small, so reading takes several calls
    for (;;) {
        const std::int64_t got = file.Read(buffer, sizeof buffer);
        if (got <= 0)
            return got == 0 ? all : QByteArray("<failed>");
        all.append(buffer, static_cast<qsizetype>(got));
    }
}

} // namespace

// What each way of opening does with a missing file, an existing one and a folder at the path.
TEST_F(PlatformFile, EachOpenModeMeetsWhatIsAtThePath) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    Put("old", "x");
    const struct {
        OpenMode mode;
        const char* name;
        int reason;
    } cases[] = {
        {OpenMode::Read, "missing", ENOENT},
        {OpenMode::Read, "old", 0},
        {OpenMode::ReadNoFollow, "old", 0},
        {OpenMode::AppendExisting, "missing", ENOENT},
        {OpenMode::AppendExisting, "old", 0},
        {OpenMode::AppendCreateNew, "old", EEXIST},
        {OpenMode::AppendCreateNew, "folder", EEXIST},
        {OpenMode::CreateNewNoFollow, "old", EEXIST},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SCOPED_TRACE(static_cast<int>(test.mode));
        File file;
        EXPECT_EQ(file.Open(Path(test.name), test.mode), test.reason);
        EXPECT_EQ(file.isOpen(), test.reason == 0);
    }
    EXPECT_EQ(Bytes("old"), "x");
    // A folder opens for reading and says it is one, so the callers can refuse it in their own words.
    File folder;
    ASSERT_EQ(folder.Open(Path("folder"), OpenMode::Read), 0);
    FileStatus status;
    ASSERT_EQ(folder.Status(status), 0);
    EXPECT_EQ(status.kind, FileKind::Directory);
}

TEST_F(PlatformFile, CreatedFilesStartEmptyAndAppendsLandAtTheEnd) {
    File file;
    ASSERT_EQ(file.Open(Path("new"), OpenMode::AppendCreateNew), 0);
    EXPECT_EQ(file.Append("abc", 3), 3);
    // Reading at an offset leaves the writing where it was: at the end.
    char byte = 0;
    EXPECT_EQ(file.ReadAt(&byte, 1, 0), 1);
    EXPECT_EQ(byte, 'a');
    EXPECT_EQ(file.ReadAt(&byte, 1, 3), 0);
    EXPECT_EQ(file.Append("de\r\n", 4), 4);
    FileStatus status;
    ASSERT_EQ(file.Status(status), 0);
    EXPECT_EQ(status.kind, FileKind::Regular);
    EXPECT_EQ(status.size, 7);
    EXPECT_EQ(file.Sync(), 0);
    file.Close();
    EXPECT_EQ(Bytes("new"), QByteArray("abcde\r\n"));

    // Appending to a file that someone else wrote to meanwhile still adds at its very end.
    ASSERT_EQ(file.Open(Path("new"), OpenMode::AppendExisting), 0);
    Put("new", "0123456789");
    EXPECT_EQ(file.Append("!", 1), 1);
    file.Close();
    EXPECT_EQ(Bytes("new"), QByteArray("0123456789!"));
}

TEST_F(PlatformFile, ReadingAtAnOffsetLeavesTheSequentialReadWhereItWas) {
    Put("data", "first line\r\nsecond line\r\n");
    File file;
    ASSERT_EQ(file.Open(Path("data"), OpenMode::Read), 0);
    char start[6] = {};
    ASSERT_EQ(file.Read(start, 5), 5);
    char later[6] = {};
    ASSERT_EQ(file.ReadAt(later, 5, 12), 5);
    EXPECT_EQ(QByteArray(later), "secon");
    EXPECT_EQ(ReadAll(file), QByteArray(" line\r\nsecond line\r\n"));
}

TEST_F(PlatformFile, CuttingBackKeepsExactlyTheFirstBytes) {
    Put("data", "whole record\r\nhalf a rec");
    File file;
    ASSERT_EQ(file.Open(Path("data"), OpenMode::AppendExisting), 0);
    EXPECT_EQ(file.Truncate(14), 0);
    EXPECT_EQ(file.Append("next\r\n", 6), 6);
    file.Close();
    EXPECT_EQ(Bytes("data"), QByteArray("whole record\r\nnext\r\n"));
}

// One appender at a time, as long as it keeps the file open; readers are never kept out.
TEST_F(PlatformFile, TheLockKeepsOutOtherAppendersButNotReaders) {
    Put("roster", "kept\r\n");
    File holder;
    ASSERT_EQ(holder.Open(Path("roster"), OpenMode::AppendExisting), 0);
    ASSERT_EQ(holder.Lock(std::chrono::milliseconds(0)), 0);

    File other;
    ASSERT_EQ(other.Open(Path("roster"), OpenMode::AppendExisting), 0);
    EXPECT_EQ(other.Lock(std::chrono::milliseconds(0)), EWOULDBLOCK);
    EXPECT_EQ(other.Lock(std::chrono::milliseconds(30)), EWOULDBLOCK);

    File reader;
    ASSERT_EQ(reader.Open(Path("roster"), OpenMode::Read), 0);
    EXPECT_EQ(ReadAll(reader), QByteArray("kept\r\n"));
    EXPECT_EQ(holder.Append("more\r\n", 6), 6);

    holder.Close();
    EXPECT_EQ(other.Lock(std::chrono::milliseconds(0)), 0);
}

TEST_F(PlatformFile, IdentityNamesTheFileWhateverHandleOrPathReachesIt) {
    Put("one", "1");
    Put("two", "2");
    File first;
    File again;
    File second;
    ASSERT_EQ(first.Open(Path("one"), OpenMode::Read), 0);
    ASSERT_EQ(again.Open(Path("one"), OpenMode::AppendExisting), 0);
    ASSERT_EQ(second.Open(Path("two"), OpenMode::Read), 0);
    FileStatus a, b, c, byPath;
    ASSERT_EQ(first.Status(a), 0);
    ASSERT_EQ(again.Status(b), 0);
    ASSERT_EQ(second.Status(c), 0);
    ASSERT_EQ(StatusOf(Path("one"), byPath), 0);
    EXPECT_EQ(a.identity, b.identity);
    EXPECT_EQ(a.identity, byPath.identity);
    EXPECT_FALSE(a.identity == c.identity);
    EXPECT_EQ(byPath.size, 1);
    FileStatus none;
    EXPECT_EQ(StatusOf(Path("missing"), none), ENOENT);
}

TEST_F(PlatformFile, RemovingANameRemovesTheFileOnly) {
    Put("note", "n");
    EXPECT_EQ(RemoveName(Path("note")), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("note"))));
    EXPECT_EQ(RemoveName(Path("note")), ENOENT);
    EXPECT_EQ(SyncFolder(EncodePath(dir.path())), 0);
}

// The folder of this very test program, whichever system runs it.
TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
    const auto folder = ExecutableFolder();
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->endsWith(PathSeparator));
    EXPECT_EQ(QFileInfo(DecodePath(*folder)).canonicalFilePath(),
              QFileInfo(QStringLiteral(TEST_BINARY_FOLDER)).canonicalFilePath());
}

TEST(ExecutableFolder, IsThePathBeforeTheProgramsName) {
    const struct {
        QByteArray path;
        QByteArray folder;
    } cases[] = {
#ifdef _WIN32
        {"C:\\Games\\Skarnox\\skarnox.exe", "C:\\Games\\Skarnox"},
        {"C:\\skarnox.exe", "C:"}, // joined with "\\wrs.dat", the top of the drive
        {"\\\\server\\share\\skarnox.exe", "\\\\server\\share"},
        {"C:\\caf\xc3\xa9\\skarnox.exe", "C:\\caf\xc3\xa9"},
#else
        {"/opt/skarnox/skarnox", "/opt/skarnox"},
        {"/skarnox", "/"},
#endif
    };
    for (const auto& test : cases)
        EXPECT_EQ(FolderOfExecutablePath(test.path), test.folder) << test.path.toStdString();
}

TEST(SystemReason, NamesEveryReasonTheFileCodeReports) {
    for (const int reason : {ENOENT, EACCES, EEXIST, EISDIR, ENOSPC, EFBIG, EWOULDBLOCK, NotARegularFile}) {
        SCOPED_TRACE(reason);
        const QString text = SystemReason(reason);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QStringLiteral("nknown"))) << text.toStdString();
    }
}

// A second name is given only where nothing has it: an existing file there is never replaced, and the
// first name still holds its file after a refusal.
TEST_F(PlatformFile, RenameNoReplaceNeverReplacesAFile) {
    Put("copy", "new");
    ASSERT_EQ(RenameNoReplace(Path("copy"), Path("roster")), 0);
    EXPECT_EQ(Bytes("roster"), "new");
    EXPECT_EQ(Bytes("copy"), "<missing>");

    Put("copy", "newer");
    EXPECT_EQ(RenameNoReplace(Path("copy"), Path("roster")), EEXIST);
    EXPECT_EQ(Bytes("roster"), "new");
    EXPECT_EQ(Bytes("copy"), "newer");
}

TEST_F(PlatformFile, MakeFoldersMakesTheMissingOnes) {
    const QByteArray deep = Path("a") + PathSeparator + "b" + PathSeparator + "c";
    EXPECT_EQ(MakeFolders(deep), 0);
    EXPECT_TRUE(QFileInfo(DecodePath(deep)).isDir());
    EXPECT_EQ(MakeFolders(deep), 0); // already there
    Put("file", "x");
    EXPECT_EQ(MakeFolders(Path("file")), ENOTDIR);
    EXPECT_NE(MakeFolders(Path("file") + PathSeparator + "below"), 0);
}

TEST(UserDataFolder, IsTheSystemsFolderForTheUsersData) {
    const auto folder = UserDataFolder();
    ASSERT_TRUE(folder);
#ifdef _WIN32
    // %LOCALAPPDATA%, as the shell knows it.
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty()) {
        EXPECT_EQ(QFileInfo(DecodePath(*folder)).canonicalFilePath(), QFileInfo(local).canonicalFilePath());
    }
#else
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.startsWith('/')) {
        EXPECT_EQ(*folder, data);
    } else {
        EXPECT_EQ(*folder, qgetenv("HOME") + "/.local/share");
    }
#endif
}

#ifdef _WIN32
namespace {

// What Windows itself says for an error, as FormatMessageW gives it, without the closing full stop.
QString WindowsSays(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString words = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
    LocalFree(text);
    while (words.endsWith(u'.'))
        words.chop(1);
    return words;
}

} // namespace

// On Windows the reasons are Windows' own words ("Access is denied"), never POSIX's.
TEST(SystemReason, IsWhatWindowsSays) {
    EXPECT_EQ(SystemReason(EACCES), WindowsSays(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SystemReason(EISDIR), WindowsSays(ERROR_ACCESS_DENIED)); // a folder opened as a file
    EXPECT_EQ(SystemReason(ENOENT), WindowsSays(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(SystemReason(ENOSPC), WindowsSays(ERROR_DISK_FULL));
    EXPECT_EQ(SystemReason(WindowsErrorBase - ERROR_WRITE_PROTECT), WindowsSays(ERROR_WRITE_PROTECT));
    EXPECT_FALSE(WindowsSays(ERROR_ACCESS_DENIED).isEmpty());
    for (const int reason : {FileInUse, EWOULDBLOCK}) {
        const QString text = SystemReason(reason);
        EXPECT_TRUE(text.startsWith(QStringLiteral("it is in use by another program (")))
            << text.toStdString();
    }
    EXPECT_TRUE(SystemReason(FileInUse).contains(WindowsSays(ERROR_SHARING_VIOLATION)));
    EXPECT_TRUE(SystemReason(EWOULDBLOCK).contains(WindowsSays(ERROR_LOCK_VIOLATION)));
}

// A file that another handle holds open unshared cannot be opened: it is in use, not forbidden.
TEST_F(PlatformFile, AFileHeldUnsharedIsInUse) {
    Put("held", "x");
    const HANDLE held = CreateFileW(DecodePath(Path("held")).toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    File file;
    EXPECT_EQ(file.Open(Path("held"), OpenMode::Read), FileInUse);
    EXPECT_EQ(file.Open(Path("held"), OpenMode::AppendExisting), FileInUse);
    CloseHandle(held);
    EXPECT_EQ(file.Open(Path("held"), OpenMode::Read), 0);
}
#endif
// Readers share a lock that an appender's excludes, and either is given up by Unlock.
TEST_F(PlatformFile, SharedLocksKeepOutAnExclusiveOneUntilReleased) {
    Put("roster", "kept\r\n");
    File first;
    File second;
    File appender;
    ASSERT_EQ(first.Open(Path("roster"), OpenMode::Read), 0);
    ASSERT_EQ(second.Open(Path("roster"), OpenMode::Read), 0);
    ASSERT_EQ(appender.Open(Path("roster"), OpenMode::AppendExisting), 0);
    EXPECT_EQ(first.LockShared(std::chrono::milliseconds(0)), 0);
    EXPECT_EQ(second.LockShared(std::chrono::milliseconds(0)), 0);
    EXPECT_EQ(appender.Lock(std::chrono::milliseconds(20)), EWOULDBLOCK);
    EXPECT_EQ(first.Unlock(), 0);
    EXPECT_EQ(appender.Lock(std::chrono::milliseconds(0)), EWOULDBLOCK);
    EXPECT_EQ(second.Unlock(), 0);
    EXPECT_EQ(appender.Lock(std::chrono::milliseconds(0)), 0);
    EXPECT_EQ(first.LockShared(std::chrono::milliseconds(0)), EWOULDBLOCK);
    EXPECT_EQ(appender.Unlock(), 0);
    EXPECT_EQ(first.LockShared(std::chrono::milliseconds(0)), 0);
}

// The path of an open file is the file's own, and a file tells how many names it has.
TEST_F(PlatformFile, AnOpenFileKnowsItsPathAndItsNames) {
    Put("roster", "kept\r\n");
    File file;
    ASSERT_EQ(file.Open(Path("roster"), OpenMode::Read), 0);
    QByteArray path;
    ASSERT_EQ(file.FinalPath(path), 0);
    EXPECT_EQ(QFileInfo(DecodePath(path)).canonicalFilePath(),
              QFileInfo(dir.filePath(QStringLiteral("roster"))).canonicalFilePath());
    FileStatus status;
    ASSERT_EQ(file.Status(status), 0);
    EXPECT_EQ(status.names, 1u);
#ifdef _WIN32
    ASSERT_TRUE(CreateHardLinkW(DecodePath(Path("second")).toStdWString().c_str(),
                                DecodePath(Path("roster")).toStdWString().c_str(), nullptr));
#else
    ASSERT_EQ(::link(Path("roster").constData(), Path("second").constData()), 0);
    // A path through a symlink into another folder resolves to the file's own.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("roster")), dir.filePath(QStringLiteral("elsewhere/link"))));
    File linked;
    ASSERT_EQ(linked.Open(Path("elsewhere/link"), OpenMode::Read), 0);
    QByteArray through;
    ASSERT_EQ(linked.FinalPath(through), 0);
    EXPECT_EQ(through, path);
#endif
    ASSERT_EQ(file.Status(status), 0);
    EXPECT_EQ(status.names, 2u);
}
