#include "roster/rosterdoubts.h"

#include "files/windows1252.h"
#include "roster/rosterformat.h"
#include "roster/showntext.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// How much of a wrong line the message quotes, and how many of the first bytes tell the encoding.
constexpr qsizetype QuotedBytes = 40;
constexpr qsizetype HeadBytes = 4096;

const char* CodeField(int position) {
    switch (position) {
    case 4:
        return "Category";
    case 5:
        return "Style";
    case 7:
        return "Finisher type";
    case 8:
        return "Manager style";
    default:
        return nullptr;
    }
}

const QString SaveAdvice = QStringLiteral(
    "Save it as Windows-1252 (in the editor's \"Save As\", the encoding \"Western (Windows-1252)\" or "
    "\"Western European\", with Windows line ends), and the names show as typed.");

// Follows UTF-8 byte by byte: whether every byte so far fits, and whether any character took more than
// one byte.
class Utf8Check {
public:
    void feed(unsigned char byte) {
        if (!valid)
            return;
        if (pending > 0) {
            if ((byte & 0xC0) != 0x80) {
                valid = false;
                return;
            }
            --pending;
            return;
        }
        if (byte < 0x80)
            return;
        if (byte >= 0xC2 && byte <= 0xDF)
            pending = 1;
        else if (byte >= 0xE0 && byte <= 0xEF)
            pending = 2;
        else if (byte >= 0xF0 && byte <= 0xF4)
            pending = 3;
        else {
            valid = false;
            return;
        }
        wide = true;
    }
    // The bytes in order; whole 8-byte words of ASCII pass at once.
    void feed(const unsigned char* bytes, std::int64_t count) {
        std::int64_t i = 0;
        while (valid && i < count) {
            if (pending == 0 && i + 8 <= count) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                if ((word & 0x8080808080808080u) == 0) {
                    i += 8;
                    continue;
                }
            }
            feed(bytes[i++]);
        }
    }
    bool isUtf8() const { return valid && pending == 0 && wide; }
    bool failed() const { return !valid; }

private:
    bool valid = true;
    bool wide = false;
    int pending = 0;
};

} // namespace

std::optional<RosterDoubt> FindRosterDoubt(const LineReader::Source& source, const QString& path) {
    const QString file = NativePath(path);
    std::vector<char> block(1 << 16);
    Utf8Check utf8;
    QByteArray head;            // the first bytes, which tell an encoding
    std::int64_t line = 1;      // the current line, from 1
    QByteArray current;         // its first bytes
    std::int64_t lineBytes = 0; // its length so far
    bool digitsOnly = true;     // it holds only digits so far
    bool crPending = false;     // a CR ended the last byte: an LF right after it belongs to it
    std::int64_t emptyName = 0; // the current record's name line, when that is empty
    std::optional<RosterDoubt> misplaced;

    const auto endLine = [&] {
        const int position = static_cast<int>((line - 1) % RecordLines);
        if (position == 0)
            emptyName = lineBytes == 0 ? line : 0;
        const char* field = CodeField(position);
        if (!misplaced && field && (current.isEmpty() || !digitsOnly)) {
            const QString holds =
                current.isEmpty() ? QStringLiteral("is empty")
                                  : QStringLiteral("holds \"%1\"").arg(ShownText(DecodeWindows1252(current)));
            RosterDoubt doubt{RosterDoubt::Kind::Misplaced, emptyName ? emptyName : line, {}};
            const QString wrong =
                emptyName ? QStringLiteral("line %1 should hold a wrestler's name but is empty, and line %2 "
                                           "should hold that wrestler's %3 number but %4")
                                .arg(emptyName)
                                .arg(line)
                                .arg(QLatin1String(field), holds)
                          : QStringLiteral("line %1 should hold the %2 number but %3")
                                .arg(line)
                                .arg(QLatin1String(field), holds);
            doubt.message = QStringLiteral("The roster file %1 stops making sense at line %2: %3: a line is "
                                           "missing or extra above it. From there on the lists show "
                                           "the wrong lines as names; every wrestler is ten lines, in "
                                           "order (see the README).")
                                .arg(file)
                                .arg(doubt.line)
                                .arg(wrong);
            misplaced = doubt;
        }
        ++line;
        current.clear();
        digitsOnly = true;
        lineBytes = 0;
    };

    bool lineOpen = false;
    for (;;) {
        std::int64_t got;
        do
            got = source(block.data(), static_cast<std::int64_t>(block.size()));
        while (got == -1 && errno == EINTR);
        if (got <= 0)
            break;
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
        if (head.size() < HeadBytes)
            head.append(block.data(),
                        static_cast<qsizetype>(std::min<std::int64_t>(got, HeadBytes - head.size())));
        utf8.feed(bytes, got);
        const char* const begin = block.data();
        const char* const end = begin + got;
        const char* at = begin;
        if (crPending) {
            crPending = false;
            if (*at == '\n')
                ++at; // the LF of a CR LF split between two reads
        }
        // The next CR and LF at or after at, found a block's stretch at a time.
        const char* cr = nullptr;
        const char* lf = nullptr;
        while (at < end) {
            if (!cr || cr < at)
                cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
            if (!lf || lf < at)
                lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (!cr)
                cr = end;
            if (!lf)
                lf = end;
            const char* const lineEnd = std::min(cr, lf);
            // Only a code line's bytes are looked at; of a name line only whether it has any.
            if (CodeField(static_cast<int>((line - 1) % RecordLines))) {
                for (const char* byte = at; byte < lineEnd; ++byte) {
                    if (current.size() < QuotedBytes)
                        current.append(*byte);
                    digitsOnly = digitsOnly && *byte >= '0' && *byte <= '9';
                }
            }
            lineBytes += lineEnd - at;
            if (lineEnd == end) {
                lineOpen = true;
                break;
            }
            endLine();
            lineOpen = false;
            at = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (at == end)
                    crPending = true;
                else if (*at == '\n')
                    ++at;
            }
        }
        // Nothing more to learn: a record has gone wrong and the bytes are no UTF-8.
        if (misplaced && utf8.failed() && head.size() >= HeadBytes)
            break;
    }
    if (lineOpen && lineBytes > 0)
        endLine();
    const auto encoded = [&file](RosterDoubt::Kind kind, const QString& saved) {
        return RosterDoubt{kind, 0, QStringLiteral("The roster file %1 %2 ").arg(file, saved) + SaveAdvice};
    };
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
        return encoded(RosterDoubt::Kind::Utf16,
                       QStringLiteral("%1 saved as UTF-16 (Unicode), which the game does not read: its names "
                                      "show as boxes or not at all.")
                           .arg(marked16 ? QStringLiteral("is") : QStringLiteral("looks")));
    if (head.startsWith("\xEF\xBB\xBF"))
        return encoded(RosterDoubt::Kind::Utf8WithMark,
                       QStringLiteral("is saved as UTF-8 with a byte-order mark, but the game reads "
                                      "Windows-1252: the first name begins with \"\u00ef\u00bb\u00bf\", and "
                                      "letters beyond English show as pairs of other letters."));
    if (utf8.isUtf8())
        return encoded(RosterDoubt::Kind::Utf8,
                       QStringLiteral("is saved as UTF-8, but the game reads Windows-1252: letters beyond "
                                      "English show as pairs of other letters."));
    return misplaced;
}
