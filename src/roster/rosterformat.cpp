#include "roster/rosterformat.h"

#include <QDir>

#include <array>
#include <climits>

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

RosterProblem Problem(RosterProblem::Kind kind, int line, const QString& message) {
    return RosterProblem{kind, line, message};
}

} // namespace

std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit) {
    for (int digit = 0; digit <= lastDigit; ++digit) {
        const QChar text[] = {QChar(u'0' + digit)}; // the digit text, one character
        if (line == QStringView(text, 1))
            return static_cast<std::int16_t>(digit);
    }
    return std::nullopt;
}

RosterNames ReadNames(LineReader& reader, const QString& path) {
    RosterNames result;
    QString name;
    QByteArrayView line;
    while (reader.ReadLine(line)) {
        // 1 for a record's first line, 0 for its last
        const std::int64_t position = reader.linesRead() % RecordLines;
        if (position == 1)
            name = DecodeWindows1252(line);
        else if (position == 0)
            result.names.append(std::move(name));
    }
    const std::int64_t lines = reader.linesRead();
    if (reader.error())
        result.problem = Problem(RosterProblem::Kind::Unreadable, 0,
                                 QStringLiteral("The roster file %1 could not be read to its end: %2.")
                                     .arg(Shown(path), SystemReason(reader.error())));
    else if (lines == 0)
        result.problem =
            Problem(RosterProblem::Kind::Empty, 0,
                    QStringLiteral("The roster file %1 is empty, so there are no wrestlers to choose from. "
                                   "Create one in the editor.")
                        .arg(Shown(path)));
    else if (lines % RecordLines != 0) {
        const std::int64_t first = lines - lines % RecordLines + 1;
        result.problem = Problem(
            RosterProblem::Kind::BrokenTail, static_cast<int>(std::min<std::int64_t>(first, INT_MAX)),
            QStringLiteral("The roster file %1 ends with an incomplete wrestler from line %2 on; that "
                           "wrestler is left out, and the ones before it can be chosen.")
                .arg(Shown(path))
                .arg(first));
    }
    return result;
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
                if (reader.error())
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
        if (reader.error())
            break;
        Participant loaded = target; // a code line that does not decode keeps the earlier value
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
    if (reader.error())
        return QStringLiteral(
                   "The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
            .arg(name, Shown(path), SystemReason(reader.error()));
    return QStringLiteral(
               "The wrestler \"%1\" cannot be loaded: no wrestler of that name is in the roster file %2.")
        .arg(name, Shown(path));
}

std::optional<std::int64_t> FindBrokenTail(LineReader& reader) {
    QByteArrayView line;
    while (reader.ReadLine(line)) {
    }
    const std::int64_t lines = reader.linesRead();
    if (lines % RecordLines == 0)
        return std::nullopt;
    return lines - lines % RecordLines + 1;
}
