#include "roster/listednames.h"

#include "files/filelog.h"
#include "files/lineends.h"
#include "files/platformfile.h"
#include "files/windows1252.h"
#include "roster/messages.h"
#include "roster/record.h"
#include "roster/showntext.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

std::int64_t ListedNames::line(qsizetype record) const {
    return static_cast<std::int64_t>(record) * RecordLines + 1;
}

ListedName ListedNames::at(qsizetype record) const {
    return ListedName{DecodeWindows1252(bytes(record)), cut(record), line(record), offset(record)};
}

void ListedNames::reserve(std::size_t textBytes, std::size_t records) {
    text.reserve(textBytes);
    ends.reserve(records);
    places.reserve(records);
}

void ListedNames::Start(std::int64_t offset) {
    pending = text.size();
    pendingPlace = static_cast<std::uint64_t>(offset) << 1;
}

void ListedNames::Add(const char* data, std::size_t count) {
    text.append(data, count);
}

void ListedNames::Commit(bool cut) {
    const std::size_t i = places.size();
    if (i % BlockRecords == 0)
        blocks.push_back(pending);
    ends.push_back(static_cast<std::uint32_t>(text.size() - blocks.back()));
    places.push_back(pendingPlace | (cut ? 1u : 0u));
    pending = text.size();
}

void ListedNames::Drop() {
    text.resize(pending);
}

void ListedNames::Squeeze() {
    text.shrink_to_fit();
    ends.shrink_to_fit();
    blocks.shrink_to_fit();
    places.shrink_to_fit();
}

namespace {

constexpr std::size_t BlockSize = 1 << 20;

} // namespace

ListedRoster ListNames(const LineReader::Source& source, const QString& path, std::int64_t sizeHint,
                       std::int64_t longest) {
    ListedRoster result;
    ListedNames& names = result.names;
    // About a quarter of a roster's bytes are names, a name line in ten: room for them without
    // growing, given back at the end (untouched room costs no memory).
    const std::int64_t hint = std::clamp<std::int64_t>(sizeHint, 0, std::int64_t(1) << 30);
    names.reserve(static_cast<std::size_t>(hint / 4), static_cast<std::size_t>(hint / 40));

    // 64 bytes more than a read fills, so that the line ends are looked for 64 bytes at a time.
    const auto blockSize = static_cast<std::size_t>(std::clamp<std::int64_t>(sizeHint + 1, 16, BlockSize));
    std::vector<char> block(blockSize + 64);
    std::int64_t records = 0;    // whole records so far
    int position = 0;            // the lines read of the record after them: the current line's place in it
    std::int64_t overlong = 0;   // the line at which reading stopped, from 1
    int failure = 0;             // a failed read's errno
    bool tailEmpty = true;       // the lines since the last whole record are all empty
    std::int64_t lineLength = 0; // the current line's bytes so far
    bool crPending = false;      // a CR ended the last block: the line ends there, and an LF may follow
    std::int64_t streamed = 0;   // bytes read so far
    std::size_t headKept = 0;    // bytes of the current name line kept so far
    bool nameCut = false;        // the current record's name is longer than its head
    RosterDoubtFinder doubts;    // what a hand editor should hear of the file

    const auto startLine = [&](std::int64_t at) {
        lineLength = 0;
        if (position == 0) {
            headKept = 0;
            names.Start(at);
        }
    };
    const auto keep = [&](const char* from, std::size_t count) {
        if (RosterDoubtFinder::IsCodeLine(position))
            doubts.codePiece(from, count);
        if (position != 0 || headKept >= static_cast<std::size_t>(ListedNameHead))
            return;
        const std::size_t taken = std::min(count, static_cast<std::size_t>(ListedNameHead) - headKept);
        names.Add(from, taken);
        headKept += taken;
    };
    const auto finishLine = [&] {
        doubts.endLine(records * RecordLines + position + 1, position, lineLength);
        if (position == 0)
            nameCut = lineLength > ListedNameHead;
        if (++position == RecordLines) {
            names.Commit(nameCut);
            ++records;
            position = 0;
            tailEmpty = true;
        } else {
            tailEmpty = tailEmpty && lineLength == 0;
        }
    };

    startLine(0);
    bool lineOpen = false; // a byte of the current line, or its line end, has been read
    for (;;) {
        std::int64_t got;
        do
            got = source(block.data(), static_cast<std::int64_t>(blockSize));
        while (got == -1 && errno == EINTR);
        if (got < 0) {
            failure = errno ? errno : EIO;
            break;
        }
        if (got == 0) {
            // The end: a CR at the very end ends its line, and so does the end of a last line's bytes.
            if (crPending || lineOpen)
                finishLine();
            break;
        }
        const char* const base = block.data();
        const char* const end = base + got;
        doubts.bytes(base, got);
        // The 64 bytes after the block are read with it, and must hold no line end of an earlier one.
        std::memset(block.data() + got, 0, 64);
        const char* at = base;
        if (crPending) {
            crPending = false;
            finishLine();
            if (*at == '\n')
                ++at;
            startLine(streamed + (at - base));
            lineOpen = false;
        }
        bool stop = false;
        // Every line end in the block, 64 bytes at a time; the LF of a CR LF is skipped as it lies
        // before the next line's start.
        for (const char* window = at; window < end && !stop && !crPending; window += 64) {
            for (std::uint64_t mask = LineEndMask(window, end); mask != 0; mask &= mask - 1) {
                const char* found = window + __builtin_ctzll(mask);
                if (found < at)
                    continue;
                const std::int64_t piece = found - at;
                lineLength += piece;
                if (lineLength > longest) {
                    overlong = records * RecordLines + position + 1;
                    stop = true;
                    break;
                }
                keep(at, static_cast<std::size_t>(piece));
                if (*found == '\r' && found + 1 == end) {
                    // Maybe the first half of a CR LF: the next block tells.
                    crPending = true;
                    at = end;
                    break;
                }
                finishLine();
                at = found + 1;
                if (*found == '\r' && *at == '\n') {
                    ++at;
                    mask &= mask - 1; // the LF's own bit, when it is in this window
                }
                startLine(streamed + (at - base));
                lineOpen = false;
            }
        }
        if (!stop && !crPending && at != end) {
            // The start of a line that goes on in the next block.
            const std::int64_t piece = end - at;
            lineLength += piece;
            if (lineLength > longest) {
                overlong = records * RecordLines + position + 1;
                stop = true;
            } else {
                keep(at, static_cast<std::size_t>(piece));
                lineOpen = true;
            }
        }
        if (stop)
            break;
        streamed += got;
    }
    if (position != 0 || overlong || failure)
        names.Drop(); // the started record is not whole
    if (failure)
        LogFailure("read", platform::EncodePath(path), failure);
    names.Squeeze();
    const std::int64_t lines = records * RecordLines + position;

    result.problem = ReadingProblem(lines, overlong, failure, tailEmpty, path);
    result.doubt = doubts.result(path);
    return result;
}

namespace {

// Each byte's place in the order of the characters' simple case foldings, from 1; equal foldings share
// a place. Comparing places compares the folded characters, so byte strings compare as
// QString::compare(Qt::CaseInsensitive) compares their decoded texts.
const std::array<std::uint8_t, 256>& FoldedRanks() {
    static const std::array<std::uint8_t, 256> ranks = [] {
        QByteArray every(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            every[byte] = static_cast<char>(byte);
        const QString text = DecodeWindows1252(every);
        std::array<char16_t, 256> folded{};
        for (int byte = 0; byte < 256; ++byte)
            folded[byte] = text.size() == 256 ? text[byte].toCaseFolded().unicode() : char16_t(byte);
        std::array<char16_t, 256> sorted = folded;
        std::sort(sorted.begin(), sorted.end());
        const auto last = std::unique(sorted.begin(), sorted.end());
        std::array<std::uint8_t, 256> places{};
        for (int byte = 0; byte < 256; ++byte)
            places[byte] = static_cast<std::uint8_t>(
                1 + (std::lower_bound(sorted.begin(), last, folded[byte]) - sorted.begin()));
        return places;
    }();
    return ranks;
}

// A record's sort key: its first 16 folded places packed most significant first (0 after the end), then
// the record's index. Most comparisons end within the key; equal keys go on to the rest of the heads.
struct Key {
    std::uint64_t high; // places 0 to 7
    std::uint64_t low;  // places 8 to 15
    std::uint32_t record;
};
constexpr qsizetype Packed = 16;

// The key's folded place at position depth (below Packed).
inline unsigned Digit(const Key& key, int depth) {
    return static_cast<unsigned>((depth < 8 ? key.high : key.low) >> (56 - 8 * (depth % 8))) & 0xff;
}

// Sorts keys equal in their first depth places: by the place at depth into buckets, in place (American
// flag sort), then each bucket by the next place; few keys, and keys equal in every packed place, are
// sorted by comparison.
template <class Less> void RadixSort(Key* begin, Key* end, int depth, const Less& less) {
    for (;;) {
        const std::size_t count = static_cast<std::size_t>(end - begin);
        if (count < 2)
            return;
        if (count <= 128 || depth == Packed) {
            std::sort(begin, end, less);
            return;
        }
        std::array<std::uint32_t, 257> starts{};
        for (const Key* key = begin; key != end; ++key)
            ++starts[Digit(*key, depth) + 1];
        if (starts[Digit(*begin, depth) + 1] == count) { // all in one bucket: the next place
            if (Digit(*begin, depth) == 0) {             // all ended here: equal heads
                std::sort(begin, end, less);
                return;
            }
            ++depth;
            continue;
        }
        for (std::size_t b = 1; b <= 256; ++b)
            starts[b] += starts[b - 1];
        std::array<std::uint32_t, 256> next;
        std::copy(starts.begin(), starts.end() - 1, next.begin());
        for (unsigned b = 0; b < 256; ++b) {
            while (next[b] < starts[b + 1]) {
                Key key = begin[next[b]];
                unsigned home = Digit(key, depth);
                while (home != b) {
                    std::swap(key, begin[next[home]++]);
                    home = Digit(key, depth);
                }
                begin[next[b]++] = key;
            }
        }
        // The names that end here are equal to each other; the others go on by their next place.
        std::sort(begin, begin + starts[1], less);
        for (unsigned b = 1; b < 256; ++b)
            RadixSort(begin + starts[b], begin + starts[b + 1], depth + 1, less);
        return;
    }
}

} // namespace

BigArray<std::uint32_t> SortedOrder(const ListedNames& names) {
    const auto& ranks = FoldedRanks();
    BigArray<Key> keys;
    keys.resize(static_cast<std::size_t>(names.size()));
    names.ForEachHead([&](qsizetype record, QByteArrayView bytes) {
        std::uint64_t words[2] = {0, 0};
        const qsizetype packed = std::min<qsizetype>(bytes.size(), Packed);
        for (qsizetype k = 0; k < packed; ++k)
            words[k / 8] |= std::uint64_t(ranks[static_cast<unsigned char>(bytes[k])]) << (56 - 8 * (k % 8));
        keys[static_cast<std::size_t>(record)] = Key{words[0], words[1], static_cast<std::uint32_t>(record)};
    });
    const auto less = [&](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const std::uint32_t x = a.record;
        const std::uint32_t y = b.record;
        const QByteArrayView xs = names.bytes(x);
        const QByteArrayView ys = names.bytes(y);
        const qsizetype common = std::min(xs.size(), ys.size());
        for (qsizetype k = Packed; k < common; ++k) {
            const std::uint8_t p = ranks[static_cast<unsigned char>(xs[k])];
            const std::uint8_t q = ranks[static_cast<unsigned char>(ys[k])];
            if (p != q)
                return p < q;
        }
        if (xs.size() != ys.size())
            return xs.size() < ys.size();
        const bool xCut = names.cut(x);
        const bool yCut = names.cut(y);
        if (xCut != yCut)
            return yCut; // the whole head first
        return x < y;
    };
    RadixSort(keys.data(), keys.data() + keys.size(), 0, less);
    BigArray<std::uint32_t> order;
    order.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].record;
    return order;
}

QString ShownHead(const ListedNames& names, qsizetype record) {
    const QByteArrayView bytes = names.bytes(record);
    // One byte a character: the shown text never needs more than one past the limit.
    return ShownText(DecodeWindows1252(bytes.first(std::min<qsizetype>(bytes.size(), ShownTextLimit + 1))));
}
