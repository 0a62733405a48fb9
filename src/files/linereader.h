#pragma once

#include "files/platformfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

// The longest line the game reads or writes, in bytes without its line end: what one text box holds.
// A longer line is not read, so memory stays bounded whatever a file holds.
inline constexpr std::int64_t LongestLine = 1024 * 1024;

// Splits a byte stream into lines. A line ends at CR LF, at a lone CR or at a lone LF; the line end is
// not part of the line. A last line without a line end is a line all the same; nothing follows the last
// line end. Reading stops at a line longer than the longest allowed (see overlongLine()), so memory
// stays bounded by about twice that, whatever the stream's length.
class LineReader {
public:
    // Reads up to max bytes into to: how many it read, 0 at the end, -1 on failure with errno set.
    using Source = std::function<std::int64_t(char* to, std::int64_t max)>;

    // sizeHint: about how many bytes the source holds, so a short source gets a small buffer.
    explicit LineReader(Source source, std::int64_t sizeHint = 64 * 1024, std::int64_t longest = LongestLine);

    // The next line, valid until the next call. False at the end, when a read failed (see error()) or at
    // a line that is too long (see overlongLine()).
    bool ReadLine(QByteArrayView& line);

    // True once every line has been read, or reading has stopped.
    bool AtEndOfFile();

    // The errno of a failed read, 0 when none failed.
    int error() const { return failure; }

    // The number, from 1, of a line longer than allowed at which reading stopped; 0 when none.
    std::int64_t overlongLine() const { return overlong; }

    // How many lines ReadLine has returned.
    std::int64_t linesRead() const { return lines; }

    // Where the line ReadLine returned last starts: its byte offset from the stream's start.
    std::int64_t lineOffset() const { return lastLineOffset; }

private:
    bool fill();
    bool TakeLine(QByteArrayView& line, qsizetype lineEnd, qsizetype next);

    Source source;
    std::int64_t longest;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    bool sourceDone = false;
    int failure = 0;
    std::int64_t overlong = 0;
    std::int64_t lines = 0;
    std::int64_t dropped = 0; // bytes of the stream moved out of the buffer's front
    std::int64_t lastLineOffset = 0;
};

// A LineReader over bytes in memory; the bytes must outlive it.
LineReader MemoryLineReader(QByteArrayView bytes, std::int64_t longest = LongestLine);

// The bytes of an open file's first size bytes from the byte offset from on, read at their offsets, as
// a LineReader's source (or for reading in blocks); the file must outlive it.
LineReader::Source FileSource(const platform::File& file, std::int64_t size, std::int64_t from = 0);

// The lines of an open file's first size bytes from the byte offset from on, read at their offsets; the
// file must outlive it.
LineReader FileLineReader(const platform::File& file, std::int64_t size, std::int64_t from = 0);
