#include "roster/roster.h"

#include "files/appendfile.h"
#include "files/inputfile.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "files/windows1252.h"
#include "roster/rosterformat.h"
#include "roster/showntext.h"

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

QString NotSaved(const QString& why) {
    return QStringLiteral("The wrestler was not saved: %1").arg(why);
}

QString NotOpened(const AppendFile::OpenFailure& failure, const QString& path) {
    using Step = AppendFile::OpenFailure::Step;
    if (failure.step == Step::Locking && failure.reason == EWOULDBLOCK)
        return NotSaved(QStringLiteral("another program kept the roster file %1 locked; try again.")
                            .arg(NativePath(path)));
    if (failure.step == Step::CuttingBack)
        return NotSaved(QStringLiteral("the roster file %1 ends with part of a wrestler whose saving was "
                                       "interrupted, and cutting it off failed: %2. Nothing was written.")
                            .arg(NativePath(path), SystemReason(failure.reason)));
    if (failure.reason == platform::NotARegularFile)
        return NotSaved(QStringLiteral("the roster file %1 cannot be written to: %2. Nothing was written.")
                            .arg(NativePath(path), SystemReason(failure.reason)));
    return NotSaved(QStringLiteral("the roster file %1 cannot be opened for writing: %2.")
                        .arg(NativePath(path), SystemReason(failure.reason)));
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
    return (folderForTesting.isEmpty() ? ChosenRosterFolder() : folderForTesting) + platform::PathSeparator +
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
                                  .arg(NativePath(path))}};
        return {{},
                RosterProblem{RosterProblem::Kind::Unreadable, 0,
                              QStringLiteral("The roster file %1 cannot be read: %2.")
                                  .arg(NativePath(path), SystemReason(reason))}};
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
            .arg(ShownText(name), NativePath(path), SystemReason(reason));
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
                .arg(shown, NativePath(path), SystemReason(reason));
        // From the line end before the record, so that its name is known to start a line.
        const std::int64_t from = std::max<std::int64_t>(listed.offset - 1, 0);
        LineReader reader = file.ReaderAt(from);
        QByteArrayView line;
        const bool before = listed.offset == 0 || (reader.ReadLine(line) && line.isEmpty());
        const bool read = before && reader.ReadLine(line) && from + reader.lineOffset() == listed.offset;
        if (reader.error())
            return QStringLiteral(
                       "The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
                .arg(shown, NativePath(path), SystemReason(reader.error()));
        if (read)
            name = DecodeWindows1252(line);
        if (!read || !name.startsWith(listed.head) ||
            (listed.cut ? name.size() <= ListedNameHead : name.size() != listed.head.size()))
            return QStringLiteral(
                       "The wrestler \"%1\" cannot be loaded: the roster file %2 has changed since "
                       "the wrestlers were listed, and line %3 no longer holds that name.")
                .arg(shown, NativePath(path))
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
        return NotSaved(*problem);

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
                    .arg(NativePath(path), OverlongLineDescribed(earlier.overlongLine())));
        if (earlier.error() || !lastByte)
            return NotSaved(
                QStringLiteral("the roster file %1 cannot be read: %2.")
                    .arg(NativePath(path), SystemReason(earlier.error() ? earlier.error() : EIO)));
        if (brokenTail)
            return NotSaved(QStringLiteral("the roster file %1 ends with %2, and a wrestler added after it "
                                           "would be misread. Nothing was written.")
                                .arg(NativePath(path), Described(*brokenTail)));
        if (*lastByte != '\n' && *lastByte != '\r')
            file.Write("\r\n"); // the last line lacks its line end: the new record must start a line
    }
    for (const QByteArray& line : lines)
        file.WriteLine(line);
    const AppendFile::CommitResult result = file.Commit();
    if (result.reason == 0)
        return std::nullopt;
    return NotSaved(QStringLiteral("writing to the roster file %1 failed: %2. %3")
                        .arg(NativePath(path), SystemReason(result.reason), WhatIsLeft(result)));
}
