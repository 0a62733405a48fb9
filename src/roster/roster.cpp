#include "roster/roster.h"

#include "roster/rosterformat.h"
#include "runtime/programfolder.h"
#include "runtime/textfile.h"

#include <QDir>

#include <cerrno>
#include <chrono>
#include <vector>

Participant Player;
Participant Cpu;

namespace {

QString folderForTesting;

// How long a save waits for another game that is saving at the same moment.
constexpr std::chrono::milliseconds LockWait{2000};

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString NotSaved(const QString& why) {
    return QStringLiteral("The wrestler was not saved: %1").arg(why);
}

// The file's bytes of one text field, or why it cannot be stored. label is the editor's caption.
std::optional<QString> EncodeText(const char* label, const QString& text, std::vector<QByteArray>& lines) {
    if (text.contains(u'\r') || text.contains(u'\n'))
        return NotSaved(QStringLiteral("\"%1\" holds a line break, which the roster file cannot store.")
                            .arg(QLatin1String(label)));
    QString unfit;
    const auto bytes = EncodeWindows1252(text, &unfit);
    if (!bytes)
        return NotSaved(QStringLiteral("\"%1\" holds \"%2\", a character the roster file cannot store.")
                            .arg(QLatin1String(label), unfit));
    lines.push_back(*bytes);
    return std::nullopt;
}

// A code as bare decimal digits; a sign cannot be stored.
std::optional<QString> EncodeCode(const char* label, std::int16_t code, std::vector<QByteArray>& lines) {
    if (code < 0)
        return NotSaved(QStringLiteral("\"%1\" holds the code %2; the roster file stores no negative codes.")
                            .arg(QLatin1String(label))
                            .arg(code));
    lines.push_back(QByteArray::number(code));
    return std::nullopt;
}

std::optional<QString> EncodeRecord(const WrestlerRecord& record, std::vector<QByteArray>& lines) {
    std::optional<QString> problem;
    const auto text = [&](const char* label, const QString& value) {
        if (!problem)
            problem = EncodeText(label, value, lines);
    };
    const auto code = [&](const char* label, std::int16_t value) {
        if (!problem)
            problem = EncodeCode(label, value, lines);
    };
    text("Wrestler name", record.Name);
    text("Wrestler Abbreviation", record.Abbreviation);
    text("Weight", record.Weight);
    text("Height", record.Height);
    code("Category", record.Category);
    code("Style", record.Style);
    text("Finisher name", record.FinisherName);
    code("Finisher type", record.FinisherType);
    code("Mananger Style", record.ManagerStyle);
    text("Mananger Name", record.ManagerName);
    return problem;
}

} // namespace

QString RosterPath() {
    const QString folder = folderForTesting.isEmpty() ? ProgramFolder() : folderForTesting;
    return folder + QDir::separator() + QStringLiteral("wrs.dat");
}

void SetRosterFolderForTesting(const QString& folder) {
    folderForTesting = folder;
}

RosterNames ReadRosterNames() {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return {{}, RosterProblem{RosterProblem::Kind::Unreadable, 0, *why}};
    InputFile file;
    if (const int reason = file.OpenForInput(path)) {
        if (reason == ENOENT)
            return {
                {},
                RosterProblem{RosterProblem::Kind::Missing, 0,
                              QStringLiteral("The roster file %1 is missing, so there are no wrestlers to "
                                             "choose from. Create one in the editor to start a new roster.")
                                  .arg(Shown(path))}};
        return {{},
                RosterProblem{RosterProblem::Kind::Unreadable, 0,
                              QStringLiteral("The roster file %1 cannot be read: %2.")
                                  .arg(Shown(path), SystemReason(reason))}};
    }
    return ReadNames(file.reader(), path);
}

std::optional<QString> LoadParticipant(const QString& name, Participant& target) {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return *why;
    InputFile file;
    if (const int reason = file.OpenForInput(path))
        return QStringLiteral(
                   "The wrestler \"%1\" cannot be loaded: the roster file %2 cannot be opened: %3.")
            .arg(name, Shown(path), SystemReason(reason));
    return LoadFrom(file.reader(), name, target, path);
}

std::optional<QString> AppendWrestler(const WrestlerRecord& record) {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return NotSaved(*why);
    std::vector<QByteArray> lines;
    if (auto problem = EncodeRecord(record, lines))
        return problem;

    AppendFile file;
    if (const int reason = file.OpenForAppend(path, LockWait)) {
        if (reason == EWOULDBLOCK)
            return NotSaved(QStringLiteral("another program kept the roster file %1 locked; try again.")
                                .arg(Shown(path)));
        return NotSaved(QStringLiteral("the roster file %1 cannot be opened for writing: %2.")
                            .arg(Shown(path), SystemReason(reason)));
    }
    if (file.size() > 0) {
        LineReader earlier = file.ReadBack();
        const auto brokenTail = FindBrokenTail(earlier);
        const auto lastByte = file.LastByte();
        if (earlier.error() || !lastByte)
            return NotSaved(QStringLiteral("the roster file %1 cannot be read: %2.")
                                .arg(Shown(path), SystemReason(earlier.error() ? earlier.error() : EIO)));
        if (brokenTail)
            return NotSaved(
                QStringLiteral("the roster file %1 ends with an incomplete wrestler from line %2 on, "
                               "and a wrestler added after it would be misread. Nothing was written.")
                    .arg(Shown(path))
                    .arg(*brokenTail));
        if (*lastByte != '\n' && *lastByte != '\r')
            file.Write("\r\n"); // the last line lacks its line end: the new record must start a line
    }
    for (const QByteArray& line : lines)
        file.WriteLine(line);
    if (const int reason = file.Commit())
        return NotSaved(QStringLiteral("writing to the roster file %1 failed: %2. The file is as it was.")
                            .arg(Shown(path), SystemReason(reason)));
    return std::nullopt;
}
