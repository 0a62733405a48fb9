#include "roster/rosterdoubts.h"

#include "files/windows1252.h"
#include "roster/rosterformat.h"
#include "roster/showntext.h"

#include <algorithm>
#include <cstring>

namespace {

// How many of the first bytes tell the encoding.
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

} // namespace

void RosterDoubtFinder::bytes(const char* data, std::int64_t count) {
    if (head.size() < HeadBytes)
        head.append(data, static_cast<qsizetype>(std::min<std::int64_t>(count, HeadBytes - head.size())));
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    std::int64_t i = 0;
    while (utf8Valid && i < count) {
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
    const QString file = NativePath(path);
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
    if (utf8Valid && utf8Pending == 0 && utf8Wide)
        return encoded(RosterDoubt::Kind::Utf8,
                       QStringLiteral("is saved as UTF-8, but the game reads Windows-1252: letters beyond "
                                      "English show as pairs of other letters."));
    if (!misplaced)
        return std::nullopt;
    const QLatin1String field(CodeField(misplaced->position));
    const QString holds =
        misplaced->holds.isEmpty()
            ? QStringLiteral("is empty")
            : QStringLiteral("holds \"%1\"").arg(ShownText(DecodeWindows1252(misplaced->holds)));
    const QString wrong =
        misplaced->emptyName
            ? QStringLiteral(
                  "line %1 should hold a wrestler's name but is empty, and line %2 should hold that "
                  "wrestler's %3 number but %4")
                  .arg(misplaced->emptyName)
                  .arg(misplaced->line)
                  .arg(field, holds)
            : QStringLiteral("line %1 should hold the %2 number but %3")
                  .arg(misplaced->line)
                  .arg(field, holds);
    const std::int64_t at = misplaced->emptyName ? misplaced->emptyName : misplaced->line;
    return RosterDoubt{
        RosterDoubt::Kind::Misplaced, at,
        QStringLiteral("The roster file %1 stops making sense at line %2: %3: a line is missing or "
                       "extra above it. From there on the lists show the wrong lines as names; "
                       "every wrestler is ten lines, in order (see the README).")
            .arg(file)
            .arg(at)
            .arg(wrong)};
}
