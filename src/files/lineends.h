#pragma once

#include <cstdint>

// The one place that looks for line ends (CR and LF) many bytes at a time: the line reader, the line
// count of a save and the setup screen's lists all find them here.

// The first CR or LF in [from, end), or end when there is none.
const char* FindLineEnd(const char* from, const char* end);

// Bit i set where from[i] is a CR or an LF, for i below 64 and below end - from: for going through a
// block's line ends 64 bytes at a time. The 64 bytes from `from` on must be readable (the block padded).
std::uint64_t LineEndMask(const char* from, const char* end);

// The last CR or LF in [from, end), or nullptr when there is none.
const char* FindLastLineEnd(const char* from, const char* end);

struct LineEndCounts {
    std::int64_t cr = 0;
    std::int64_t lf = 0;
    std::int64_t crlf = 0; // a CR directly followed by an LF: one line end, not two
    std::int64_t lineEnds() const { return cr + lf - crlf; }
};

// Adds the CRs, the LFs and the CR LF pairs of bytes[0, n) to counts: pairs whose two bytes are both there.
void CountLineEnds(const char* bytes, std::int64_t n, LineEndCounts& counts);
