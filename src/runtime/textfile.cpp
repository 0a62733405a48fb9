#include "runtime/textfile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* CodePage = "windows-1252";
constexpr qsizetype ChunkSize = 64 * 1024;

// While an append is being written, a note beside the file ("<file>.saving") holds the file's inode and
// its sizes before and after the append. A process killed inside the write (a long write can stop part
// of the way) leaves the note behind: readers then stop at the earlier size, and the next append cuts
// the partial record off. So a record that was being saved is whole or absent, never half there.
struct SaveNote {
    std::uint64_t inode = 0;
    std::int64_t before = 0;
    std::int64_t after = 0;
};

QByteArray SaveNotePath(const QString& path) {
    return QFile::encodeName(path) + ".saving";
}

std::optional<SaveNote> ReadSaveNote(const QByteArray& notePath) {
    const int fd = ::open(notePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return std::nullopt;
    char text[96] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    SaveNote note;
    unsigned long long inode = 0;
    long long before = 0;
    long long after = 0;
    // A note cut short by a kill lacks its line end and counts as no note: the append had not begun.
    if (got <= 0 || text[got - 1] != '\n' ||
        std::sscanf(text, "%llu %lld %lld", &inode, &before, &after) != 3)
        return std::nullopt;
    note.inode = inode;
    note.before = before;
    note.after = after;
    return note;
}

bool WriteSaveNote(const QByteArray& notePath, const SaveNote& note) {
    const int fd = ::open(notePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd == -1)
        return false;
    char text[96];
    const int length =
        std::snprintf(text, sizeof text, "%llu %lld %lld\n", static_cast<unsigned long long>(note.inode),
                      static_cast<long long>(note.before), static_cast<long long>(note.after));
    const bool written = ::write(fd, text, static_cast<size_t>(length)) == length;
    ::close(fd);
    return written;
}

// The size up to which the file holds whole appends: its size, or the size before an append that was
// cut short. A note about another file (replaced since) or another size is stale and ignored.
std::int64_t WholeSize(const QByteArray& notePath, const struct stat& info) {
    const auto note = ReadSaveNote(notePath);
    if (note && note->inode == info.st_ino && info.st_size > note->before && info.st_size <= note->after)
        return note->before;
    return info.st_size;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Encodes with a fresh encoder (its error flag is sticky) and checks the way back: ICU drops a lone
// surrogate without reporting it, and the way back catches that too.
std::optional<QByteArray> EncodeExactly(QStringView text) {
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError() || DecodeWindows1252(bytes) != text)
        return std::nullopt;
    return bytes;
}

int RetryOnInterrupt(const std::function<int()>& call) {
    int result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

} // namespace

std::optional<QString> Windows1252Unavailable() {
    // Every byte must decode to a character of its own that encodes back to it, or names written and
    // read back would not compare equal.
    static const bool available = [] {
        if (!QStringDecoder(CodePage).isValid() || !QStringEncoder(CodePage).isValid())
            return false;
        QByteArray every(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            every[byte] = static_cast<char>(byte);
        const QString text = QStringDecoder(CodePage).decode(every);
        return text.size() == 256 && EncodeExactly(text) == every;
    }();
    if (available)
        return std::nullopt;
    return QStringLiteral("This build of Qt cannot convert Windows-1252 text exactly (Qt needs ICU for it).");
}

QString DecodeWindows1252(QByteArrayView bytes) {
    if (IsAscii(bytes)) // the same characters in every code page, and much faster
        return QString::fromLatin1(bytes.data(), bytes.size());
    thread_local QStringDecoder decoder(CodePage); // one byte per character: no state carries over
    return decoder.decode(bytes);
}

std::optional<QByteArray> EncodeWindows1252(QStringView text, QString* unfit) {
    if (auto bytes = EncodeExactly(text))
        return bytes;
    if (unfit) {
        unfit->clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView character = text.mid(i, length);
            if (!EncodeExactly(character)) {
                *unfit = character.toString();
                break;
            }
            i += length - 1;
        }
    }
    return std::nullopt;
}

QString SystemReason(int errnum) {
    return QString::fromStdString(std::generic_category().message(errnum));
}

LineReader::LineReader(Source source, std::int64_t sizeHint) : source(std::move(source)) {
    // One byte more than the hint, so the read that finds the end needs no larger buffer.
    buffer.resize(static_cast<qsizetype>(std::clamp<std::int64_t>(sizeHint + 1, 16, ChunkSize)));
}

bool LineReader::fill() {
    if (sourceDone)
        return false;
    if (begin > 0) { // keep the unread rest at the front
        std::copy(buffer.cbegin() + begin, buffer.cbegin() + end, buffer.begin());
        end -= begin;
        begin = 0;
    }
    if (end == buffer.size()) // a line longer than the buffer
        buffer.resize(buffer.size() * 2);
    std::int64_t got;
    do
        got = source(buffer.data() + end, buffer.size() - end);
    while (got == -1 && errno == EINTR);
    if (got <= 0) {
        sourceDone = true;
        failure = got < 0 ? (errno ? errno : EIO) : 0;
        return false;
    }
    end += got;
    return true;
}

bool LineReader::ReadLine(QByteArrayView& line) {
    qsizetype scanned = 0; // bytes after begin known to hold no line end
    for (;;) {
        const char* base = buffer.constData();
        const char* found = std::find_if(base + begin + scanned, base + end, IsLineEnd);
        if (found != base + end) {
            const qsizetype at = found - base;
            // A CR that ends the buffer may be the first half of a CR LF: look at the next byte first.
            if (*found == '\n' || at + 1 < end || sourceDone) {
                qsizetype next = at + 1;
                if (*found == '\r' && next < end && base[next] == '\n')
                    ++next;
                return TakeLine(line, at, next);
            }
        }
        scanned = found - (base + begin);
        if (!fill()) {
            if (failure)
                return false;
            if (scanned < end - begin)
                continue; // the CR at the end: with the source done, it ends the line
            if (begin == end)
                return false; // nothing follows the last line end
            return TakeLine(line, end, end);
        }
    }
}

bool LineReader::TakeLine(QByteArrayView& line, qsizetype lineEnd, qsizetype next) {
    line = QByteArrayView(buffer.constData() + begin, lineEnd - begin);
    begin = next;
    ++lines;
    return true;
}

bool LineReader::AtEndOfFile() {
    if (failure)
        return true;
    while (begin == end)
        if (!fill())
            return true;
    return false;
}

LineReader MemoryLineReader(QByteArrayView bytes) {
    return LineReader(
        [bytes, offset = qsizetype(0)](char* to, std::int64_t max) mutable -> std::int64_t {
            const qsizetype count = std::min<qsizetype>(max, bytes.size() - offset);
            std::copy_n(bytes.data() + offset, count, to);
            offset += count;
            return count;
        },
        bytes.size());
}

int InputFile::OpenForInput(const QString& path) {
    CloseFile();
    // Not blocking, so a FIFO at the path cannot hang the open; it reads as empty.
    fd = RetryOnInterrupt(
        [&] { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd == -1)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) == -1 || S_ISDIR(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : errno;
        CloseFile();
        return reason;
    }
    remaining = S_ISREG(info.st_mode) ? WholeSize(SaveNotePath(path), info) : 0;
    lineReader.emplace(
        [this](char* to, std::int64_t max) -> std::int64_t {
            const std::int64_t want = std::min(max, remaining);
            if (want == 0)
                return 0;
            const ssize_t got = ::read(fd, to, static_cast<size_t>(want));
            if (got > 0)
                remaining -= got;
            return got;
        },
        remaining);
    return 0;
}

void InputFile::CloseFile() {
    lineReader.reset();
    if (fd != -1)
        ::close(fd);
    fd = -1;
}

int AppendFile::OpenForAppend(const QString& path, std::chrono::milliseconds lockWait) {
    CloseFile();
    fd = RetryOnInterrupt([&] {
        return ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    });
    if (fd == -1)
        return errno;
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) == -1) {
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            CloseFile();
            return reason;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    struct stat info {};
    if (::fstat(fd, &info) == -1) {
        const int reason = errno;
        CloseFile();
        return reason;
    }
    sizeAtOpen = S_ISREG(info.st_mode) ? info.st_size : 0;
    if (S_ISREG(info.st_mode)) {
        notePath = SaveNotePath(path);
        inode = info.st_ino;
        const std::int64_t whole = WholeSize(notePath, info);
        if (whole < sizeAtOpen) {
            if (::ftruncate(fd, whole) == -1) {
                const int reason = errno;
                CloseFile();
                return reason;
            }
            sizeAtOpen = whole;
        }
        ::unlink(notePath.constData()); // left by an append that was cut short, or stale
    }
    return 0;
}

LineReader AppendFile::ReadBack() const {
    return LineReader(
        [fd = fd, size = sizeAtOpen, offset = std::int64_t(0)](char* to,
                                                               std::int64_t max) mutable -> std::int64_t {
            const std::int64_t want = std::min(max, size - offset);
            if (want == 0)
                return 0;
            const ssize_t got = ::pread(fd, to, static_cast<size_t>(want), offset);
            if (got > 0)
                offset += got;
            return got;
        },
        sizeAtOpen);
}

std::optional<char> AppendFile::LastByte() const {
    char byte = 0;
    if (sizeAtOpen == 0 || ::pread(fd, &byte, 1, sizeAtOpen - 1) != 1)
        return std::nullopt;
    return byte;
}

void AppendFile::WriteLine(QByteArrayView line) {
    pending.append(line);
    pending.append("\r\n", 2);
}

int AppendFile::Commit() {
    qsizetype written = 0;
    int reason = 0;
    // Without the note (a folder that takes no new file) the append is still made, unguarded.
    const bool noted = !notePath.isEmpty() && !pending.isEmpty() &&
                       WriteSaveNote(notePath, {inode, sizeAtOpen, sizeAtOpen + pending.size()});
    while (written < pending.size()) {
        const ssize_t got =
            ::write(fd, pending.constData() + written, static_cast<size_t>(pending.size() - written));
        if (got == -1 && errno == EINTR)
            continue;
        if (got <= 0) {
            reason = got == 0 ? EIO : errno;
            break;
        }
        written += got;
    }
    pending.clear();
    if (reason != 0 && written > 0)
        (void)::ftruncate(fd, sizeAtOpen); // cut a partial write back
    if (noted)
        ::unlink(notePath.constData());
    return reason;
}

void AppendFile::CloseFile() {
    pending.clear();
    if (fd != -1)
        ::close(fd); // releases the lock
    fd = -1;
    sizeAtOpen = 0;
    notePath.clear();
    inode = 0;
}
