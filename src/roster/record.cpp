#include "roster/rosterformat.h"

#include "files/platformfile.h"
#include "roster/showntext.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

RosterProblem Problem(RosterProblem::Kind kind, int line, const QString& message) {
    return RosterProblem{kind, line, message};
}

// A refused character as a message names it: in quotes, or by its code point when it would not show
// as itself (a control, a bidi or other format character, a combining mark, a separator, no character).
QString Named(const QString& character) {
    const char32_t code = character.size() == 2 && character[0].isHighSurrogate()
                              ? QChar::surrogateToUcs4(character[0], character[1])
                              : character[0].unicode();
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return QStringLiteral("\"%1\"").arg(character);
    }
}

// The file's bytes of one text field, or why it cannot be stored. label is the editor's caption.
std::optional<QString> EncodeText(const char* label, const QString& text, std::vector<QByteArray>& lines) {
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("\"%1\" holds a line break, which the roster file cannot store.")
            .arg(QLatin1String(label));
    if (text.size() > LongestText)
        return QStringLiteral("\"%1\" is longer than %2 characters, which the roster file cannot store.")
            .arg(QLatin1String(label), QLocale(QLocale::English).toString(LongestText));
    QString unfit;
    const auto bytes = EncodeWindows1252(text, &unfit);
    if (!bytes)
        return QStringLiteral("\"%1\" holds %2, a character the roster file cannot store.")
            .arg(QLatin1String(label), Named(unfit));
    lines.push_back(*bytes);
    return std::nullopt;
}

// A code as bare decimal digits; a sign cannot be stored.
std::optional<QString> EncodeCode(const char* label, std::int16_t code, std::vector<QByteArray>& lines) {
    if (code < 0)
        return QStringLiteral("\"%1\" holds the code %2; the roster file stores no negative codes.")
            .arg(QLatin1String(label))
            .arg(code);
    lines.push_back(QByteArray::number(code));
    return std::nullopt;
}

} // namespace

std::optional<QString> EncodeRecord(const WrestlerRecord& record, std::vector<QByteArray>& lines) {
    for (const RecordLine& field : RecordLayout) {
        const auto problem = field.text ? EncodeText(field.label, record.*field.text, lines)
                                        : EncodeCode(field.label, record.*field.code, lines);
        if (problem)
            return problem;
    }
    return std::nullopt;
}

QString NativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit) {
    for (int digit = 0; digit <= lastDigit; ++digit) {
        const QChar text[] = {QChar(u'0' + digit)}; // the digit text, one character
        if (line == QStringView(text, 1))
            return static_cast<std::int16_t>(digit);
    }
    return std::nullopt;
}

QString Described(const BrokenTail& tail) {
    if (!tail.onlyEmptyLines)
        return QStringLiteral("an incomplete wrestler from line %1 on").arg(tail.line);
    if (tail.lines == 1)
        return QStringLiteral("an empty line after the last wrestler, at line %1").arg(tail.line);
    return QStringLiteral("empty lines after the last wrestler, from line %1 on").arg(tail.line);
}

QString OverlongLineDescribed(std::int64_t line) {
    return QStringLiteral("a line longer than %1 bytes at line %2")
        .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(LongestLine)))
        .arg(line);
}

std::optional<RosterProblem> ReadingProblem(std::int64_t lines, std::int64_t overlong, int failure,
                                            bool tailEmpty, const QString& path) {
    if (overlong)
        return Problem(
            RosterProblem::Kind::LongLine, static_cast<int>(std::min<std::int64_t>(overlong, INT_MAX)),
            QStringLiteral("The roster file %1 has %2, which the game does not read; the wrestlers before it "
                           "can be chosen.")
                .arg(NativePath(path), OverlongLineDescribed(overlong)));
    if (failure)
        return Problem(RosterProblem::Kind::Unreadable, 0,
                       QStringLiteral("The roster file %1 could not be read to its end: %2.")
                           .arg(NativePath(path), platform::SystemReason(failure)));
    if (lines == 0)
        return Problem(
            RosterProblem::Kind::Empty, 0,
            QStringLiteral("The roster file %1 is empty, so there are no wrestlers to choose from. "
                           "Create one in the editor.")
                .arg(NativePath(path)));
    if (lines % RecordLines != 0) {
        const BrokenTail tail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
        return Problem(
            RosterProblem::Kind::BrokenTail, static_cast<int>(std::min<std::int64_t>(tail.line, INT_MAX)),
            QStringLiteral("The roster file %1 ends with %2; %3")
                .arg(NativePath(path), Described(tail),
                     tail.onlyEmptyLines
                         ? QStringLiteral("it is skipped, and the wrestlers before it can be chosen.")
                         : QStringLiteral(
                               "that wrestler is left out, and the ones before it can be chosen.")));
    }
    return std::nullopt;
}

std::optional<QString> LoadFrom(LineReader& reader, const QString& name, Participant& target,
                                const QString& path) {
    QByteArrayView line;
    while (reader.ReadLine(line)) { // line 1 of a record
        const std::int64_t first = reader.linesRead();
        if (DecodeWindows1252(line) != name) {
            for (int skipped = 1; skipped < RecordLines && reader.ReadLine(line); ++skipped) {
            }
            continue;
        }
        std::array<QString, RecordLines> fields;
        fields[0] = name;
        for (int i = 1; i < RecordLines; ++i) {
            if (!reader.ReadLine(line)) {
                if (reader.error() || reader.overlongLine())
                    break;
                return QStringLiteral(
                           "The wrestler \"%1\" cannot be loaded: the record from line %2 of the roster "
                           "file %3 is incomplete.")
                    .arg(ShownText(name))
                    .arg(first)
                    .arg(NativePath(path));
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
        target = std::move(loaded);
        return std::nullopt;
    }
    if (reader.overlongLine())
        return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 has %3.")
            .arg(ShownText(name), NativePath(path), OverlongLineDescribed(reader.overlongLine()));
    if (reader.error())
        return QStringLiteral(
                   "The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
            .arg(ShownText(name), NativePath(path), platform::SystemReason(reader.error()));
    return QStringLiteral(
               "The wrestler \"%1\" cannot be loaded: no wrestler of that name is in the roster file %2.")
        .arg(ShownText(name), NativePath(path));
}

std::optional<BrokenTail> BrokenTailOf(std::int64_t lines, bool tailEmpty) {
    if (lines % RecordLines == 0)
        return std::nullopt;
    return BrokenTail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
}
