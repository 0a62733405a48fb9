#include "files/linecount.h"

#include "files/lineends.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// True when the last `lines` lines of the stream are all empty, from its last bytes `tail`, which start at
// the stream's offset tailStart and hold at least 2 * lines + 1 bytes unless they start at 0.
bool LastLinesEmpty(const QByteArray& tail, std::int64_t tailStart, std::int64_t lines) {
    // Backwards, one line end at a time: an empty line is a line end right after the one before it. A LF
    // after a CR is one CR LF, as read forwards.
    if (lines == 0)
        return true;
    qsizetype at = tail.size();
    for (std::int64_t line = 0; line < lines; ++line) {
        if (at == 0)
            return false;
        const char c = tail[at - 1];
        if (c == '\n')
            at -= at >= 2 && tail[at - 2] == '\r' ? 2 : 1;
        else if (c == '\r')
            at -= 1;
        else
            return false; // a line with text, or the last one without a line end
    }
    // The first of them is empty too: nothing stands between it and the line end before it.
    return at == 0 ? tailStart == 0 : IsLineEnd(tail[at - 1]);
}

} // namespace

LineCount CountLines(const LineReader::Source& source, int recordLines, std::int64_t longest,
                     std::int64_t block) {
    // Within a block no line is longer than the block: only the lines across its edges need measuring.
    block = std::clamp<std::int64_t>(block, 1, std::max<std::int64_t>(longest + 1, 1));
    const qsizetype kept = 2 * static_cast<qsizetype>(recordLines) + 2;
    QByteArray buffer(static_cast<qsizetype>(block), Qt::Uninitialized);
    QByteArray tail; // the last bytes read, for the empty lines at the end
    LineCount count;
    LineEndCounts counts;
    std::int64_t offset = 0;   // bytes read so far
    std::int64_t lastEnd = -1; // the offset of the last CR or LF read
    bool lastWasCr = false;
    for (;;) {
        const std::int64_t got = source(buffer.data(), block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            count.error = errno ? errno : EIO;
            return count;
        }
        if (got == 0)
            break;
        const char* bytes = buffer.constData();
        const std::int64_t linesBefore = counts.lineEnds();
        const char* first = FindLineEnd(bytes, bytes + got);
        if (first != bytes + got) {
            // The line that ends here started after the last line end of the blocks before.
            if (offset + (first - bytes) - lastEnd - 1 > longest) {
                count.lines = linesBefore;
                count.overlongLine = linesBefore + 1;
                return count;
            }
            lastEnd = offset + (FindLastLineEnd(first, bytes + got) - bytes);
        }
        counts.crlf += lastWasCr && bytes[0] == '\n';
        CountLineEnds(bytes, got, counts);
        offset += got;
        lastWasCr = bytes[got - 1] == '\r';
        if (offset - lastEnd - 1 > longest) { // a line with no end so far is too long already
            count.lines = counts.lineEnds();
            count.overlongLine = count.lines + 1;
            return count;
        }
        if (got >= kept)
            tail = QByteArray(bytes + got - kept, kept);
        else
            tail = (tail + QByteArray(bytes, static_cast<qsizetype>(got))).right(kept);
    }
    // A last line without a line end is a line all the same.
    count.lines = counts.lineEnds() + (offset > lastEnd + 1 ? 1 : 0);
    const std::int64_t tailLines = recordLines > 0 ? count.lines % recordLines : 0;
    count.tailEmpty = LastLinesEmpty(tail, offset - tail.size(), tailLines);
    return count;
}

LineCount CountFileLines(const platform::File& file, std::int64_t size, int recordLines) {
    return CountLines(FileSource(file, size), recordLines, LongestLine,
                      std::min<std::int64_t>(LineCountBlock, std::max<std::int64_t>(size, 1)));
}
