#include "roster/roster.h"

#include "files/appendfile.h"
#include "files/inputfile.h"
#include "files/linecount.h"
#include "files/platformfile.h"
#include "files/programfolder.h"
#include "files/savenote.h"
#include "files/windows1252.h"
#include "roster/listednames.h"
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

// Why a file with several names is refused, in the player's words.
QString SeveralNames(const QString& path, std::uint64_t names) {
    return QStringLiteral("the roster file %1 has %2 names (hard links), and the game keeps its save note "
                          "beside one name only, where a game reaching the file by another name would not "
                          "find it")
        .arg(NativePath(path))
        .arg(names);
}

// Advice that fits why a write failed: a full disk, a permission this user lacks (allowed: what they must
// be allowed to do), a disk that takes no writes, a path too long; nothing for other causes.
std::optional<QString> AdviceFor(int reason, const QString& folder, const QString& allowed) {
    switch (reason) {
    case ENOSPC:
        return QStringLiteral("The disk that holds the folder %1 is full: free some space on it, then save "
                              "again.")
            .arg(NativePath(folder));
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("The user %1 has used up their disk quota on the disk that holds the folder "
                              "%2: free some of it, then save again.")
            .arg(platform::UserName(), NativePath(folder));
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("To save, the user %1 must be allowed to %2.")
            .arg(platform::UserName(), allowed);
    case EROFS:
        return QStringLiteral("The folder %1 is on a disk that takes no writes: to save, make that disk "
                              "writable, or play from a folder on another one.")
            .arg(NativePath(folder));
    case ENAMETOOLONG:
#ifdef _WIN32
        return QStringLiteral("The path is too long for Windows: move the game's folder to a shorter path "
                              "(nearer the top of the drive), or turn on long paths in Windows (the group "
                              "policy \"Enable Win32 long paths\", or LongPathsEnabled in the registry).");
#else
        return QStringLiteral("The path is too long for the system: move the game's folder to a shorter "
                              "path.");
#endif
    default:
        return std::nullopt;
    }
}

QString MakeFilesIn(const QString& folder) {
    return QStringLiteral("make files in the folder %1").arg(NativePath(folder));
}

// " " and the advice for reason, or nothing.
QString WithAdvice(int reason, const QString& folder, const QString& allowed) {
    const auto advice = AdviceFor(reason, folder, allowed);
    return advice ? u' ' + *advice : QString();
}

QString GiveOneName() {
    return QStringLiteral("Give the roster one name: replace its other names with symbolic links to it.");
}

QString NoteUnreadable(const QString& note, const QString& path, int reason) {
    return QStringLiteral("the save note %1 beside the roster file %2 cannot be read: %3. It may mark a "
                          "wrestler whose saving was interrupted")
        .arg(NativePath(note), NativePath(path), SystemReason(reason));
}

QString MakeNoteReadable() {
    return QStringLiteral("Make the note readable for this player, or let the player who saved last start "
                          "the game and save: that completes the interrupted wrestler.");
}

// Why a reader could not open the roster: a clause after "cannot be loaded: " and the like, then what the
// file holds and what to do.
QString Unopened(const InputFile::OpenFailure& failure, const QString& path) {
    using Step = InputFile::OpenFailure::Step;
    switch (failure.step) {
    case Step::Locking:
        return QStringLiteral("the roster file %1 is kept locked by a game that is saving (%2). The file is "
                              "left as it is; try again.")
            .arg(NativePath(path), SystemReason(failure.reason));
    case Step::SeveralNames:
        return SeveralNames(path, failure.names) + QStringLiteral(". The file is left as it is. ") +
               GiveOneName();
    case Step::NoteUnreadable:
        return NoteUnreadable(platform::DecodePath(failure.notePath), path, failure.reason) +
               QStringLiteral(", so the game reads no wrestler from it; the file and the note are left as "
                              "they are. ") +
               MakeNoteReadable();
    case Step::Opening:
        break;
    }
    return QStringLiteral("the roster file %1 cannot be opened: %2.")
        .arg(NativePath(path), SystemReason(failure.reason));
}

// What an open for a save that failed left in the file, truthfully.
QString WhatOpeningLeft(const AppendFile::OpenFailure& failure) {
    if (failure.emptyFileLeft)
        return QStringLiteral("Nothing was written, but the roster file was made and is left empty.");
    if (failure.completed)
        return QStringLiteral("Nothing of this wrestler was written; the file now holds the wrestler whose "
                              "saving was interrupted, completed from its save note.");
    return QStringLiteral("Nothing was written: the file is as it was.");
}

QString NotOpened(const AppendFile::OpenFailure& failure, const QString& path, const QString& note) {
    using Step = AppendFile::OpenFailure::Step;
    const QString left = WhatOpeningLeft(failure);
    const QString folder = NativePath(platform::DecodePath(FolderOf(platform::EncodePath(note))));
    switch (failure.step) {
    case Step::Locking:
        if (failure.reason == EWOULDBLOCK)
            return NotSaved(QStringLiteral("another program kept the roster file %1 locked; try again. %2")
                                .arg(NativePath(path), left));
        break;
    case Step::SeveralNames:
        return NotSaved(SeveralNames(path, failure.names) + QStringLiteral(". ") + left + u' ' +
                        GiveOneName());
    case Step::NoteUnreadable:
        return NotSaved(NoteUnreadable(note, path, failure.reason) + QStringLiteral(". ") + left +
                        QStringLiteral(" The note is left as it is. ") + MakeNoteReadable());
    case Step::NotANote:
        return NotSaved(QStringLiteral("%1, where the game keeps the save note of the roster file %2, holds "
                                       "something else (a folder, a link or the like), so no note can be "
                                       "made there. %3 Move %1 out of the way.")
                            .arg(NativePath(note), NativePath(path), left));
    case Step::Reading:
        return NotSaved(QStringLiteral("the roster file %1 cannot be read: %2. %3")
                            .arg(NativePath(path), SystemReason(failure.reason), left));
    case Step::Completing:
        return NotSaved(QStringLiteral("the roster file %1 ends with part of a wrestler whose saving was "
                                       "interrupted, and completing it from its save note %2 failed: %3. "
                                       "Nothing of this wrestler was written; the file still ends with "
                                       "that part, which the game skips, and the next save tries again.")
                            .arg(NativePath(path), NativePath(note), SystemReason(failure.reason)) +
                        WithAdvice(failure.reason, folder,
                                   QStringLiteral("write to the roster file %1").arg(NativePath(path))));
    case Step::Flushing:
        return NotSaved(QStringLiteral("the roster file %1 could not be flushed to the disk before its old "
                                       "save note %2 is removed: %3. %4 The note is left as it is, and the "
                                       "next save tries again.")
                            .arg(NativePath(path), NativePath(note), SystemReason(failure.reason), left) +
                        WithAdvice(failure.reason, folder,
                                   QStringLiteral("write to the roster file %1").arg(NativePath(path))));
    case Step::NoteKept:
        return NotSaved(
            QStringLiteral("the old save note %1 beside the roster file %2 could not be removed: "
                           "%3, so no new one can be made. %4 %5")
                .arg(NativePath(note), NativePath(path), SystemReason(failure.reason), left,
                     AdviceFor(failure.reason, folder,
                               QStringLiteral("remove files in the folder %1").arg(folder))
                         .value_or(QStringLiteral("To save, the game must be able to remove files in the "
                                                  "folder %1.")
                                       .arg(folder))));
    case Step::Opening:
        if (failure.reason == platform::NotARegularFile)
            return NotSaved(QStringLiteral("the roster file %1 cannot be written to: %2. %3")
                                .arg(NativePath(path), SystemReason(failure.reason), left));
        break;
    }
    // A roster that is not there yet is made in its folder; one that is there is written.
    const QString rosterFolder = platform::DecodePath(FolderOf(platform::EncodePath(path)));
    platform::FileStatus status;
    const QString allowed = platform::StatusOf(platform::EncodePath(path), status) == ENOENT
                                ? MakeFilesIn(rosterFolder)
                                : QStringLiteral("write to the roster file %1").arg(NativePath(path));
    return NotSaved(QStringLiteral("the roster file %1 cannot be opened for writing: %2. %3")
                        .arg(NativePath(path), SystemReason(failure.reason), left) +
                    WithAdvice(failure.reason, rosterFolder, allowed));
}

// What a failed write left in the file, truthfully.
QString WhatIsLeft(const AppendFile::CommitResult& result, bool madeTheFile, bool completed) {
    using Left = AppendFile::CommitResult::Left;
    // An unfinished wrestler that the save completed before its own stays.
    const QString also = completed ? QStringLiteral(" The wrestler whose saving was interrupted before was "
                                                    "completed from its save note first, and stays.")
                                   : QString();
    switch (result.left) {
    case Left::Unchanged:
    case Left::CutBack:
        if (madeTheFile && !result.fileRemoved)
            return QStringLiteral("The roster file was made and is left empty.");
        if (completed)
            return QStringLiteral("The file is as it was, with the wrestler whose saving was interrupted "
                                  "before completed from its save note.");
        return QStringLiteral("The file is as it was.");
    case Left::PartLeft:
        if (result.allWritten)
            return QStringLiteral("The wrestler is in the file but may not last, and taking it out again "
                                  "failed: %1. The next save makes sure of it.%2")
                .arg(SystemReason(result.cutReason), also);
        return QStringLiteral("Cutting off the part already written failed too (%1), so the file ends with "
                              "part of this wrestler; the game skips it, and the next save completes it.%2")
            .arg(SystemReason(result.cutReason), also);
    case Left::CutNotFlushed:
        return QStringLiteral("The part already written was cut off, but the cut could not be flushed to "
                              "the disk (%1): %2, unless a power cut brings the part back, which the next "
                              "save would then complete.%3")
            .arg(SystemReason(result.cutReason),
                 madeTheFile && !result.fileRemoved
                     ? QStringLiteral("the roster file was made and is left empty")
                     : QStringLiteral("the file is as it was"),
                 also);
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

namespace {

// Why the roster could not be opened to be listed.
RosterProblem OpeningProblem(const InputFile::OpenFailure& failure, const QString& path) {
    if (failure.step == InputFile::OpenFailure::Step::Opening && failure.reason == ENOENT)
        return RosterProblem{RosterProblem::Kind::Missing, 0,
                             QStringLiteral("The roster file %1 is missing, so there are no wrestlers to "
                                            "choose from. Create one in the editor to start a new roster.")
                                 .arg(NativePath(path))};
    if (failure.step == InputFile::OpenFailure::Step::Opening) {
        QString message = QStringLiteral("The roster file %1 cannot be read: %2.")
                              .arg(NativePath(path), SystemReason(failure.reason));
        if (failure.reason == EACCES || failure.reason == EPERM)
            message += QStringLiteral(" To list its wrestlers, the user %1 must be allowed to read it.")
                           .arg(platform::UserName());
        return RosterProblem{RosterProblem::Kind::Unreadable, 0, message};
    }
    QString why = Unopened(failure, path);
    why[0] = why[0].toUpper();
    return RosterProblem{RosterProblem::Kind::Unreadable, 0, why};
}

// An empty roster that is empty because it holds only part of a wrestler says so.
void ExplainEmpty(std::optional<RosterProblem>& problem, const InputFile& file, const QString& path) {
    if (problem && problem->kind == RosterProblem::Kind::Empty && file.endsInAPart())
        problem->message = QStringLiteral("The roster file %1 holds only part of a wrestler whose saving "
                                          "was interrupted, which the game skips, so there are no "
                                          "wrestlers to choose from. The next save completes it.")
                               .arg(NativePath(path));
}

} // namespace

RosterNames ReadRosterNames() {
    const QString path = RosterPath();
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines))
        return {{}, OpeningProblem(*failure, path)};
    RosterNames names = ReadNames(file.reader(), path);
    ExplainEmpty(names.problem, file, path);
    return names;
}

ListedRoster ReadListedNames() {
    const QString path = RosterPath();
    ListedRoster listed;
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines)) {
        listed.problem = OpeningProblem(*failure, path);
        return listed;
    }
    listed = ListNames(file.blocks(), path, file.readableSize());
    ExplainEmpty(listed.problem, file, path);
    return listed;
}

std::optional<QString> LoadParticipant(const QString& name, Participant& target) {
    const QString path = RosterPath();
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines))
        return QStringLiteral("The wrestler \"%1\" cannot be loaded: %2")
            .arg(ShownText(name), Unopened(*failure, path));
    return LoadFrom(file.reader(), name, target, path);
}

std::optional<QString> LoadListed(const ListedName& listed, Participant& target) {
    const QString path = RosterPath();
    const QString shown = ShownText(listed.head);
    // One open, one lock and one reading of the note for both the check and the load.
    InputFile file;
    if (const auto failure = file.OpenForInput(RosterFileName(), RecordLines))
        return QStringLiteral("The wrestler \"%1\" cannot be loaded: %2")
            .arg(shown, Unopened(*failure, path));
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
    const QString name = read ? DecodeWindows1252(line) : QString();
    if (!read || !name.startsWith(listed.head) ||
        (listed.cut ? name.size() <= ListedNameHead : name.size() != listed.head.size()))
        return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 has changed since "
                              "the wrestlers were listed, and line %3 no longer holds that name.")
            .arg(shown, NativePath(path))
            .arg(listed.line);
    // The first record of that name, as LoadParticipant loads it, from the same open file.
    return LoadFrom(file.reader(), name, target, path);
}

std::optional<QString> AppendWrestler(const WrestlerRecord& record) {
    const QString path = RosterPath();
    std::vector<QByteArray> lines;
    if (auto problem = EncodeRecord(record, lines))
        return NotSaved(*problem);

    AppendFile file;
    if (const auto failure = file.OpenForAppend(RosterFileName(), LockWait, RecordLines))
        return NotOpened(*failure, path, platform::DecodePath(failure->notePath));
    // What is refused before anything is written: the file as it is, or with an interrupted wrestler
    // completed first.
    const QString left = file.completedAnAppend()
                             ? QStringLiteral("Nothing of this wrestler was written; the file now holds the "
                                              "wrestler whose saving was interrupted, completed from its "
                                              "save note.")
                             : QStringLiteral("Nothing was written.");
    if (file.size() > 0) {
        // Every byte is read, and the lines counted a block at a time.
        const LineCount earlier = file.CountEarlierLines(RecordLines);
        const auto lastByte = file.LastByte();
        if (earlier.overlongLine)
            return NotSaved(
                QStringLiteral("the roster file %1 has %2, and a wrestler added after it could not "
                               "be read. %3")
                    .arg(NativePath(path), OverlongLineDescribed(earlier.overlongLine), left));
        if (earlier.error || !lastByte)
            return NotSaved(
                QStringLiteral("the roster file %1 cannot be read: %2. %3")
                    .arg(NativePath(path), SystemReason(earlier.error ? earlier.error : EIO), left));
        if (const auto brokenTail = BrokenTailOf(earlier.lines, earlier.tailEmpty))
            return NotSaved(QStringLiteral("the roster file %1 ends with %2, and a wrestler added after it "
                                           "would be misread. %3")
                                .arg(NativePath(path), Described(*brokenTail), left));
        if (*lastByte != '\n' && *lastByte != '\r')
            file.Write("\r\n"); // the last line lacks its line end: the new record must start a line
    }
    for (const QByteArray& line : lines)
        file.WriteLine(line);
    const bool made = file.madeTheFile();
    const QString note = platform::DecodePath(file.notePath());
    const AppendFile::CommitResult result = file.Commit();
    if (result.reason == 0)
        return std::nullopt;
    const QString noteFolder = platform::DecodePath(FolderOf(platform::EncodePath(note)));
    if (result.noteFailed)
        return NotSaved(QStringLiteral("the save note %1 cannot be made beside the roster file %2: %3. The "
                                       "game saves only with its note, which keeps a save cut short from "
                                       "leaving half a wrestler. %4 %5")
                            .arg(NativePath(note), NativePath(path), SystemReason(result.reason),
                                 WhatIsLeft(result, made, file.completedAnAppend()),
                                 AdviceFor(result.reason, noteFolder, MakeFilesIn(noteFolder))
                                     .value_or(QStringLiteral("To save, the game must be able to make a "
                                                              "file in the folder %1.")
                                                   .arg(NativePath(noteFolder)))));
    return NotSaved(QStringLiteral("writing to the roster file %1 failed: %2. %3")
                        .arg(NativePath(path), SystemReason(result.reason),
                             WhatIsLeft(result, made, file.completedAnAppend())) +
                    WithAdvice(result.reason, noteFolder,
                               QStringLiteral("write to the roster file %1").arg(NativePath(path))));
}
