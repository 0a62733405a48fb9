#include "roster/roster.h"

#include "roster/rosterformat.h"
#include "files/appendfile.h"
#include "files/inputfile.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "roster/showntext.h"
#include "files/windows1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

Participant Player;
Participant Cpu;

namespace {

using platform::SystemReason;

QByteArray folderForTesting;

// How long a save waits for another game that is saving at the same moment.
constexpr std::chrono::milliseconds LockWait{2000};

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString NotSaved(const QString& why) {
    return QStringLiteral("The wrestler was not saved: %1").arg(why);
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
        return NotSaved(QStringLiteral("\"%1\" holds a line break, which the roster file cannot store.")
                            .arg(QLatin1String(label)));
    if (text.size() > LongestText)
        return NotSaved(
            QStringLiteral("\"%1\" is longer than %2 characters, which the roster file cannot store.")
                .arg(QLatin1String(label), QLocale(QLocale::English).toString(LongestText)));
    QString unfit;
    const auto bytes = EncodeWindows1252(text, &unfit);
    if (!bytes)
        return NotSaved(QStringLiteral("\"%1\" holds %2, a character the roster file cannot store.")
                            .arg(QLatin1String(label), Named(unfit)));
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

QString NotOpened(const AppendFile::OpenFailure& failure, const QString& path) {
    using Step = AppendFile::OpenFailure::Step;
    if (failure.step == Step::Locking && failure.reason == EWOULDBLOCK)
        return NotSaved(
            QStringLiteral("another program kept the roster file %1 locked; try again.").arg(Shown(path)));
    if (failure.step == Step::CuttingBack)
        return NotSaved(QStringLiteral("the roster file %1 ends with part of a wrestler whose saving was "
                                       "interrupted, and cutting it off failed: %2. Nothing was written.")
                            .arg(Shown(path), SystemReason(failure.reason)));
    if (failure.reason == platform::NotARegularFile)
        return NotSaved(QStringLiteral("the roster file %1 cannot be written to: %2. Nothing was written.")
                            .arg(Shown(path), SystemReason(failure.reason)));
    return NotSaved(QStringLiteral("the roster file %1 cannot be opened for writing: %2.")
                        .arg(Shown(path), SystemReason(failure.reason)));
}

// What a failed write left in the file, truthfully.
QString WhatIsLeft(const AppendFile::CommitResult& result) {
    using Left = AppendFile::CommitResult::Left;
    switch (result.left) {
    case Left::Unchanged:
    case Left::CutBack:
        return QStringLiteral("The file is as it was.");
    case Left::PartLeft:
        if (result.allWritten)
            return QStringLiteral("The wrestler is in the file but may not last, and taking it out again "
                                  "failed: %1.")
                .arg(SystemReason(result.cutReason));
        return QStringLiteral("Cutting off the part already written failed too (%1), so the file ends with "
                              "part of this wrestler; the game skips it, and the next save cuts it off.")
            .arg(SystemReason(result.cutReason));
    case Left::OthersBytes:
        return QStringLiteral("Another program wrote to the file meanwhile, so nothing was cut off; the file "
                              "may end with part of this wrestler.");
    }
    return {};
}

} // namespace

QByteArray RosterFileName() {
    return (folderForTesting.isEmpty() ? ProgramFolder() : folderForTesting) + platform::PathSeparator +
           QByteArray("wrs.dat");
}

QString RosterPath() {
    return platform::DecodePath(RosterFileName());
}

void SetRosterFolderForTesting(const QString& folder) {
    folderForTesting = platform::EncodePath(folder);
}

RosterNames ReadRosterNames() {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return {{}, RosterProblem{RosterProblem::Kind::Unreadable, 0, *why}};
    InputFile file;
    if (const int reason = file.OpenForInput(RosterFileName(), RecordLines)) {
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
    if (const int reason = file.OpenForInput(RosterFileName(), RecordLines))
        return QStringLiteral(
                   "The wrestler \"%1\" cannot be loaded: the roster file %2 cannot be opened: %3.")
            .arg(ShownText(name), Shown(path), SystemReason(reason));
    return LoadFrom(file.reader(), name, target, path);
}

std::optional<QString> LoadListed(const ListedName& listed, Participant& target) {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return *why;
    const QString shown = ShownText(listed.head);
    QString name;
    {
        InputFile file;
        if (const int reason = file.OpenForInput(RosterFileName(), RecordLines))
            return QStringLiteral(
                       "The wrestler \"%1\" cannot be loaded: the roster file %2 cannot be opened: %3.")
                .arg(shown, Shown(path), SystemReason(reason));
        // From the line end before the record, so that its name is known to start a line.
        const std::int64_t from = std::max<std::int64_t>(listed.offset - 1, 0);
        LineReader reader = file.ReaderAt(from);
        QByteArrayView line;
        const bool before = listed.offset == 0 || (reader.ReadLine(line) && line.isEmpty());
        const bool read = before && reader.ReadLine(line) && from + reader.lineOffset() == listed.offset;
        if (reader.error())
            return QStringLiteral(
                       "The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
                .arg(shown, Shown(path), SystemReason(reader.error()));
        if (read)
            name = DecodeWindows1252(line);
        if (!read || !name.startsWith(listed.head) ||
            (listed.cut ? name.size() <= ListedNameHead : name.size() != listed.head.size()))
            return QStringLiteral(
                       "The wrestler \"%1\" cannot be loaded: the roster file %2 has changed since "
                       "the wrestlers were listed, and line %3 no longer holds that name.")
                .arg(shown, Shown(path))
                .arg(listed.line);
    } // closed: one file at a time
    return LoadParticipant(name, target);
}

std::optional<QString> AppendWrestler(const WrestlerRecord& record) {
    const QString path = RosterPath();
    if (const auto why = Windows1252Unavailable())
        return NotSaved(*why);
    std::vector<QByteArray> lines;
    if (auto problem = EncodeRecord(record, lines))
        return problem;

    AppendFile file;
    if (const auto failure = file.OpenForAppend(RosterFileName(), LockWait, RecordLines))
        return NotOpened(*failure, path);
    if (file.size() > 0) {
        LineReader earlier = file.ReadBack();
        const auto brokenTail = FindBrokenTail(earlier);
        const auto lastByte = file.LastByte();
        if (earlier.overlongLine())
            return NotSaved(
                QStringLiteral("the roster file %1 has %2, and a wrestler added after it could not "
                               "be read. Nothing was written.")
                    .arg(Shown(path), OverlongLineDescribed(earlier.overlongLine())));
        if (earlier.error() || !lastByte)
            return NotSaved(QStringLiteral("the roster file %1 cannot be read: %2.")
                                .arg(Shown(path), SystemReason(earlier.error() ? earlier.error() : EIO)));
        if (brokenTail)
            return NotSaved(QStringLiteral("the roster file %1 ends with %2, and a wrestler added after it "
                                           "would be misread. Nothing was written.")
                                .arg(Shown(path), Described(*brokenTail)));
        if (*lastByte != '\n' && *lastByte != '\r')
            file.Write("\r\n"); // the last line lacks its line end: the new record must start a line
    }
    for (const QByteArray& line : lines)
        file.WriteLine(line);
    const AppendFile::CommitResult result = file.Commit();
    if (result.reason == 0)
        return std::nullopt;
    return NotSaved(QStringLiteral("writing to the roster file %1 failed: %2. %3")
                        .arg(Shown(path), SystemReason(result.reason), WhatIsLeft(result)));
}
