/*
 * Carries out the platform file calls with POSIX and Linux system calls. A File owns one
 * descriptor, -1 while it is closed, and its methods work on whatever Open last put there. Reads
 * and writes return -1 and leave the reason in errno, while the functions that return an int hand
 * back the errno value itself. Opening, reading, writing, truncating, syncing and unlocking go
 * through one helper that repeats a call cut short by a signal; waiting for a lock has its own
 * loop. FinalPath and ExecutableFolder read links under /proc, so they fail where it is not
 * mounted.
 */
#include "files/platformfile.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Nothing runs between the last try and the return, so errno still belongs to that try when the
// caller reads it. The call must report failure as -1.
template <typename Call> auto RetryOnInterrupt(Call call) {
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

// Used for open files and for paths alike, so a File's identity can be compared with that of a
// path. An inode number is unique only within its device, hence the pair.
FileStatus StatusFrom(const struct stat& info) {
    FileStatus status;
    status.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                  : S_ISDIR(info.st_mode) ? FileKind::Directory
                                          : FileKind::Other;
    status.size = static_cast<std::int64_t>(info.st_size);
    status.names = static_cast<std::uint64_t>(info.st_nlink);
    return status;
}

int Flags(OpenMode mode) {
    // Never blocking, so a FIFO or a device at the path cannot hang the open.
    constexpr int always = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case OpenMode::Read:
        return always | O_RDONLY;
    case OpenMode::ReadNoFollow:
        // O_NOFOLLOW concerns only the last part of the path: links among the folders above are
        // still followed.
        return always | O_RDONLY | O_NOFOLLOW;
    case OpenMode::AppendExisting:
        return always | O_RDWR | O_APPEND;
    case OpenMode::AppendCreateNew:
        // With O_EXCL even a dangling link at the path counts as something there, and the open
        // fails with EEXIST.
        return always | O_RDWR | O_APPEND | O_CREAT | O_EXCL;
    case OpenMode::AppendThroughLink:
        // Without O_EXCL the open goes through a dangling link and creates its target; a file
        // already there is simply opened.
        return always | O_RDWR | O_APPEND | O_CREAT;
    case OpenMode::CreateNewNoFollow:
        return always | O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return always | O_RDONLY;
}

} // namespace

int File::Open(const QByteArray& path, OpenMode mode) {
    Close();
    // 0666 matters only when the call creates a file, and the umask takes bits away from it: 022
    // leaves 0644.
    handle = RetryOnInterrupt([&] { return ::open(path.constData(), Flags(mode), 0666); });
    return handle == -1 ? errno : 0;
}

void File::Close() {
    if (handle != -1)
        ::close(handle); // releases the lock
    handle = -1;
}

int File::Status(FileStatus& status) const {
    struct stat info = {};
    if (::fstat(handle, &info) == -1)
        return errno;
    status = StatusFrom(info);
    return 0;
}

std::int64_t File::Read(char* to, std::int64_t max) {
    return RetryOnInterrupt([&] { return ::read(handle, to, static_cast<size_t>(max)); });
}

std::int64_t File::ReadAt(char* to, std::int64_t max, std::int64_t offset) const {
    // pread leaves the descriptor's own position alone, so this can be mixed with Read.
    return RetryOnInterrupt([&] { return ::pread(handle, to, static_cast<size_t>(max), offset); });
}

std::int64_t File::Append(const char* from, std::int64_t count) {
    // May write fewer bytes than count, for instance on a nearly full disk; the caller has to send
    // the rest.
    return RetryOnInterrupt([&] { return ::write(handle, from, static_cast<size_t>(count)); });
}

namespace {

// flock has no time limit of its own, so this asks without blocking and sleeps 2 ms between tries.
// The first try comes before the clock is looked at, so a wait of 0 still gets one. With a wait of
// 5 ms the tries come at about 0, 2, 4 and 6 ms, and the last one gives up.
int LockAs(int handle, int kind, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(handle, kind | LOCK_NB) == -1) {
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return reason;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

} // namespace

int File::Lock(std::chrono::milliseconds wait) {
    return LockAs(static_cast<int>(handle), LOCK_EX, wait);
}

int File::LockShared(std::chrono::milliseconds wait) {
    return LockAs(static_cast<int>(handle), LOCK_SH, wait);
}

int File::Unlock() {
    return RetryOnInterrupt([&] { return ::flock(static_cast<int>(handle), LOCK_UN); }) == -1 ? errno : 0;
}

int File::Truncate(std::int64_t size) {
    return RetryOnInterrupt([&] { return ::ftruncate(handle, size); }) == -1 ? errno : 0;
}

int File::Sync() {
    return RetryOnInterrupt([&] { return ::fsync(handle); }) == -1 ? errno : 0;
}

int File::FinalPath(QByteArray& path) const {
    // The kernel's own name for the open file: its path with every link resolved.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(static_cast<qlonglong>(handle));
    QByteArray target(4096, '\0');
    for (;;) {
        // readlink cuts a long name without an error and adds no closing zero. Only a result
        // shorter than the buffer is surely whole; one of exactly 4096 bytes is read again with
        // 8192.
        const ssize_t got = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
        if (got < 0)
            return errno;
        if (got < target.size()) {
            target.truncate(got);
            break;
        }
        target.resize(target.size() * 2);
    }
    // A pipe, for example, shows as "pipe:[123]", with no separator in front.
    if (target.isEmpty() || target[0] != PathSeparator)
        return ENOENT; // not a file in a folder (a removed one shows as "/path (deleted)", caught by callers)
    path = target;
    return 0;
}

int File::ShareAccessOf(const File& model) {
    struct stat info = {};
    if (::fstat(static_cast<int>(model.handle), &info) == -1)
        return errno;
    // The group first: a member of the roster's group may give it to the note; anyone else keeps their own.
    const int grouped =
        ::fchown(static_cast<int>(handle), static_cast<uid_t>(-1), info.st_gid) == -1 ? errno : 0;
    // The mask keeps only read and write bits: a model with 0755 gives 0644. Unlike the mode given
    // to open, this one is not cut by the umask.
    if (::fchmod(static_cast<int>(handle), info.st_mode & 0666) == -1)
        return errno;
    // Not being allowed to give the group away is no failure. Another fchown error is reported,
    // though the permissions have been set by then.
    return grouped == EPERM ? 0 : grouped;
}

int StatusOf(const QByteArray& path, FileStatus& status) {
    struct stat info = {};
    if (::stat(path.constData(), &info) == -1)
        return errno;
    status = StatusFrom(info);
    return 0;
}

int RemoveName(const QByteArray& path) {
    return ::unlink(path.constData()) == -1 ? errno : 0;
}

int SyncFolder(const QByteArray& folder) {
    File handle;
    // An empty folder stands for the current one, as for a file name without a folder part.
    if (const int reason = handle.Open(folder.isEmpty() ? QByteArray(".") : folder, OpenMode::Read))
        return reason;
    return handle.Sync();
}

// Works on the text alone: "/opt/game/wrs" gives "/opt/game", "/wrs" gives "/", and "wrs" gives
// nothing. MakeFolders uses it too, to climb to the folder above.
QByteArray FolderOfExecutablePath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf(PathSeparator);
    if (slash < 0)
        return {};
    return slash == 0 ? QByteArray(1, PathSeparator) : path.left(slash);
}

std::optional<QByteArray> ExecutableFolder() {
    QByteArray link(4096, '\0');
    for (;;) {
        const ssize_t got = ::readlink("/proc/self/exe", link.data(), static_cast<size_t>(link.size()));
        if (got <= 0)
            return std::nullopt;
        if (got < link.size()) {
            link.truncate(got);
            break;
        }
        link.resize(link.size() * 2); // the name may have been cut: try again with more room
    }
    QByteArray folder = FolderOfExecutablePath(link);
    if (folder.isEmpty() || folder[0] != PathSeparator)
        return std::nullopt;
    return folder;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

int MakeFolders(const QByteArray& folder) {
    struct stat info = {};
    if (::stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    const QByteArray above = FolderOfExecutablePath(folder);
    // The climb ends at a folder that exists, at "/", which is its own parent, or at a relative
    // name with nothing above it.
    if (!above.isEmpty() && above != folder) {
        if (const int reason = MakeFolders(above))
            return reason;
    }
    // EEXIST is success: another program may have made the folder since the stat, or the path ends
    // in a separator. For "/a/b/" the folder above is "/a/b", already made by the inner call.
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

int RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    // One step: no moment in which the file has both names, which a game opening it then would refuse.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int reason = errno;
    // Other reasons are final, above all EEXIST, which means that the name is taken.
    if (reason != EINVAL && reason != ENOSYS)
        return reason;
    // A kernel or file system without that rename: a second name, which link gives only when nothing has
    // it yet, then the first name goes. Should that fail, the second name goes again, so that from alone
    // names the file, as before the call.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) == 0)
        return 0;
    // Kept now, because the calls below may overwrite errno.
    const int failed = errno;
    struct stat ours = {};
    struct stat there = {};
    if (::stat(from.constData(), &ours) == 0 && ::lstat(to.constData(), &there) == 0 &&
        ours.st_dev == there.st_dev && ours.st_ino == there.st_ino)
        ::unlink(to.constData()); // only the name this call made, never a file someone put there since
    return failed;
}

std::optional<QByteArray> UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return QByteArray(data);
    const char* home = std::getenv("HOME");
    QByteArray folder;
    if (home && home[0] == '/') {
        folder = home;
    } else if (const struct passwd* user = ::getpwuid(::getuid());
               user && user->pw_dir && user->pw_dir[0] == '/') {
        // Copied into folder at once, since getpwuid's result lies in storage that its next call
        // may overwrite.
        folder = user->pw_dir;
    } else {
        return std::nullopt;
    }
    // "/home/u//" becomes "/home/u", while a lone "/" stays and is turned into an empty prefix
    // below, giving "/.local/share" rather than "//.local/share".
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return (folder == "/" ? QByteArray() : folder) + "/.local/share";
}

QString UserName() {
    const uid_t uid = ::geteuid();
    if (const struct passwd* user = ::getpwuid(uid); user && user->pw_name && user->pw_name[0])
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

QByteArray EncodePath(const QString& path) {
    return QFile::encodeName(path);
}

QString DecodePath(const QByteArray& path) {
    return QFile::decodeName(path);
}

} // namespace platform
