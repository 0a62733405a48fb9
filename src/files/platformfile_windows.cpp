#include "files/platformfile.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include <windows.h>

// Paths are UTF-8 bytes here, turned into the system's UTF-16 names at each call.

namespace platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t FromHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// The errno value closest to a system error, so the callers above need one set of reasons.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DELETE_PENDING:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
        return FileInUse;
    case ERROR_LOCK_VIOLATION:
        return EWOULDBLOCK;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return WindowsErrorBase - static_cast<int>(error & 0xffff); // its own words are shown
    }
}

// The Windows error an errno value of ErrnoOf stands for, for its words.
DWORD WindowsErrorOf(int errnum) {
    if (errnum < WindowsErrorBase + 1 && errnum > WindowsErrorBase - 0x10000)
        return static_cast<DWORD>(WindowsErrorBase - errnum);
    switch (errnum) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EISDIR: // Windows opens no folder for writing, and says only this
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case FileInUse:
        return ERROR_SHARING_VIOLATION;
    case EWOULDBLOCK:
        return ERROR_LOCK_VIOLATION;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENOTDIR:
        return ERROR_DIRECTORY;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EMFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EIO:
        return ERROR_GEN_FAILURE;
    default:
        return 0;
    }
}

int LastErrno() {
    return ErrnoOf(GetLastError());
}

// Paths this long and longer are given to the system in their extended form, "\\?\C:\..." or
// "\\?\UNC\server\...", which it takes up to 32,767 characters long whatever the setting for long paths:
// without it, CreateDirectoryW stops at MAX_PATH - 12 and the rest at MAX_PATH.
constexpr std::size_t ExtendedFrom = MAX_PATH - 12;

std::wstring WidePath(const QByteArray& path) {
    const std::wstring wide = DecodePath(path).toStdWString();
    if (wide.size() < ExtendedFrom || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    // The system parses no extended path ("." and ".." stay, "/" is no separator): made from the full path.
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (got == 0 || got >= full.size())
        return wide;
    full.resize(got);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return wide;
}

QByteArray Utf8Path(const wchar_t* path, std::size_t length) {
    return QString::fromWCharArray(path, static_cast<qsizetype>(length)).toUtf8();
}

FileStatus StatusFrom(const BY_HANDLE_FILE_INFORMATION& info, DWORD type) {
    FileStatus status;
    status.identity = {info.dwVolumeSerialNumber,
                       (std::uint64_t(info.nFileIndexHigh) << 32) | std::uint64_t(info.nFileIndexLow)};
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory
                  : type == FILE_TYPE_DISK                           ? FileKind::Regular
                                                                     : FileKind::Other;
    status.size = static_cast<std::int64_t>((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    status.names = info.nNumberOfLinks;
    return status;
}

int StatusOfHandle(HANDLE handle, FileStatus& status) {
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) { // a pipe, a console or a device has no file information
        status = FileStatus{};
        status.kind = FileKind::Other;
        return 0;
    }
    if (!GetFileInformationByHandle(handle, &info))
        return LastErrno();
    status = StatusFrom(info, type);
    return 0;
}

struct Access {
    DWORD access;
    DWORD disposition;
    DWORD flags;
};

Access AccessFor(OpenMode mode) {
    // Folders open too (backup semantics), as they do on POSIX: the callers then see a folder and say so.
    constexpr DWORD always = FILE_FLAG_BACKUP_SEMANTICS;
    switch (mode) {
    case OpenMode::Read:
        return {GENERIC_READ, OPEN_EXISTING, always};
    case OpenMode::ReadNoFollow:
        return {GENERIC_READ, OPEN_EXISTING, always | FILE_FLAG_OPEN_REPARSE_POINT};
    case OpenMode::AppendExisting:
        return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, always};
    case OpenMode::AppendCreateNew:
        return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, always};
    case OpenMode::AppendThroughLink:
        return {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, always};
    case OpenMode::CreateNewNoFollow:
        return {GENERIC_WRITE, CREATE_NEW, always | FILE_FLAG_OPEN_REPARSE_POINT};
    }
    return {GENERIC_READ, OPEN_EXISTING, always};
}

bool IsReparsePoint(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The one byte the lock covers: far past any data, so a locked roster can still be read by others
// (Windows locks are mandatory for the bytes they cover), while every appender waits for the same byte.
constexpr DWORD LockOffsetLow = 0xfffffffe;
constexpr DWORD LockOffsetHigh = 0x7fffffff;

} // namespace

QString WindowsWords(int errnum) {
    const DWORD error = WindowsErrorOf(errnum);
    QString words;
    if (error != 0) {
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                                FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length > 0 && text)
            words = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
        LocalFree(text);
        while (words.endsWith(u'.'))
            words.chop(1);
    }
    if (words.isEmpty())
        words = error != 0 ? QStringLiteral("Windows error %1").arg(error)
                           : QStringLiteral("error %1").arg(errnum);
    // Windows' words for a sharing violation speak of a "process": say plainly what the player can act on.
    if (errnum == FileInUse || errnum == EWOULDBLOCK)
        return QStringLiteral("it is in use by another program (%1)").arg(words);
    return words;
}

int File::Open(const QByteArray& path, OpenMode mode) {
    Close();
    const Access access = AccessFor(mode);
    // Shared for reading, writing and removing, as a file is on POSIX; the lock keeps appenders apart.
    const HANDLE opened = CreateFileW(WidePath(path).c_str(), access.access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      access.disposition, access.flags | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened for writing: say it is one, as POSIX does.
        const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EISDIR;
        return ErrnoOf(error);
    }
    const bool noFollow = mode == OpenMode::ReadNoFollow || mode == OpenMode::CreateNewNoFollow;
    if (noFollow && IsReparsePoint(opened)) {
        CloseHandle(opened);
        return ELOOP;
    }
    handle = FromHandle(opened);
    return 0;
}

void File::Close() {
    if (handle != -1)
        CloseHandle(AsHandle(handle)); // releases the lock
    handle = -1;
}

int File::Status(FileStatus& status) const {
    return StatusOfHandle(AsHandle(handle), status);
}

std::int64_t File::Read(char* to, std::int64_t max) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(max, 1 << 30));
    if (!ReadFile(AsHandle(handle), to, want, &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
            return 0;
        errno = ErrnoOf(error);
        return -1;
    }
    return got;
}

std::int64_t File::ReadAt(char* to, std::int64_t max, std::int64_t offset) const {
    // A positioned read moves the file pointer of a synchronous handle: put it back, as pread leaves it.
    LARGE_INTEGER position{};
    const LARGE_INTEGER zero{};
    if (!SetFilePointerEx(AsHandle(handle), zero, &position, FILE_CURRENT)) {
        errno = LastErrno();
        return -1;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffff);
    at.OffsetHigh = static_cast<DWORD>(std::uint64_t(offset) >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(max, 1 << 30));
    const BOOL read = ReadFile(AsHandle(handle), to, want, &got, &at);
    const DWORD error = read ? ERROR_SUCCESS : GetLastError();
    SetFilePointerEx(AsHandle(handle), position, nullptr, FILE_BEGIN);
    if (!read) {
        if (error == ERROR_HANDLE_EOF)
            return 0;
        errno = ErrnoOf(error);
        return -1;
    }
    return got;
}

std::int64_t File::Append(const char* from, std::int64_t count) {
    // Offset all ones: at the end of the file, whatever its size now, as O_APPEND writes.
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xffffffff;
    atEnd.OffsetHigh = 0xffffffff;
    DWORD written = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(count, 1 << 30));
    if (!WriteFile(AsHandle(handle), from, want, &written, &atEnd)) {
        errno = LastErrno();
        return -1;
    }
    return written;
}

namespace {

int LockAs(HANDLE handle, DWORD kind, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED at{};
        at.Offset = LockOffsetLow;
        at.OffsetHigh = LockOffsetHigh;
        if (LockFileEx(handle, kind | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return 0;
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return ErrnoOf(error);
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// The path of an open file from its name on its volume, with the drive that holds that volume and leads
// to this very file: where GetFinalPathNameByHandleW fails (Wine's, for every path past MAX_PATH).
int DrivePathOf(HANDLE handle, std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return LastErrno();
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, name, static_cast<DWORD>(buffer.size())))
        return LastErrno();
    const std::wstring onVolume(name->FileName, name->FileNameLength / sizeof(wchar_t));
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode); // a drive without its disk asks nothing
    int reason = ENOENT;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26 && reason != 0; ++letter) {
        if (!(drives & (1u << letter)))
            continue;
        const std::wstring root{wchar_t(L'A' + letter), L':', L'\\'};
        DWORD serial = 0;
        if (!GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) ||
            serial != info.dwVolumeSerialNumber)
            continue;
        const std::wstring candidate = root.substr(0, 2) + onVolume;
        const std::wstring wide = WidePath(QString::fromStdWString(candidate).toUtf8());
        const HANDLE there =
            CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (there == INVALID_HANDLE_VALUE)
            continue;
        BY_HANDLE_FILE_INFORMATION thereInfo{};
        if (GetFileInformationByHandle(there, &thereInfo) && SameFile(info, thereInfo)) {
            path = candidate;
            reason = 0;
        }
        CloseHandle(there);
    }
    SetThreadErrorMode(oldMode, nullptr);
    return reason;
}

// The path of an open file with its links resolved, without the "\\?\" that the call puts first.
int FinalPathOf(HANDLE handle, std::wstring& path) {
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got == 0) {
            const int reason = LastErrno();
            return DrivePathOf(handle, path) == 0 ? 0 : reason;
        }
        if (got < final.size()) {
            final.resize(got);
            break;
        }
        final.resize(got + 1);
    }
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0)
        final = final.substr(4);
    path = final;
    return 0;
}

} // namespace

int File::Lock(std::chrono::milliseconds wait) {
    return LockAs(AsHandle(handle), LOCKFILE_EXCLUSIVE_LOCK, wait);
}

int File::LockShared(std::chrono::milliseconds wait) {
    return LockAs(AsHandle(handle), 0, wait);
}

int File::Unlock() {
    OVERLAPPED at{};
    at.Offset = LockOffsetLow;
    at.OffsetHigh = LockOffsetHigh;
    return UnlockFileEx(AsHandle(handle), 0, 1, 0, &at) ? 0 : LastErrno();
}

int File::FinalPath(QByteArray& path) const {
    std::wstring final;
    if (const int reason = FinalPathOf(AsHandle(handle), final))
        return reason;
    path = Utf8Path(final.data(), final.size());
    return 0;
}

int File::ShareAccessOf(const File&) {
    // A new file takes its folder's access list, as the roster beside it did.
    return 0;
}

int File::Truncate(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(AsHandle(handle), FileEndOfFileInfo, &end, sizeof end))
        return LastErrno();
    return 0;
}

int File::Sync() {
    return FlushFileBuffers(AsHandle(handle)) ? 0 : LastErrno();
}

int StatusOf(const QByteArray& path, FileStatus& status) {
    const HANDLE opened =
        CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return LastErrno();
    const int reason = StatusOfHandle(opened, status);
    CloseHandle(opened);
    return reason;
}

int RemoveName(const QByteArray& path) {
    return DeleteFileW(WidePath(path).c_str()) ? 0 : LastErrno();
}

int SyncFolder(const QByteArray&) {
    // Windows flushes a folder's names only for an administrator; NTFS journals them on its own.
    return 0;
}

QByteArray FolderOfExecutablePath(const QByteArray& path) {
    const qsizetype separator = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    if (separator < 0)
        return {};
    return path.left(separator); // "C:" for a program at the top of a drive: "C:" + "\wrs.dat" is right
}

std::optional<QByteArray> ExecutableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0)
            return std::nullopt;
        if (got < name.size()) {
            name.resize(got);
            break;
        }
        name.resize(name.size() * 2); // the name was cut: try again with more room
    }
    // Links resolved: the final path of the program file, without the "\\?\" that the call puts first.
    const HANDLE program =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (program != INVALID_HANDLE_VALUE) {
        std::wstring final(name.size() + 64, L'\0');
        DWORD got = GetFinalPathNameByHandleW(program, final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got >= final.size()) {
            final.resize(got + 1);
            got = GetFinalPathNameByHandleW(program, final.data(), static_cast<DWORD>(final.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        }
        CloseHandle(program);
        if (got > 0 && got < final.size()) {
            final.resize(got);
            if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
                final = L"\\\\" + final.substr(8);
            else if (final.rfind(L"\\\\?\\", 0) == 0)
                final = final.substr(4);
            name = final;
        }
    }
    QByteArray folder = FolderOfExecutablePath(Utf8Path(name.data(), name.size()));
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

QString UserName() {
    wchar_t name[257];
    DWORD size = 257;
    if (GetUserNameW(name, &size) && size > 1)
        return QString::fromWCharArray(name, static_cast<qsizetype>(size - 1));
    return qEnvironmentVariable("USERNAME");
}

QByteArray EncodePath(const QString& path) {
    return QDir::toNativeSeparators(path).toUtf8();
}

QString DecodePath(const QByteArray& path) {
    return QString::fromUtf8(path);
}

void IgnoreFileSizeSignal() {
    // Windows has no such signal: a write past a limit fails with an error.
}

int MakeFolders(const QByteArray& folder) {
    const std::wstring wide = WidePath(folder);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
    const QByteArray above = FolderOfExecutablePath(folder);
    if (!above.isEmpty() && above != folder && !above.endsWith(':') && !above.endsWith('\\')) {
        if (const int reason = MakeFolders(above))
            return reason;
    }
    if (CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    return LastErrno();
}

int RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    // Without MOVEFILE_REPLACE_EXISTING, an existing file at to makes the move fail.
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return 0;
    return LastErrno();
}

std::optional<QByteArray> UserDataFolder() {
    // Qt asks the shell for the known folder of local application data (FOLDERID_LocalAppData).
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return EncodePath(folder);
}

} // namespace platform
