// The line-end search against a plain byte-by-byte one: at every start and end within a buffer, so that
// each width of the search meets line ends at every lane, at its edges and past them.
#include "files/lineends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

TEST(LineEnds, FindAndCountAsAPlainSearchDoes) {
    std::mt19937 random(20270101);
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\x8d', '\xff'};
    for (int density : {2, 40, 400}) { // about one line end in density bytes
        std::vector<char> bytes(300);
        for (char& byte : bytes)
            byte = random() % density < 2 ? alphabet[random() % 2] : alphabet[2 + random() % 4];
        const char* base = bytes.data();
        for (std::size_t from = 0; from < 70; ++from) {
            for (std::size_t to = from; to <= bytes.size(); ++to) {
                const char* first = base + from;
                while (first != base + to && !IsLineEnd(*first))
                    ++first;
                std::uint64_t mask = 0; // of the first 64 bytes, which are readable from every start here
                for (std::size_t i = 0; i < 64 && from + i < to; ++i)
                    mask |= std::uint64_t(IsLineEnd(base[from + i])) << i;
                const char* last = nullptr;
                LineEndCounts plain;
                for (std::size_t at = from; at < to; ++at) {
                    last = IsLineEnd(base[at]) ? base + at : last;
                    plain.cr += base[at] == '\r';
                    plain.lf += base[at] == '\n';
                    plain.crlf += base[at] == '\r' && at + 1 < to && base[at + 1] == '\n';
                }
                LineEndCounts counted;
                CountLineEnds(base + from, static_cast<std::int64_t>(to - from), counted);
                ASSERT_EQ(FindLineEnd(base + from, base + to), first) << from << " to " << to;
                ASSERT_EQ(LineEndMask(base + from, base + to), mask) << from << " to " << to;
                ASSERT_EQ(FindLastLineEnd(base + from, base + to), last) << from << " to " << to;
                ASSERT_EQ(counted.cr, plain.cr) << from << " to " << to;
                ASSERT_EQ(counted.lf, plain.lf) << from << " to " << to;
                ASSERT_EQ(counted.crlf, plain.crlf) << from << " to " << to;
            }
        }
    }
}

// Every byte a line end, for long enough that each lane counts past what one byte holds.
TEST(LineEnds, CountsLongRunsOfLineEnds) {
    const std::string crlf(2 * 20'000, '\r');
    std::string pairs = crlf;
    for (std::size_t at = 1; at < pairs.size(); at += 2)
        pairs[at] = '\n';
    LineEndCounts counts;
    CountLineEnds(pairs.data(), static_cast<std::int64_t>(pairs.size()), counts);
    EXPECT_EQ(counts.cr, 20'000);
    EXPECT_EQ(counts.lf, 20'000);
    EXPECT_EQ(counts.crlf, 20'000);
    LineEndCounts crs;
    CountLineEnds(crlf.data(), static_cast<std::int64_t>(crlf.size()), crs);
    EXPECT_EQ(crs.lineEnds(), 40'000);
}
