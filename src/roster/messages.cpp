/*
 * Turns the outcomes of listing, loading and saving the roster into the text a player reads. A
 * failed open goes through OpeningProblem or Unopened for a reader and through NotOpened for a
 * save; a failed write goes through NotWritten, which joins the cause, what WhatIsLeft says of the
 * file, and advice chosen by error code. Some functions return whole sentences, others a clause in
 * lower case meant to follow a lead-in such as NotSaved's, so capitals and full stops at the
 * joints matter when wording changes. The functions share no state; ExplainEmpty alone amends a
 * result built earlier, so it must run after that result exists.
 */
#include "roster/messages.h"

#include "files/platformfile.h"
#include "files/savenote.h"
#include "roster/showntext.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <climits>

// Every sentence the roster says to the player, in one place.

using platform::SystemReason;

namespace {

// RosterProblem takes the line as an int, so callers holding a 64-bit line number clamp it to
// INT_MAX first; 0 stands for a problem tied to no line.
RosterProblem Problem(RosterProblem::Kind kind, int line, const QString& message) {
    return RosterProblem{kind, line, message};
}

} // namespace

// A refused character as a message names it: in quotes, or by its code point when it would not show
// as itself (a control, a bidi or other format character, a combining mark, a separator, no character).
QString Named(const QString& character) {
    // The string must hold at least one UTF-16 unit, since its first is read unchecked. A
    // surrogate pair is joined into one code point (D83D DE00 gives 1F600); a lone surrogate keeps
    // its own value and is then caught by the Other_Surrogate case below.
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
        // Hexadecimal, padded with zeros to at least four digits: a tab gives U+0009, a
        // right-to-left override U+202E, and a code point above FFFF keeps its five or six digits.
        // toUpper is there for the hex letters, which arg writes in lower case.
        return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return QStringLiteral("\"%1\"").arg(character);
    }
}

QString NativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The reason lands after a colon and nothing is added behind it, so it must start in lower case
// and bring its own full stop.
QString NotSaved(const QString& why) {
    return QStringLiteral("The wrestler was not saved: %1").arg(why);
}

// Why a file with several names is refused, in the player's words.
QString SeveralNames(const QString& path, std::uint64_t names) {
    // Ends without a full stop, because both Unopened and NotOpened add one before saying what
    // became of the file.
    return QStringLiteral("the roster file %1 has %2 names (hard links), and the game keeps its save note "
                          "beside one name only, where a game reaching the file by another name would not "
                          "find it")
        .arg(NativePath(path))
        .arg(names);
}

// Advice that fits why a write failed: a full disk, a permission this user lacks (allowed: what they must
// be allowed to do), a disk that takes no writes, a path too long; nothing for other causes.
std::optional<QString> AdviceFor(int reason, const QString& folder, const QString& allowed) {
    // The cases are errno values. The folder appears only in the advice about disks, and allowed
    // only in the advice about permissions, where it completes "must be allowed to", so it has to
    // be a bare verb phrase such as MakeFilesIn returns.
    switch (reason) {
    case ENOSPC:
        return QStringLiteral("The disk that holds the folder %1 is full: free some space on it, then save "
                              "again.")
            .arg(NativePath(folder));
#ifdef EDQUOT
    // Not every platform defines EDQUOT, so the case is compiled only where it exists.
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
        // No value, rather than an empty string, lets each caller decide: WithAdvice then adds
        // nothing, while the messages about the save note use value_or to give a general hint
        // instead.
        return std::nullopt;
    }
}

QString MakeFilesIn(const QString& folder) {
    return QStringLiteral("make files in the folder %1").arg(NativePath(folder));
}

// " " and the advice for reason, or nothing.
QString WithAdvice(int reason, const QString& folder, const QString& allowed) {
    // The leading space belongs to the advice, so a caller can append the result straight after a
    // full stop and gets no stray blank when there is no advice.
    const auto advice = AdviceFor(reason, folder, allowed);
    return advice ? u' ' + *advice : QString();
}

QString GiveOneName() {
    return QStringLiteral("Give the roster one name: replace its other names with symbolic links to it.");
}

// Leaves its second sentence open, without a full stop: Unopened goes on with ", so the game reads
// no wrestler from it", NotOpened closes it with ". ". All three texts go in by one arg call,
// which replaces the markers in a single pass, so a percent sign and digit inside a path is not
// taken for a marker.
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
    // Three steps return their own message; Opening leaves the switch for the general one below.
    // Each result starts in lower case, which OpeningProblem relies on when it capitalises the
    // first letter.
    switch (failure.step) {
    case Step::Locking:
        return QStringLiteral("the roster file %1 is kept locked by a game that is saving (%2). The file is "
                              "left as it is; try again.")
            .arg(NativePath(path), SystemReason(failure.reason));
    case Step::SeveralNames:
        return SeveralNames(path, failure.names) + QStringLiteral(". The file is left as it is. ") +
               GiveOneName();
    case Step::NoteUnreadable:
        // The failure carries the note's path in the platform's encoding, so it is decoded before
        // it can be shown; NotOpened is handed its note path as a QString already.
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
    // An empty file left behind is reported ahead of a completed wrestler if both flags are set.
    // Each answer is a full sentence, ready to be placed after a full stop in NotOpened's
    // messages.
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
    // FolderOf works on encoded paths, hence the way there and back. This is the folder of the
    // note; the general message at the end works out the roster's own folder from path.
    const QString folder = NativePath(platform::DecodePath(FolderOf(platform::EncodePath(note))));
    switch (failure.step) {
    case Step::Locking:
        // Only EWOULDBLOCK means that someone else holds the lock, so only then is "try again" the
        // answer. Another locking error leaves the switch and gets the general message with its
        // system reason.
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
        // %1 stands twice in the text, and arg fills both places with the note's path. The advice
        // is to move the thing away, as no permission or disk space would help here.
        return NotSaved(QStringLiteral("%1, where the game keeps the save note of the roster file %2, holds "
                                       "something else (a folder, a link or the like), so no note can be "
                                       "made there. %3 Move %1 out of the way.")
                            .arg(NativePath(note), NativePath(path), left));
    case Step::Reading:
        return NotSaved(QStringLiteral("the roster file %1 cannot be read: %2. %3")
                            .arg(NativePath(path), SystemReason(failure.reason), left));
    case Step::Completing:
        // Does without left, because this message says for itself what the file holds: the earlier
        // wrestler's unfinished part is still at its end, and nothing of the new one was added.
        return NotSaved(QStringLiteral("the roster file %1 ends with part of a wrestler whose saving was "
                                       "interrupted, and completing it from its save note %2 failed: %3. "
                                       "Nothing of this wrestler was written; the file still ends with "
                                       "that part, which the game skips, and the next save tries again.")
                            .arg(NativePath(path), NativePath(note), SystemReason(failure.reason)) +
                        WithAdvice(failure.reason, folder,
                                   QStringLiteral("write to the roster file %1").arg(NativePath(path))));
    case Step::Flushing:
        // The note may go only after the roster is on the disk: until then it is what an
        // interrupted wrestler could be completed from. That is why a failed flush keeps the note
        // and stops the save.
        return NotSaved(QStringLiteral("the roster file %1 could not be flushed to the disk before its old "
                                       "save note %2 is removed: %3. %4 The note is left as it is, and the "
                                       "next save tries again.")
                            .arg(NativePath(path), NativePath(note), SystemReason(failure.reason), left) +
                        WithAdvice(failure.reason, folder,
                                   QStringLiteral("write to the roster file %1").arg(NativePath(path))));
    case Step::NoteKept:
        // Calls AdviceFor directly, not WithAdvice, so that the player gets a hint for every
        // reason: one AdviceFor does not know falls back to the sentence about removing files. The
        // blank before %5 is already in the text.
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
        // NotARegularFile travels in the same reason field as the errno values. It gets its own
        // message because advice about permissions would not help with something that is no
        // regular file. Other reasons leave the switch for the message below.
        if (failure.reason == platform::NotARegularFile)
            return NotSaved(QStringLiteral("the roster file %1 cannot be written to: %2. %3")
                                .arg(NativePath(path), SystemReason(failure.reason), left));
        break;
    }
    // A roster that is not there yet is made in its folder; one that is there is written.
    const QString rosterFolder = platform::DecodePath(FolderOf(platform::EncodePath(path)));
    platform::FileStatus status;
    // Only the returned code counts here; status is not read. With EACCES on a roster that does
    // not exist, the player is told they must be allowed to make files in the folder; with EACCES
    // on an existing one, to write to that file.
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
    // The added sentence about an earlier wrestler opens with a space, or is empty, so it can
    // follow a full stop directly. Unchanged and CutBack share their answers because the file's
    // contents end up the same either way.
    switch (result.left) {
    case Left::Unchanged:
    case Left::CutBack:
        // A file this save made has nothing in it once the write is undone; if it could not be
        // removed as well, the player would find an empty roster, so that is said before anything
        // else.
        if (madeTheFile && !result.fileRemoved)
            return QStringLiteral("The roster file was made and is left empty.");
        if (completed)
            return QStringLiteral("The file is as it was, with the wrestler whose saving was interrupted "
                                  "before completed from its save note.");
        return QStringLiteral("The file is as it was.");
    case Left::PartLeft:
        // Two different remains: with allWritten the whole wrestler is there but is not certain to
        // last, otherwise only a piece of it is. In both, cutReason tells why taking it out
        // failed, while NotWritten reports the write's own error from reason.
        if (result.allWritten)
            return QStringLiteral("The wrestler is in the file but may not last, and taking it out again "
                                  "failed: %1. The next save makes sure of it.%2")
                .arg(SystemReason(result.cutReason), also);
        return QStringLiteral("Cutting off the part already written failed too (%1), so the file ends with "
                              "part of this wrestler; the game skips it, and the next save completes it.%2")
            .arg(SystemReason(result.cutReason), also);
    case Left::CutNotFlushed:
        // The middle part follows a colon, so its two variants are in lower case, unlike the same
        // statements in the cases above.
        return QStringLiteral("The part already written was cut off, but the cut could not be flushed to "
                              "the disk (%1): %2, unless a power cut brings the part back, which the next "
                              "save would then complete.%3")
            .arg(SystemReason(result.cutReason),
                 madeTheFile && !result.fileRemoved
                     ? QStringLiteral("the roster file was made and is left empty")
                     : QStringLiteral("the file is as it was"),
                 also);
    // Cutting back here could have destroyed what the other program wrote, so the part of this
    // wrestler may still be in the file and the message promises nothing more.
    case Left::OthersBytes:
        return QStringLiteral("Another program wrote to the file meanwhile, so nothing was cut off; the file "
                              "may end with part of this wrestler.");
    }
    // Reached only with a value that none of the cases above names, since each of them returns.
    return {};
}

// Why the roster could not be opened to be listed.
RosterProblem OpeningProblem(const InputFile::OpenFailure& failure, const QString& path) {
    // A missing roster gets a kind of its own, apart from Unreadable, and the advice to create a
    // wrestler, because nothing is wrong with the player's permissions or disk.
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
    // Unopened returns a clause in lower case; here it stands alone, so "the roster file ..."
    // becomes "The roster file ...". Indexing the first character relies on Unopened's text not
    // being empty, which holds for all its branches.
    QString why = Unopened(failure, path);
    why[0] = why[0].toUpper();
    return RosterProblem{RosterProblem::Kind::Unreadable, 0, why};
}

// An empty roster that is empty because it holds only part of a wrestler says so.
void ExplainEmpty(std::optional<RosterProblem>& problem, const InputFile& file, const QString& path) {
    // Replaces the message only and keeps the kind, so code that looks at the kind still sees an
    // empty roster. No problem, or one of another kind, passes through untouched.
    if (problem && problem->kind == RosterProblem::Kind::Empty && file.endsInAPart())
        problem->message = QStringLiteral("The roster file %1 holds only part of a wrestler whose saving "
                                          "was interrupted, which the game skips, so there are no "
                                          "wrestlers to choose from. The next save completes it.")
                               .arg(NativePath(path));
}

QString Described(const BrokenTail& tail) {
    // The count of lines matters only for empty ones, where it picks the singular or the plural
    // wording. A tail with any text in it counts as an incomplete wrestler.
    if (!tail.onlyEmptyLines)
        return QStringLiteral("an incomplete wrestler from line %1 on").arg(tail.line);
    if (tail.lines == 1)
        return QStringLiteral("an empty line after the last wrestler, at line %1").arg(tail.line);
    return QStringLiteral("empty lines after the last wrestler, from line %1 on").arg(tail.line);
}

QString OverlongLineDescribed(std::int64_t line) {
    // The limit is written with English digit grouping, whatever the player's locale, to match the
    // English sentence; the line number is left ungrouped.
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
    // Must be tested before the remainder below: 0 leaves no remainder either, and an empty file
    // would pass as a roster without problems.
    if (lines == 0)
        return Problem(
            RosterProblem::Kind::Empty, 0,
            QStringLiteral("The roster file %1 is empty, so there are no wrestlers to choose from. "
                           "Create one in the editor.")
                .arg(NativePath(path)));
    if (lines % RecordLines != 0) {
        const BrokenTail tail{lines - lines % RecordLines + 1, tailEmpty, lines % RecordLines};
        // The message gives the full line number even where the int beside it had to be clamped.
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

QString HoldsALineBreak(const char* label) {
    return QStringLiteral("\"%1\" holds a line break, which the roster file cannot store.")
        .arg(QLatin1String(label));
}

QString IsTooLong(const char* label) {
    return QStringLiteral("\"%1\" is longer than %2 characters, which the roster file cannot store.")
        .arg(QLatin1String(label), QLocale(QLocale::English).toString(LongestText));
}

QString HoldsAnUnfitCharacter(const char* label, const QString& character) {
    // Named supplies its own quotes or the U+ form, so %2 has none around it. The character must
    // not be empty, as Named reads its first unit.
    return QStringLiteral("\"%1\" holds %2, a character the roster file cannot store.")
        .arg(QLatin1String(label), Named(character));
}

QString HoldsANegativeCode(const char* label, std::int16_t code) {
    return QStringLiteral("\"%1\" holds the code %2; the roster file stores no negative codes.")
        .arg(QLatin1String(label))
        .arg(code);
}

// The name goes in as it is given, so the caller must have passed it through ShownText, as for the
// other functions that take shown; RecordIncomplete and NoWrestlerOfThatName take the whole name
// and do that themselves.
QString NotLoaded(const QString& shown, const QString& why) {
    return QStringLiteral("The wrestler \"%1\" cannot be loaded: %2").arg(shown, why);
}

QString RecordIncomplete(const QString& name, std::int64_t line, const QString& path) {
    return QStringLiteral("The wrestler \"%1\" cannot be loaded: the record from line %2 of the roster "
                          "file %3 is incomplete.")
        .arg(ShownText(name))
        .arg(line)
        .arg(NativePath(path));
}

QString LoadStoppedAtALongLine(const QString& shown, const QString& path, std::int64_t line) {
    return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 has %3.")
        .arg(shown, NativePath(path), OverlongLineDescribed(line));
}

QString LoadReadFailed(const QString& shown, const QString& path, int reason) {
    return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 could not be read: %3.")
        .arg(shown, NativePath(path), SystemReason(reason));
}

QString NoWrestlerOfThatName(const QString& name, const QString& path) {
    return QStringLiteral(
               "The wrestler \"%1\" cannot be loaded: no wrestler of that name is in the roster file %2.")
        .arg(ShownText(name), NativePath(path));
}

QString ChangedSinceListed(const QString& shown, const QString& path, std::int64_t line) {
    return QStringLiteral("The wrestler \"%1\" cannot be loaded: the roster file %2 has changed since "
                          "the wrestlers were listed, and line %3 no longer holds that name.")
        .arg(shown, NativePath(path))
        .arg(line);
}

// Serves a refusal that comes after the file was opened, so a wrestler completed during opening
// has to be mentioned; the wording for that case matches WhatOpeningLeft's.
QString NothingWritten(bool completed) {
    return completed ? QStringLiteral("Nothing of this wrestler was written; the file now holds the "
                                      "wrestler whose saving was interrupted, completed from its "
                                      "save note.")
                     : QStringLiteral("Nothing was written.");
}

// This clause and the next two start in lower case to fit behind NotSaved's colon, and end with
// left, which must be a full sentence.
QString EndsInALongLine(const QString& path, std::int64_t line, const QString& left) {
    return QStringLiteral("the roster file %1 has %2, and a wrestler added after it could not "
                          "be read. %3")
        .arg(NativePath(path), OverlongLineDescribed(line), left);
}

QString Unread(const QString& path, int reason, const QString& left) {
    return QStringLiteral("the roster file %1 cannot be read: %2. %3")
        .arg(NativePath(path), SystemReason(reason), left);
}

QString EndsInABrokenTail(const QString& path, const BrokenTail& tail, const QString& left) {
    return QStringLiteral("the roster file %1 ends with %2, and a wrestler added after it "
                          "would be misread. %3")
        .arg(NativePath(path), Described(tail), left);
}

QString NotWritten(const AppendFile::CommitResult& result, const QString& path, const QString& note,
                   bool made, bool completed) {
    const QString noteFolder = platform::DecodePath(FolderOf(platform::EncodePath(note)));
    // When the note could not be made, the error belongs to the note and not to the roster, so the
    // message names the note and advises on its folder. There is a hint for every reason, through
    // value_or, as in NotOpened's NoteKept case.
    if (result.noteFailed)
        return QStringLiteral("the save note %1 cannot be made beside the roster file %2: %3. The "
                              "game saves only with its note, which keeps a save cut short from "
                              "leaving half a wrestler. %4 %5")
            .arg(NativePath(note), NativePath(path), SystemReason(result.reason),
                 WhatIsLeft(result, made, completed),
                 AdviceFor(result.reason, noteFolder, MakeFilesIn(noteFolder))
                     .value_or(QStringLiteral("To save, the game must be able to make a "
                                              "file in the folder %1.")
                                   .arg(NativePath(noteFolder))));
    // The folder is used only to name the disk, if that is full, over quota or takes no writes;
    // the note lies beside the roster, so its folder fits here too. The permission asked for is on
    // the roster file itself.
    return QStringLiteral("writing to the roster file %1 failed: %2. %3")
               .arg(NativePath(path), SystemReason(result.reason), WhatIsLeft(result, made, completed)) +
           WithAdvice(result.reason, noteFolder,
                      QStringLiteral("write to the roster file %1").arg(NativePath(path)));
}

namespace {

// The default takes in every position not listed, so the caller must pass the position of a line
// that holds a code; a name line's position would be called "Manager style" as well.
const char* CodeFieldName(int position) {
    switch (position) {
    case 4:
        return "Category";
    case 5:
        return "Style";
    case 7:
        return "Finisher type";
    default:
        return "Manager style";
    }
}

} // namespace

QString EncodingDoubtMessage(RosterDoubt::Kind kind, bool marked, const QString& path) {
    QString saved;
    // Each case supplies the rest of a sentence that begins "The roster file %1", full stop
    // included. Only the UTF-16 case uses marked: with a mark the file "is" UTF-16, without one it
    // merely "looks" so.
    switch (kind) {
    case RosterDoubt::Kind::Utf16:
        saved =
            QStringLiteral("%1 saved as UTF-16 (Unicode), which the game does not read: its names show as "
                           "boxes or not at all.")
                .arg(marked ? QStringLiteral("is") : QStringLiteral("looks"));
        break;
    case RosterDoubt::Kind::Utf8WithMark:
        // The three escaped letters are what the UTF-8 mark, bytes EF BB BF, looks like when read
        // as Windows-1252, so the player can recognise them at the start of the first name.
        saved =
            QStringLiteral("is saved as UTF-8 with a byte-order mark, but the game reads Windows-1252: the "
                           "first name begins with \"\u00ef\u00bb\u00bf\", and letters beyond English show "
                           "as pairs of other letters.");
        break;
    default:
        // For example, é is stored in UTF-8 as the bytes C3 A9, which Windows-1252 shows as the
        // two letters Ã©.
        saved =
            QStringLiteral("is saved as UTF-8, but the game reads Windows-1252: letters beyond English show "
                           "as pairs of other letters.");
        break;
    }
    return QStringLiteral("The roster file %1 %2 Save it as Windows-1252 (in the editor's \"Save As\", the "
                          "encoding \"Western (Windows-1252)\" or \"Western European\", with Windows line "
                          "ends), and the names show as typed.")
        .arg(NativePath(path), saved);
}

QString MisplacedLineMessage(std::int64_t line, std::int64_t emptyName, int position, const QString& holds,
                             const QString& path) {
    // QLatin1String only points at the characters; that is enough here because CodeFieldName
    // returns string literals, which live as long as the program.
    const QLatin1String field(CodeFieldName(position));
    const QString held =
        holds.isEmpty() ? QStringLiteral("is empty") : QStringLiteral("holds \"%1\"").arg(ShownText(holds));
    // Two separate lines are named when the record's name line is empty, otherwise just the code
    // line. The numbers go in one by one and take the lowest markers left; the last arg call then
    // fills the remaining two with the field and what it holds.
    const QString wrong =
        emptyName
            ? QStringLiteral("line %1 should hold a wrestler's name but is empty, and line %2 should hold "
                             "that wrestler's %3 number but %4")
                  .arg(emptyName)
                  .arg(line)
                  .arg(field, held)
            : QStringLiteral("line %1 should hold the %2 number but %3").arg(line).arg(field, held);
    // The place reported is the empty name line if there is one, as it comes first in the record,
    // otherwise the code line. The finished clause goes in last, so text quoted from the file is
    // not searched for markers again.
    return QStringLiteral(
               "The roster file %1 stops making sense at line %2: %3: a line is missing or extra "
               "above it. From there on the lists show the wrong lines as names; every wrestler is "
               "ten lines, in order (see the README).")
        .arg(NativePath(path))
        .arg(emptyName ? emptyName : line)
        .arg(wrong);
}
