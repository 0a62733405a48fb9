#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// Every operating-system call of the game's file code, behind one small interface, so that the text
// files and the save logic above it stay the same on every system. The implementations are
// platformfile_posix.cpp and platformfile_windows.cpp. Paths are bytes, exactly as the system names the
// file: on POSIX the name's own bytes (a folder name need not be valid UTF-8), on Windows the UTF-8 of
// its UTF-16 name. Failures are errno values.
namespace platform {

// The separator between a folder and a file name in a path.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// Failures of our own, beside the errno values: the file is a device, a pipe or the like; the file at
// the path kept being replaced by another one (ESTALE, which Windows' C library lacks); the file is in
// use by another program.
inline constexpr int NotARegularFile = -1;
inline constexpr int FileKeptBeingReplaced = -2;
// Windows only: another program holds the file open and shares it with no one (a sharing violation).
inline constexpr int FileInUse = -3;
// Windows only: a Windows error with no errno of its own is WindowsErrorBase minus its number, so that its
// own words can be shown.
inline constexpr int WindowsErrorBase = -0x10000;

// Which file an open handle or a path leads to, whatever the path it was reached by.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

enum class FileKind { Regular, Directory, Other };

struct FileStatus {
    FileIdentity identity;
    FileKind kind = FileKind::Other;
    std::int64_t size = 0;
    std::uint64_t names = 1; // how many hard links the file has: names in folders that lead to it
};

// How a file is opened.
enum class OpenMode {
    Read,              // follows links; a pipe or a device at the path cannot block the open
    ReadNoFollow,      // as Read, but a symlink at the path is refused
    AppendExisting,    // read and append; follows links; the file must exist
    AppendCreateNew,   // read and append a file this call creates; fails when anything is at the path
    AppendThroughLink, // read and append, creating the file a dangling link at the path points to
    CreateNewNoFollow, // write a file this call creates; never follows a link, never opens an old file
};

// An open file, closed when destroyed. Only moved, never copied.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File() { Close(); }

    // 0 or the errno of the failure; a folder at a path opened for appending is EISDIR.
    int Open(const QByteArray& path, OpenMode mode);
    bool isOpen() const { return handle != -1; }
    void Close();

    int Status(FileStatus& status) const;
    // How many bytes were read (0 at the end), or -1 with errno set. Retries an interrupted call.
    std::int64_t Read(char* to, std::int64_t max);
    std::int64_t ReadAt(char* to, std::int64_t max, std::int64_t offset) const;
    // Writes at the end of the file: how many bytes went out, or -1 with errno set.
    std::int64_t Append(const char* from, std::int64_t count);
    // An exclusive advisory lock for as long as the file is open: waits up to wait for a lock held by
    // someone else, then gives up with EWOULDBLOCK.
    int Lock(std::chrono::milliseconds wait);
    // A shared lock on the same file: any number of holders at once, never together with an exclusive
    // one. Waits and gives up as Lock does.
    int LockShared(std::chrono::milliseconds wait);
    // Releases either lock before the file is closed.
    int Unlock();
    int Truncate(std::int64_t size);
    // Until the file's bytes and size are on the disk.
    int Sync();
    // The path of the open file itself, every link on the way resolved: where its folder really is. 0 or
    // the errno of the failure.
    int FinalPath(QByteArray& path) const;
    // Gives this file (one this program made) the group and the read and write permissions of model, so
    // that whoever may read model may read this file too. 0 or the errno of the failure.
    int ShareAccessOf(const File& model);

private:
    std::intptr_t handle = -1; // a file descriptor, or a Windows HANDLE
};

// What the path leads to now, links followed: 0 or the errno of the failure.
int StatusOf(const QByteArray& path, FileStatus& status);

// Removes the name path (a link itself, never what it points to): 0 or the errno of the failure.
int RemoveName(const QByteArray& path);

// Until the folder's list of names is on the disk, so a file created in it survives a power loss.
int SyncFolder(const QByteArray& folder);

// The folder of the running program's file, links resolved, without a trailing separator; nothing when
// the system does not tell it. Asked once at the start, it stays right when the program file is replaced
// while the game runs.
std::optional<QByteArray> ExecutableFolder();

// The folder part of a path as the system reports the running program's file. A program file replaced
// since it started is reported with " (deleted)" after its name, which goes with the name.
QByteArray FolderOfExecutablePath(const QByteArray& path);

// A write past the file-size limit fails with EFBIG instead of ending the program.
void IgnoreFileSizeSignal();

// A path as the system names it, from the path as Qt shows it, and back.
QByteArray EncodePath(const QString& path);
QString DecodePath(const QByteArray& path);

// The system's words for an errno value, and ours for our own failures: POSIX's ("Permission denied"),
// or on Windows what Windows says for the error it reported (FormatMessageW: "Access is denied"), without
// the closing full stop.
QString SystemReason(int errnum);

// Creates the folder and those above it that are missing (new ones only for their owner on POSIX): 0 when
// the folder is there, or the errno of the failure.
int MakeFolders(const QByteArray& folder);

// Gives the file named from the name to, but only when nothing is at to (EEXIST otherwise): nothing at
// to is ever replaced. On success from no longer names the file; on failure it still does, and to is as
// it was. Both names must be in the same folder.
int RenameNoReplace(const QByteArray& from, const QByteArray& to);

// The folder under which programs keep their data for the user who runs them: $XDG_DATA_HOME, or
// ~/.local/share when that is unset or not absolute, on POSIX; the local application data folder
// (%LOCALAPPDATA%) on Windows. Nothing when the system does not tell.
std::optional<QByteArray> UserDataFolder();

// The name of the user the program runs as, for the messages that say whose permission is missing: the
// account's name (POSIX: of the effective user id, or the number when it has no name; Windows: the
// logon name).
QString UserName();

} // namespace platform
