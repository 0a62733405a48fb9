#include "files/linereader.h"

#include "files/lineends.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;

} // namespace

LineReader::LineReader(Source source, std::int64_t sizeHint, std::int64_t longest)
    : source(std::move(source)), longest(longest) {
    // One byte more than the hint, so the read that finds the end needs no larger buffer.
    buffer.resize(static_cast<qsizetype>(std::clamp<std::int64_t>(sizeHint + 1, 16, ChunkSize)));
}

bool LineReader::fill() {
    if (sourceDone)
        return false;
    if (begin > 0) { // keep the unread rest at the front
        std::copy(buffer.cbegin() + begin, buffer.cbegin() + end, buffer.begin());
        dropped += begin;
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
    if (overlong)
        return false;
    qsizetype scanned = 0; // bytes after begin known to hold no line end
    for (;;) {
        const char* base = buffer.constData();
        const char* found = FindLineEnd(base + begin + scanned, base + end);
        if (found != base + end) {
            const qsizetype at = found - base;
            // A CR that ends the buffer may be the first half of a CR LF: look at the next byte first.
            if (*found == '\n' || at + 1 < end || sourceDone) {
                if (at - begin > longest)
                    break;
                qsizetype next = at + 1;
                if (*found == '\r' && next < end && base[next] == '\n')
                    ++next;
                return TakeLine(line, at, next);
            }
        }
        scanned = found - (base + begin);
        if (scanned > longest)
            break;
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
    overlong = lines + 1;
    sourceDone = true;
    buffer = QByteArray(); // the long line is not kept
    begin = end = 0;
    return false;
}

bool LineReader::TakeLine(QByteArrayView& line, qsizetype lineEnd, qsizetype next) {
    line = QByteArrayView(buffer.constData() + begin, lineEnd - begin);
    lastLineOffset = dropped + begin;
    begin = next;
    ++lines;
    return true;
}

bool LineReader::AtEndOfFile() {
    if (failure || overlong)
        return true;
    while (begin == end)
        if (!fill())
            return true;
    return false;
}

LineReader MemoryLineReader(QByteArrayView bytes, std::int64_t longest) {
    return LineReader(
        [bytes, offset = qsizetype(0)](char* to, std::int64_t max) mutable -> std::int64_t {
            const qsizetype count = std::min<qsizetype>(max, bytes.size() - offset);
            std::copy_n(bytes.data() + offset, count, to);
            offset += count;
            return count;
        },
        bytes.size(), longest);
}

LineReader::Source FileSource(const platform::File& file, std::int64_t size, std::int64_t from) {
    return [&file, size, offset = from](char* to, std::int64_t max) mutable -> std::int64_t {
        const std::int64_t want = std::min(max, size - offset);
        if (want <= 0)
            return 0;
        const std::int64_t got = file.ReadAt(to, want, offset);
        if (got > 0)
            offset += got;
        return got;
    };
}

LineReader FileLineReader(const platform::File& file, std::int64_t size, std::int64_t from) {
    return LineReader(FileSource(file, size, from), size - from);
}
