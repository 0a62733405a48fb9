#include "files/linecount.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SKARNOX_AVX2 1
#endif

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

struct Counts {
    std::int64_t cr = 0;
    std::int64_t lf = 0;
    std::int64_t crlf = 0; // a CR directly followed by an LF: one line end, not two
    std::int64_t lineEnds() const { return cr + lf - crlf; }
};

#if defined(__SSE2__)
std::int64_t Sum(__m128i bytes) {
    const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128()); // two 64-bit lanes
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}
#endif

#if defined(SKARNOX_AVX2)
std::int64_t Sum(__m256i bytes) __attribute__((target("avx2")));
std::int64_t Sum(__m256i bytes) {
    const __m256i sums = _mm256_sad_epu8(bytes, _mm256_setzero_si256()); // four 64-bit lanes
    return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
           _mm256_extract_epi64(sums, 3);
}

// As the loop below, thirty-two bytes at a time, where the processor has AVX2: how far it got.
std::int64_t CountWide(const char* bytes, std::int64_t n, Counts& counts) __attribute__((target("avx2")));
std::int64_t CountWide(const char* bytes, std::int64_t n, Counts& counts) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    std::int64_t at = 0;
    while (at + 33 <= n) {
        __m256i crs = _mm256_setzero_si256();
        __m256i lfs = _mm256_setzero_si256();
        __m256i pairs = _mm256_setzero_si256();
        for (int round = 0; round < 255 && at + 33 <= n; ++round, at += 32) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 1));
            const __m256i isCr = _mm256_cmpeq_epi8(here, cr);
            crs = _mm256_sub_epi8(crs, isCr);
            lfs = _mm256_sub_epi8(lfs, _mm256_cmpeq_epi8(here, lf));
            pairs = _mm256_sub_epi8(pairs, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(next, lf)));
        }
        counts.cr += Sum(crs);
        counts.lf += Sum(lfs);
        counts.crlf += Sum(pairs);
    }
    return at;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Adds the CRs, the LFs and the CR LF pairs of bytes[0, n) to counts: pairs whose two bytes are both there.
void CountBlock(const char* bytes, std::int64_t n, Counts& counts) {
    std::int64_t at = 0;
#if defined(SKARNOX_AVX2)
    if (HasAvx2())
        at = CountWide(bytes, n, counts);
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time, each lane counting up to 255 before the lanes are summed.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (at + 17 <= n) { // what the wide loop left
        __m128i crs = _mm_setzero_si128();
        __m128i lfs = _mm_setzero_si128();
        __m128i pairs = _mm_setzero_si128();
        for (int round = 0; round < 255 && at + 17 <= n; ++round, at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
            const __m128i isCr = _mm_cmpeq_epi8(here, cr);
            crs = _mm_sub_epi8(crs, isCr);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(here, lf));
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf)));
        }
        counts.cr += Sum(crs);
        counts.lf += Sum(lfs);
        counts.crlf += Sum(pairs);
    }
#endif
    for (; at < n; ++at) {
        counts.cr += bytes[at] == '\r';
        counts.lf += bytes[at] == '\n';
        counts.crlf += bytes[at] == '\r' && at + 1 < n && bytes[at + 1] == '\n';
    }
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
    Counts counts;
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
        const char* first = std::find_if(bytes, bytes + got, IsLineEnd);
        if (first != bytes + got) {
            // The line that ends here started after the last line end of the blocks before.
            if (offset + (first - bytes) - lastEnd - 1 > longest) {
                count.lines = linesBefore;
                count.overlongLine = linesBefore + 1;
                return count;
            }
            const auto last = std::find_if(std::make_reverse_iterator(bytes + got),
                                           std::make_reverse_iterator(first), IsLineEnd);
            lastEnd = offset + (last.base() - 1 - bytes);
        }
        counts.crlf += lastWasCr && bytes[0] == '\n';
        CountBlock(bytes, got, counts);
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
