#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Windows-1252, the 8-bit code page of the game's text files, through Qt's (ICU) converter.

// Why this Qt cannot convert Windows-1252, or nothing when it can. Every other Windows-1252 call
// below needs the converter.
std::optional<QString> Windows1252Unavailable();

// The text of bytes. Every one of the 256 byte values stands for its own character, so decoding never
// fails and encoding the result gives the same bytes back.
QString DecodeWindows1252(QByteArrayView bytes);

// The bytes of text, or nothing when a character has no Windows-1252 byte; *unfit then holds the
// first such character. Never substitutes a character.
std::optional<QByteArray> EncodeWindows1252(QStringView text, QString* unfit = nullptr);

// The system's words for an errno value ("No such file or directory").
QString SystemReason(int errnum);

// Splits a byte stream into lines. A line ends at CR LF, at a lone CR or at a lone LF; the line end is
// not part of the line. A last line without a line end is a line all the same; nothing follows the last
// line end. Memory stays bounded by the longest line, whatever the stream's length.
class LineReader {
public:
    // Reads up to max bytes into to: how many it read, 0 at the end, -1 on failure with errno set.
    using Source = std::function<std::int64_t(char* to, std::int64_t max)>;

    // sizeHint: about how many bytes the source holds, so a short source gets a small buffer.
    explicit LineReader(Source source, std::int64_t sizeHint = 64 * 1024);

    // The next line, valid until the next call. False at the end or when a read failed (see error()).
    bool ReadLine(QByteArrayView& line);

    // True once every line has been read, or a read has failed.
    bool AtEndOfFile();

    // The errno of a failed read, 0 when none failed.
    int error() const { return failure; }

    // How many lines ReadLine has returned.
    std::int64_t linesRead() const { return lines; }

private:
    bool fill();
    bool TakeLine(QByteArrayView& line, qsizetype lineEnd, qsizetype next);

    Source source;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    bool sourceDone = false;
    int failure = 0;
    std::int64_t lines = 0;
};

// A LineReader over bytes in memory; the bytes must outlive it.
LineReader MemoryLineReader(QByteArrayView bytes);

// A file opened for reading, closed when destroyed. It reads no more than the size the file had when it
// was opened, so neither a file that grows meanwhile nor a device can keep a reader going, and stops
// before an append that was cut short (see AppendFile).
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { CloseFile(); }

    // 0, or the errno of the failure; a folder at the path is EISDIR.
    int OpenForInput(const QString& path);

    // The lines of the open file from its start.
    LineReader& reader() { return *lineReader; }

    void CloseFile();

private:
    int fd = -1;
    std::int64_t remaining = 0;
    std::optional<LineReader> lineReader;
};

// A file opened for appending under an exclusive advisory lock (flock), created when missing. What
// WriteLine queues goes out in one write at Commit; a write that fails part-way is cut back, so the file
// keeps exactly its earlier bytes. A process killed inside Commit leaves a note "<file>.saving" beside
// the file: InputFile then reads only the bytes before that append, and the next OpenForAppend cuts
// them back to that size. Closed, and the lock released, when destroyed.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { CloseFile(); }

    // 0, or the errno of the failure; a folder at the path is EISDIR. Waits up to lockWait for a lock
    // held by someone else, then gives up with EWOULDBLOCK.
    int OpenForAppend(const QString& path, std::chrono::milliseconds lockWait);

    // The file's size when the lock was taken.
    std::int64_t size() const { return sizeAtOpen; }

    // The file's earlier content from its start, up to size().
    LineReader ReadBack() const;

    // The file's last byte, or nothing when it is empty or cannot be read.
    std::optional<char> LastByte() const;

    // Queues bytes as they are.
    void Write(QByteArrayView bytes) { pending.append(bytes); }

    // Queues a line and its CR LF.
    void WriteLine(QByteArrayView line);

    // Writes everything queued in one write: 0, or the errno of the failure.
    int Commit();

    void CloseFile();

private:
    int fd = -1;
    std::int64_t sizeAtOpen = 0;
    QByteArray pending;
    QByteArray notePath; // "<file>.saving", for a regular file
    std::uint64_t inode = 0;
};
