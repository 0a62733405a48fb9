/*
 * Carries out the roster's operations on the file itself: listing names, loading a wrestler and
 * appending one. Each operation opens the file anew through a local object, hands its content to
 * the record and listing functions, and keeps nothing open for the next call. A failure to open
 * goes to the log with the system's path and back to the caller as a sentence with the shown path.
 * Appending runs in a fixed order: encode, open, check the earlier lines, write, commit.
 */
#include "roster/roster.h"

#include "files/appendfile.h"
#include "files/filelog.h"
#include "files/inputfile.h"
#include "files/linecount.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "files/savenote.h"
#include "files/windows1252.h"
#include "roster/listednames.h"
#include "roster/messages.h"
#include "roster/record.h"
#include "roster/showntext.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

// These two live for the whole run and are shared by whoever includes the header; the loading
// functions here write only to the target they are given.
Participant Player;
Participant Cpu;

namespace {

using platform::SystemReason;

// While this is empty, ChosenRosterFolder is asked each time a path is built, so a change takes
// effect from the next operation on.
QByteArray folderForTesting;

// How long a save waits for another game that is saving at the same moment.
constexpr std::chrono::milliseconds LockWait{2000};

// Each failure the player is told of goes to the file log too, by the call that failed.
void Logged(const InputFile::OpenFailure& failure, const QByteArray& path) {
    using Step = InputFile::OpenFailure::Step;
    switch (failure.step) {
    case Step::Opening:
        return LogFailure("open", path, failure.reason);
    case Step::Locking:
        return LogFailure("lock (shared)", path, failure.reason);
    case Step::SeveralNames:
        // The count of names picks the text: 2 logs "stat: several names", 1 or less logs "stat".
        // The reason is logged as 0 in both cases.
        return LogFailure(failure.names > 1 ? "stat: several names" : "stat", path, 0);
    case Step::NoteUnreadable:
        return LogFailure("read save note", failure.notePath, failure.reason);
    }
}

void Logged(const AppendFile::OpenFailure& failure, const QByteArray& path) {
    using Step = AppendFile::OpenFailure::Step;
    switch (failure.step) {
    case Step::Opening:
        return LogFailure("open for appending", path, failure.reason);
    case Step::Locking:
        return LogFailure("lock", path, failure.reason);
    case Step::SeveralNames:
        return LogFailure("stat: several names", path, 0);
    case Step::NoteUnreadable:
        return LogFailure("read save note", failure.notePath, failure.reason);
    case Step::NotANote:
        return LogFailure("open save note: not a note", failure.notePath, failure.reason);
    case Step::Reading:
        return LogFailure("read", path, failure.reason);
    case Step::Completing:
        return LogFailure("complete from save note", path, failure.reason);
    case Step::Flushing:
        return LogFailure("fsync", path, failure.reason);
    case Step::NoteKept:
        return LogFailure("remove save note", failure.notePath, failure.reason);
    }
}

// Expects a failed commit, as it logs the first entry without testing the reason. A second entry
// follows when cutReason is set, so that trouble with cutting the file back does not hide the
// failure that led to it.
void Logged(const AppendFile::CommitResult& result, const QByteArray& path, const QByteArray& note) {
    if (result.noteFailed)
        LogFailure("make save note", note, result.reason);
    else
        LogFailure(result.allWritten ? "fsync" : "write", path, result.reason);
    if (result.cutReason)
        LogFailure(result.left == AppendFile::CommitResult::Left::CutNotFlushed ? "fsync after cut"
                                                                                : "truncate",
                   path, result.cutReason);
}

} // namespace

// Stays in the system's own bytes, which the file calls and the log take; RosterPath decodes the
// same bytes for messages.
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

ListedRoster ReadListedNames() {
    const QString path = RosterPath();
    ListedRoster listed;
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines)) {
        Logged(*failure, RosterFileName());
        listed.problem = OpeningProblem(*failure, path);
        return listed;
    }
    listed = ListNames(file.blocks(), path, file.readableSize());
    // Comes after ListNames, as it works on the problem found there, and while the file is still
    // open.
    ExplainEmpty(listed.problem, file, path);
    return listed;
}

// When several records share the name, the first in the file is loaded.
std::optional<QString> LoadParticipant(const QString& name, Participant& target) {
    const QString path = RosterPath();
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines)) {
        Logged(*failure, RosterFileName());
        return NotLoaded(ShownText(name), Unopened(*failure, path));
    }
    return LoadFrom(file.reader(), name, target, path);
}

// Reads the file twice: once at the listed place, to get the whole name and check that it is still
// there, and once from the start, to load by that name.
std::optional<QString> LoadListed(const ListedName& listed, Participant& target) {
    const QString path = RosterPath();
    const QString shown = ShownText(listed.head);
    // One open, one lock and one reading of the note for both the check and the load.
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines)) {
        Logged(*failure, RosterFileName());
        return NotLoaded(shown, Unopened(*failure, path));
    }
    // From the line end before the record, so that its name is known to start a line.
    const std::int64_t from = std::max<std::int64_t>(listed.offset - 1, 0);
    LineReader reader = file.ReaderAt(from);
    QByteArrayView line;
    // With offset 120 the reader starts at byte 119, the end of the line before. The first line
    // read must then be empty, and the next must start at byte 120. A record at offset 0 has no
    // line before it, so that step is skipped.
    const bool before = listed.offset == 0 || (reader.ReadLine(line) && line.isEmpty());
    const bool read = before && reader.ReadLine(line) && from + reader.lineOffset() == listed.offset;
    // A read error can also leave read false, so it is reported first; otherwise the player would
    // be told that the roster had changed.
    if (reader.error()) {
        LogFailure("read", RosterFileName(), reader.error());
        return LoadReadFailed(shown, path, reader.error());
    }
    const QString name = read ? DecodeWindows1252(line) : QString();
    // A matching start is not enough. For the uncut head "Ace", the line "Ace 2" starts with it
    // but has 5 characters instead of 3 and is refused. A cut name must still be longer than its
    // head.
    if (!read || !name.startsWith(listed.head) ||
        (listed.cut ? name.size() <= ListedNameHead : name.size() != listed.head.size()))
        return ChangedSinceListed(shown, path, listed.line);
    // The first record of that name, as LoadParticipant loads it, from the same open file.
    return LoadFrom(file.reader(), name, target, path);
}

std::optional<QString> AppendWrestler(const WrestlerRecord& record) {
    const QString path = RosterPath();
    std::vector<QByteArray> lines;
    // Encoding comes before opening, so a record that cannot be stored never touches the file.
    if (auto problem = EncodeRecord(record, lines))
        return NotSaved(*problem);

    AppendFile file;
    if (const auto failure = file.OpenForAppend(RosterFileName(), LockWait, RecordLines)) {
        Logged(*failure, RosterFileName());
        return NotOpened(*failure, path, platform::DecodePath(failure->notePath));
    }
    // What is refused before anything is written: the file as it is, or with an interrupted wrestler
    // completed first.
    const QString left = NothingWritten(file.completedAnAppend());
    // An empty file has no earlier records to check and no line end to complete.
    if (file.size() > 0) {
        // Every byte is read, and the lines counted a block at a time.
        const LineCount earlier = file.CountEarlierLines(RecordLines);
        const auto lastByte = file.LastByte();
        if (earlier.overlongLine)
            return NotSaved(EndsInALongLine(path, earlier.overlongLine, left));
        // EIO stands in when the last byte is not available but no error number came with it, so
        // that the log and the message still have a reason.
        if (earlier.error || !lastByte) {
            LogFailure("read", RosterFileName(), earlier.error ? earlier.error : EIO);
            return NotSaved(Unread(path, earlier.error ? earlier.error : EIO, left));
        }
        // Appending after a broken tail would start the new record in the middle of a ten-line
        // group, and readers would take its lines for the wrong fields.
        if (const auto brokenTail = BrokenTailOf(earlier.lines, earlier.tailEmpty))
            return NotSaved(EndsInABrokenTail(path, *brokenTail, left));
        // Without this, the new name would be glued to the last line of the record before it,
        // leaving the new record with only nine lines of its own. A lone '\r' counts as a line end
        // too.
        if (*lastByte != '\n' && *lastByte != '\r')
            file.Write("\r\n"); // the last line lacks its line end: the new record must start a line
    }
    // The writes are not checked one by one; the result of Commit below decides whether the save
    // succeeded.
    for (const QByteArray& line : lines)
        file.WriteLine(line);
    const bool made = file.madeTheFile();
    const QString note = platform::DecodePath(file.notePath());
    const AppendFile::CommitResult result = file.Commit();
    if (result.reason == 0)
        return std::nullopt;
    Logged(result, RosterFileName(), file.notePath());
    return NotSaved(NotWritten(result, path, note, made, file.completedAnAppend()));
}
