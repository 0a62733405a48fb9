/*
 * Finds and counts CRs and LFs by comparing many bytes at once, with plain loops for what is left
 * over. Counting goes through up to three stages, each starting where the one before stopped: 32
 * bytes at a time where the processor has AVX2, then 16, then single bytes. A CR LF pair is
 * counted at its CR, so a stage must see the byte after it.
 */
#include "files/lineends.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Bytes in lanes, as the compiler's vector types hold them: 16 (SSE2), or 32 where the processor has
// AVX2; plain code where there is neither.
typedef signed char Lanes16 __attribute__((vector_size(16)));
typedef signed char Lanes32 __attribute__((vector_size(32)));
// The counts in each lane, which wrap (unsigned) when a comparison's -1 is taken away.
typedef unsigned char Counts16 __attribute__((vector_size(16)));
typedef unsigned char Counts32 __attribute__((vector_size(32)));
template <class Lanes>
using CountsOf = std::conditional_t<sizeof(Lanes) == sizeof(Counts16), Counts16, Counts32>;

template <class Lanes> [[gnu::always_inline]] inline void Load(Lanes& lanes, const char* at) {
    // Copying lets the load start at any address, aligned or not.
    std::memcpy(&lanes, at, sizeof lanes);
}

template <class Lanes> [[gnu::always_inline]] inline std::int64_t Sum(const Lanes& counts) {
    std::int64_t sum = 0;
    for (std::size_t lane = 0; lane < sizeof counts; ++lane)
        sum += static_cast<unsigned char>(counts[lane]);
    return sum;
}

// Width bytes at a time, each lane counting up to 255 before the lanes are summed: how far it got. A
// byte's successor is read too, for the CR LF pairs.
template <class Lanes>
[[gnu::always_inline]] inline std::int64_t CountLanes(const char* bytes, std::int64_t n,
                                                      LineEndCounts& counts) {
    constexpr std::int64_t Width = sizeof(Lanes);
    std::int64_t at = 0;
    // The one byte more is for next: with 16 lanes, 16 bytes give no round, 17 give one.
    while (at + Width + 1 <= n) {
        using Counts = CountsOf<Lanes>;
        Counts crs{};
        Counts lfs{};
        Counts pairs{};
        // A lane gains at most 1 a round, so 255 rounds still fit its unsigned char; one more
        // could wrap it to 0.
        for (int round = 0; round < 255 && at + Width + 1 <= n; ++round, at += Width) {
            Lanes here;
            Lanes next;
            Load(here, bytes + at);
            Load(next, bytes + at + 1);
            const Lanes isCr = here == '\r'; // -1 where true
            crs -= (Counts)isCr;
            lfs -= (Counts)(here == '\n');
            // A CR in the last lane still finds its LF, as next reaches one byte into the
            // following round.
            pairs -= (Counts)(isCr & (next == '\n'));
        }
        counts.cr += Sum(crs);
        counts.lf += Sum(lfs);
        counts.crlf += Sum(pairs);
    }
    return at;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define SKARNOX_AVX2 1
// Only this function is compiled for AVX2, so it may be called only once HasAvx2 has said yes.
__attribute__((target("avx2"))) std::int64_t CountWide(const char* bytes, std::int64_t n,
                                                       LineEndCounts& counts) {
    return CountLanes<Lanes32>(bytes, n, counts);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

const char* FindLineEnd(const char* from, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - from >= 16; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        // The lowest set bit is the earliest match: a mask of binary 101000 gives from + 3.
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    return std::find_if(from, end, IsLineEnd);
}

std::uint64_t LineEndMask(const char* from, const char* end) {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
        const auto bits = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        // Widened before the shift, since the last part moves up by 48 bits.
        mask |= std::uint64_t(bits) << (16 * part);
    }
#else
    for (int i = 0; i < 64; ++i)
        mask |= std::uint64_t(from[i] == '\r' || from[i] == '\n') << i;
#endif
    const std::ptrdiff_t left = end - from;
    // With 3 bytes left, (1 << 3) - 1 = 7 keeps bits 0 to 2. A shift by 64 would be undefined, so
    // a full block skips it.
    return left >= 64 ? mask : mask & ((std::uint64_t(1) << left) - 1);
}

const char* FindLastLineEnd(const char* from, const char* end) {
    const auto last =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(from), IsLineEnd);
    // base() is one past the match, so it equals from only when nothing was found.
    return last.base() == from ? nullptr : last.base() - 1;
}

void CountLineEnds(const char* bytes, std::int64_t n, LineEndCounts& counts) {
    std::int64_t at = 0;
#if defined(SKARNOX_AVX2)
    if (HasAvx2())
        at = CountWide(bytes, n, counts);
#endif
    // For 50 bytes with AVX2, the wide stage stops at 32, this one at 48, and the loop below takes
    // the last 2.
    at += CountLanes<Lanes16>(bytes + at, n - at, counts);
    for (; at < n; ++at) {
        counts.cr += bytes[at] == '\r';
        counts.lf += bytes[at] == '\n';
        // A CR in the last byte makes no pair here; CountLines adds it when the next block starts
        // with an LF.
        counts.crlf += bytes[at] == '\r' && at + 1 < n && bytes[at + 1] == '\n';
    }
}
