/*
 * Reads the roster through a LineReader in groups of ten lines, to list the names, to load one
 * wrestler by name, or to find an incomplete last record. A line's place in its record follows
 * from the count of lines read, so a reader must start at the beginning of a record. Each function
 * that takes a reader uses it up as it goes, and another pass needs a fresh one. What goes wrong
 * is put into sentences for the player, while the records read before a problem stay listed.
 */
#include "roster/rosterformat.h"

#include "runtime/platformfile.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// For messages only: on Windows this turns Qt's forward slashes into backslashes.
QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

RosterProblem Problem(RosterProblem::Kind kind, int line, const QString& message) {
    return RosterProblem{kind, line, message};
}

} // namespace

// Compares whole texts instead of parsing a number, as a parser would also take "04" or " 4".
std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit) {
    for (int digit = 0; digit <= lastDigit; ++digit) {
        const QChar text[] = {QChar(u'0' + digit)}; // the digit text, one character
        if (line == QStringView(text, 1))
            return static_cast<std::int16_t>(digit);
    }
    return std::nullopt;
}

// Gives a phrase, not a sentence: ReadNames puts it after "ends with".
QString Described(const BrokenTail& tail) {
    if (!tail.onlyEmptyLines)
        return QStringLiteral("an incomplete wrestler from line %1 on").arg(tail.line);
    if (tail.lines == 1)
        return QStringLiteral("an empty line after the last wrestler, at line %1").arg(tail.line);
    return QStringLiteral("empty lines after the last wrestler, from line %1 on").arg(tail.line);
}

// Also a phrase, used after "has". The English locale groups the digits, as in 12,000, whatever
// the player's own settings are.
QString OverlongLineDescribed(std::int64_t line) {
    return QStringLiteral("a line longer than %1 bytes at line %2")
        .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(LongestLine)))
        .arg(line);
}

// A name is taken from a record's first line but added only at its tenth, so an incomplete last
// record is never listed.
RosterNames ReadNames(LineReader& reader, const QString& path) {
    RosterNames result;
    ListedName name;
    QByteArrayView line;
    bool tailEmpty = true; // the lines since the last whole record are all empty
    while (reader.ReadLine(line)) {
        // 1 for a record's first line, 0 for its last
        const std::int64_t position = reader.linesRead() % RecordLines;
        // Only the head is decoded. Windows-1252 has one byte for each character, so cutting at a
        // byte count splits no character.
        if (position == 1)
            name = ListedName{DecodeWindows1252(line.first(std::min<qsizetype>(line.size(), ListedNameHead))),
                              line.size() > ListedNameHead, reader.linesRead(), reader.lineOffset()};
        else if (position == 0)
            result.names.append(std::move(name));
        tailEmpty = position == 0 || (tailEmpty && line.isEmpty());
    }
    // A long line or a read error is looked at before the count, because reading that stopped
    // early says nothing about how the file ends.
    const std::int64_t lines = reader.linesRead();
    if (reader.overlongLine())
        result.problem = Problem(
            RosterProblem::Kind::LongLine,
            static_cast<int>(std::min<std::int64_t>(reader.overlongLine(), INT_MAX)),
            QStringLiteral("The roster file %1 has %2, which the game does not read; the wrestlers before it "
                           "can be chosen.")
                .arg(Shown(path), OverlongLineDescribed(reader.overlongLine())));
    else if (reader.error())
        result.problem = Problem(RosterProblem::Kind::Unreadable, 0,
                                 QStringLiteral("The roster file %1 could not be read to its end: %2.")
                                     .arg(Shown(path), platform::SystemReason(reader.error())));
    else if (lines == 0)
        result.problem =
            Problem(RosterProblem::Kind::Empty, 0,
                    QStringLiteral("The roster file %1 is empty, so there are no wrestlers to choose from. "
                                   "Create one in the editor.")
                        .arg(Shown(path)));
    else if (lines % RecordLines != 0) {
        const BrokenTail tail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
        // The problem holds its line as an int, so a larger number is capped there; the message is
        // made from the full 64-bit value.
        result.problem = Problem(
            RosterProblem::Kind::BrokenTail, static_cast<int>(std::min<std::int64_t>(tail.line, INT_MAX)),
            QStringLiteral("The roster file %1 ends with %2; %3")
                .arg(Shown(path), Described(tail),
                     tail.onlyEmptyLines
                         ? QStringLiteral("it is skipped, and the wrestlers before it can be chosen.")
                         : QStringLiteral(
                               "that wrestler is left out, and the ones before it can be chosen.")));
    }
    return result;
}

// Names must match exactly, including upper and lower case, and the first match decides: if its
// record is incomplete, the search does not go on.
std::optional<QString> LoadFrom(LineReader& reader, const QString& name, Participant& target,
                                const QString& path) {
    QByteArrayView line;
    while (reader.ReadLine(line)) { // line 1 of a record
        const std::int64_t first = reader.linesRead();
        if (DecodeWindows1252(line) != name) {
            // The reader is moved past the rest of this record, so that the outer loop again
            // starts on a name line.
            for (int skipped = 1; skipped < RecordLines && reader.ReadLine(line); ++skipped) {
            }
            continue;
        }
        std::array<QString, RecordLines> fields;
        fields[0] = name;
        for (int i = 1; i < RecordLines; ++i) {
            // Of the three ways reading can stop, only the plain end of the file is answered here;
            // the other two fall through to the messages after the outer loop.
            if (!reader.ReadLine(line)) {
                if (reader.error() || reader.overlongLine())
                    break;
                return QStringLiteral(
                           "The wrestler \"%1\" cannot be loaded: the record from line %2 of the roster "
                           "file %3 is incomplete.")
                    .arg(name)
                    .arg(first)
                    .arg(Shown(path));
            }
            fields[i] = DecodeWindows1252(line);
        }
        if (reader.error() || reader.overlongLine())
            break;
        // Working on a copy keeps the target whole until the load can no longer fail.
        Participant loaded = target; // a code line that does not decode keeps the earlier value
        // The indexes are the lines' places in the record. Weight and height, at 2 and 3, are read
        // to keep step but not passed on.
        loaded.Name = fields[0];
        loaded.Abbreviation = fields[1];
        loaded.FinisherName = fields[6];
        loaded.ManagerName = fields[9];
        const auto decode = [&](std::int16_t& code, const QString& text, int lastDigit) {
            if (const auto value = DecodeCode(text, lastDigit))
                code = *value;
        };
        decode(loaded.Category, fields[4], LastCategoryDigit);
        decode(loaded.Style, fields[5], LastStyleDigit);
        decode(loaded.FinisherType, fields[7], LastFinisherTypeDigit);
        decode(loaded.ManagerStyle, fields[8], LastManagerStyleDigit);
        target = std::move(loaded);
        return std::nullopt;
    }
    // Reached when no record was loaded, either because reading was cut short or because the file
    // ended. "No wrestler of that name" is true only in the second case, so it comes last.
    if (reader.overlongLine())
        return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 has %3.")
            .arg(name, Shown(path), OverlongLineDescribed(reader.overlongLine()));
    if (reader.error())
        return QStringLiteral(
                   "The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
            .arg(name, Shown(path), platform::SystemReason(reader.error()));
    return QStringLiteral(
               "The wrestler \"%1\" cannot be loaded: no wrestler of that name is in the roster file %2.")
        .arg(name, Shown(path));
}

// Reads to the end without looking at why reading stopped. The caller has to check the reader for
// an error or a long line before relying on the answer.
std::optional<BrokenTail> FindBrokenTail(LineReader& reader) {
    QByteArrayView line;
    bool tailEmpty = true;
    while (reader.ReadLine(line))
        tailEmpty = reader.linesRead() % RecordLines == 0 || (tailEmpty && line.isEmpty());
    return BrokenTailOf(reader.linesRead(), tailEmpty);
}

std::optional<BrokenTail> BrokenTailOf(std::int64_t lines, bool tailEmpty) {
    // No lines at all count as whole records too, so an empty file has no broken tail.
    if (lines % RecordLines == 0)
        return std::nullopt;
    return BrokenTail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
}
