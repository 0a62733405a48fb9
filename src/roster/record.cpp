/*
 * Converts a wrestler to the ten lines of the roster file and back, with the RecordLayout table
 * deciding the order in both directions. Encoding checks each field before adding its bytes to the
 * caller's vector. Loading walks the reader record by record until a name matches, then fills a
 * copy of the participant. The functions that can refuse return a sentence for the player, and for
 * them an empty result means success.
 */
#include "roster/record.h"

#include "files/filelog.h"
#include "files/platformfile.h"
#include "files/windows1252.h"
#include "roster/messages.h"

#include "roster/showntext.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

// The file's bytes of one text field, or why it cannot be stored. label is the editor's caption.
std::optional<QString> EncodeText(const char* label, const QString& text, std::vector<QByteArray>& lines) {
    // A line break inside a field would add a line to the file and push every later record off its
    // ten-line grid.
    if (text.contains(u'\r') || text.contains(u'\n'))
        return HoldsALineBreak(label);
    if (text.size() > LongestText)
        return IsTooLong(label);
    QString unfit;
    const auto bytes = EncodeWindows1252(text, &unfit);
    if (!bytes)
        return HoldsAnUnfitCharacter(label, unfit);
    lines.push_back(*bytes);
    return std::nullopt;
}

// A code as bare decimal digits; a sign cannot be stored.
std::optional<QString> EncodeCode(const char* label, std::int16_t code, std::vector<QByteArray>& lines) {
    if (code < 0)
        return HoldsANegativeCode(label, code);
    lines.push_back(QByteArray::number(code));
    return std::nullopt;
}

} // namespace

// Stops at the first field that cannot be stored. The fields before it are then already in lines,
// so the caller must drop the vector on failure.
std::optional<QString> EncodeRecord(const WrestlerRecord& record, std::vector<QByteArray>& lines) {
    for (const RecordLine& field : RecordLayout) {
        const auto problem = field.text ? EncodeText(field.label, record.*field.text, lines)
                                        : EncodeCode(field.label, record.*field.code, lines);
        if (problem)
            return problem;
    }
    return std::nullopt;
}

// lastDigit may not go above 9, since the loop builds one character from '0' upward and 10 would
// give ':'.
std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit) {
    for (int digit = 0; digit <= lastDigit; ++digit) {
        const QChar text[] = {QChar(u'0' + digit)}; // the digit text, one character
        if (line == QStringView(text, 1))
            return static_cast<std::int16_t>(digit);
    }
    return std::nullopt;
}

std::optional<QString> LoadFrom(LineReader& reader, const QString& name, Participant& target,
                                const QString& path) {
    QByteArrayView line;
    while (reader.ReadLine(line)) { // line 1 of a record
        const std::int64_t first = reader.linesRead();
        if (DecodeWindows1252(line) != name) {
            // Steps over the other nine lines, so that names are compared only with first lines
            // and a finisher of the same name is not taken for the wrestler.
            for (int skipped = 1; skipped < RecordLines && reader.ReadLine(line); ++skipped) {
            }
            continue;
        }
        std::array<QString, RecordLines> fields;
        fields[0] = name;
        for (int i = 1; i < RecordLines; ++i) {
            if (!reader.ReadLine(line)) {
                // This break leaves only the inner loop; the same test below it leaves the outer
                // one and reaches the messages at the end. A plain end of the file is what counts
                // as incomplete here.
                if (reader.error() || reader.overlongLine())
                    break;
                return RecordIncomplete(name, first, path);
            }
            fields[i] = DecodeWindows1252(line);
        }
        if (reader.error() || reader.overlongLine())
            break;
        Participant loaded = target; // a code line that does not decode keeps the earlier value
        for (int i = 0; i < RecordLines; ++i) {
            const RecordLine& field = RecordLayout[i];
            if (field.loadedText)
                loaded.*field.loadedText = fields[i];
            else if (field.loadedCode)
                if (const auto value = DecodeCode(fields[i], field.lastDigit))
                    loaded.*field.loadedCode = *value;
        }
        // The target is assigned only once all ten lines are read, so an earlier return leaves it
        // unchanged.
        target = std::move(loaded);
        return std::nullopt;
    }
    if (reader.overlongLine())
        return LoadStoppedAtALongLine(ShownText(name), path, reader.overlongLine());
    if (reader.error()) {
        LogFailure("read", platform::EncodePath(path), reader.error());
        return LoadReadFailed(ShownText(name), path, reader.error());
    }
    return NoWrestlerOfThatName(name, path);
}

std::optional<BrokenTail> BrokenTailOf(std::int64_t lines, bool tailEmpty) {
    if (lines % RecordLines == 0)
        return std::nullopt;
    return BrokenTail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
}
