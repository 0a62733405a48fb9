/*
 * Judges whether a roster was saved in another encoding or has a record out of step. The bytes are
 * fed in order, in pieces of any size, and the UTF-8 state carries over from one piece to the
 * next. The result is asked for after the last piece, and doubts about the encoding come before a
 * misplaced line.
 */
#include "roster/rosterdoubts.h"

#include "files/windows1252.h"
#include "roster/messages.h"
#include "roster/record.h"
#include "roster/showntext.h"

#include <algorithm>
#include <cstring>

namespace {

// How many of the first bytes tell the encoding.
constexpr qsizetype HeadBytes = 4096;

} // namespace

void RosterDoubtFinder::bytes(const char* data, std::int64_t count) {
    if (head.size() < HeadBytes)
        head.append(data, static_cast<qsizetype>(std::min<std::int64_t>(count, HeadBytes - head.size())));
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    std::int64_t i = 0;
    while (utf8Valid && i < count) {
        // The mask keeps the top bit of each byte, so zero means eight ASCII bytes. This is tried
        // only between characters, since an ASCII byte inside a sequence makes it invalid.
        if (utf8Pending == 0 && i + 8 <= count) { // whole words of ASCII pass at once
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char byte = in[i++];
        if (utf8Pending > 0) {
            utf8Valid = (byte & 0xC0) == 0x80;
            --utf8Pending;
        } else if (byte >= 0x80) {
            // The first byte tells how many bytes must follow: C3 A9 sets 1, and A9 then fits and
            // brings it back to 0. A byte that cannot start a character gives -1, which ends the
            // check for good.
            utf8Pending = byte >= 0xC2 && byte <= 0xDF   ? 1
                          : byte >= 0xE0 && byte <= 0xEF ? 2
                          : byte >= 0xF0 && byte <= 0xF4 ? 3
                                                         : -1;
            utf8Valid = utf8Pending > 0;
            utf8Wide = true;
        }
    }
}

std::optional<RosterDoubt> RosterDoubtFinder::result(const QString& path) const {
    const auto* first = reinterpret_cast<const unsigned char*>(head.constData());
    const bool marked16 = head.size() >= 2 &&
                          ((first[0] == 0xFF && first[1] == 0xFE) || (first[0] == 0xFE && first[1] == 0xFF));
    // Text in UTF-16 without a mark: every other byte is a NUL.
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < head.size(); ++i)
        zeros[i % 2] += first[i] == 0;
    const bool unmarked16 =
        head.size() >= 2 && zeros[0] + zeros[1] >= head.size() / 4 && (zeros[0] == 0 || zeros[1] == 0);
    if (marked16 || unmarked16)
        return RosterDoubt{RosterDoubt::Kind::Utf16, 0,
                           EncodingDoubtMessage(RosterDoubt::Kind::Utf16, marked16, path)};
    if (head.startsWith("\xEF\xBB\xBF"))
        return RosterDoubt{RosterDoubt::Kind::Utf8WithMark, 0,
                           EncodingDoubtMessage(RosterDoubt::Kind::Utf8WithMark, true, path)};
    // Pure ASCII is valid UTF-8 as well, but it reads the same in Windows-1252, so it raises no
    // doubt unless a wider character was seen.
    if (utf8Valid && utf8Pending == 0 && utf8Wide)
        return RosterDoubt{RosterDoubt::Kind::Utf8, 0,
                           EncodingDoubtMessage(RosterDoubt::Kind::Utf8, false, path)};
    if (!misplaced)
        return std::nullopt;
    const std::int64_t at = misplaced->emptyName ? misplaced->emptyName : misplaced->line;
    return RosterDoubt{RosterDoubt::Kind::Misplaced, at,
                       MisplacedLineMessage(misplaced->line, misplaced->emptyName, misplaced->position,
                                            DecodeWindows1252(misplaced->holds), path)};
}
