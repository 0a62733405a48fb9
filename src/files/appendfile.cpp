#include "files/appendfile.h"

#include "files/linereader.h"
#include "files/savenote.h"

#include <algorithm>
#include <cerrno>

namespace {

AppendFile::OpenFailure Failed(AppendFile::OpenFailure::Step step, int reason, std::uint64_t names = 1) {
    AppendFile::OpenFailure failure;
    failure.step = step;
    failure.reason = reason;
    failure.names = names;
    return failure;
}

AppendFile::CommitResult Result(int reason, AppendFile::CommitResult::Left left, int cutReason) {
    AppendFile::CommitResult result;
    result.reason = reason;
    result.left = left;
    result.cutReason = cutReason;
    return result;
}

} // namespace

std::optional<AppendFile::OpenFailure> AppendFile::OpenLocked(const QByteArray& path,
                                                              std::chrono::milliseconds lockWait) {
    using platform::OpenMode;
    // A file replaced at the path while we waited for its lock (an editor saving by renaming) is opened
    // again, so the record goes into the file the path shows, not into one nobody will read.
    constexpr int attempts = 5;
    // A failure after this open made the file takes the file away again, while it is still empty.
    const auto fail = [this](OpenFailure::Step step, int reason) {
        OpenFailure failure = Failed(step, reason);
        if (created) {
            if (real.isEmpty())
                file.FinalPath(real);
            failure.emptyFileLeft = !RemoveMadeFile();
        }
        file.Close();
        return failure;
    };
    int reason = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        created = false;
        real.clear();
        reason = file.Open(path, OpenMode::AppendExisting);
        if (reason == ENOENT) {
            reason = file.Open(path, OpenMode::AppendCreateNew);
            created = reason == 0;
            if (reason == EEXIST) { // made meanwhile, or a link to a file that does not exist yet
                reason = file.Open(path, OpenMode::AppendExisting);
                if (reason == ENOENT) {
                    reason = file.Open(path, OpenMode::AppendThroughLink);
                    created = reason == 0;
                }
            }
        }
        if (reason)
            return Failed(OpenFailure::Step::Opening, reason);
        platform::FileStatus status;
        if ((reason = file.Status(status)))
            return fail(OpenFailure::Step::Opening, reason);
        if (status.kind != platform::FileKind::Regular) {
            file.Close(); // nothing is written to a device or a pipe
            return Failed(OpenFailure::Step::Opening,
                          status.kind == platform::FileKind::Directory ? EISDIR : platform::NotARegularFile);
        }
        if ((reason = file.Lock(lockWait)))
            return fail(OpenFailure::Step::Locking, reason);
        // The file at the path, and at its real path, where its note lies, is still the one locked.
        if ((reason = file.FinalPath(real)))
            return fail(OpenFailure::Step::Opening, reason);
        platform::FileStatus atPath;
        platform::FileStatus atReal;
        const int pathReason = platform::StatusOf(path, atPath);
        const int realReason = platform::StatusOf(real, atReal);
        if (pathReason == 0 && realReason == 0 && atPath.identity == status.identity &&
            atReal.identity == status.identity) {
            identity = status.identity;
            return std::nullopt;
        }
        if (pathReason != 0 && pathReason != ENOENT)
            return fail(OpenFailure::Step::Opening, pathReason);
        if (realReason != 0 && realReason != ENOENT)
            return fail(OpenFailure::Step::Opening, realReason);
        if (created)
            RemoveMadeFile();
        file.Close();
        reason = platform::FileKeptBeingReplaced;
    }
    return Failed(OpenFailure::Step::Opening, reason);
}

std::optional<AppendFile::OpenFailure>
AppendFile::OpenForAppend(const QByteArray& path, std::chrono::milliseconds lockWait, int recordLines) {
    CloseFile();
    if (auto failure = OpenLocked(path, lockWait)) {
        CloseFile();
        return failure;
    }
    this->path = path;
    const auto fail = [this](OpenFailure failure) {
        failure.emptyFileLeft = created && !RemoveMadeFile(); // a file this open made, still empty
        failure.completed = completed;
        failure.notePath = notePath();
        CloseFile();
        return failure;
    };
    platform::FileStatus status;
    if (const int reason = file.Status(status))
        return fail(Failed(OpenFailure::Step::Opening, reason));
    // A note beside another name of the file would be out of sight here.
    if (status.names > 1)
        return fail(Failed(OpenFailure::Step::SeveralNames, 0, status.names));
    const NoteCheck note = CheckSaveNote(notePath(), file, status, recordLines);
    if (auto failure = ActOnNote(note, status))
        return fail(*failure);
    sizeAtOpen = status.size;
    return std::nullopt;
}

std::optional<AppendFile::OpenFailure> AppendFile::ActOnNote(const NoteCheck& note,
                                                             platform::FileStatus& status) {
    using Finding = NoteCheck::Finding;
    switch (note.finding) {
    case Finding::None:
        return std::nullopt;
    case Finding::Unreadable:
        return Failed(OpenFailure::Step::NoteUnreadable, note.reason);
    case Finding::FileUnreadable:
        return Failed(OpenFailure::Step::Reading, note.reason);
    case Finding::NotANote:
        return Failed(OpenFailure::Step::NotANote, note.reason);
    case Finding::TooLarge:
        return Failed(OpenFailure::Step::NoteTooLarge, 0);
    case Finding::ProvesNothing:
    case Finding::Whole:
        break;
    case Finding::Part: {
        // Roll forward: the zeros a power loss left go, then the rest of the record follows what is there.
        const std::int64_t kept = note.note.before + note.kept;
        if (status.size > kept)
            if (const int reason = file.Truncate(kept))
                return Failed(OpenFailure::Step::Completing, reason);
        const QByteArray rest = note.note.bytes.sliced(static_cast<qsizetype>(note.kept));
        std::int64_t written = 0;
        while (written < rest.size()) {
            const std::int64_t got = file.Append(rest.constData() + written, rest.size() - written);
            if (got <= 0)
                return Failed(OpenFailure::Step::Completing, got == 0 ? EIO : errno);
            written += got;
        }
        status.size = note.note.after;
        completed = true;
        break;
    }
    }
    // What the file holds now is on the disk before the note goes: its record whole, or a cut that an
    // earlier save made.
    if (const int reason = file.Sync())
        return Failed(OpenFailure::Step::Flushing, reason);
    const int reason = platform::RemoveName(notePath());
    if (reason != 0 && reason != ENOENT)
        return Failed(OpenFailure::Step::NoteKept, reason);
    return std::nullopt;
}

LineCount AppendFile::CountEarlierLines(int recordLines) const {
    return CountFileLines(file, sizeAtOpen, recordLines);
}

std::optional<char> AppendFile::LastByte() const {
    char byte = 0;
    if (sizeAtOpen == 0 || file.ReadAt(&byte, 1, sizeAtOpen - 1) != 1)
        return std::nullopt;
    return byte;
}

void AppendFile::WriteLine(QByteArrayView line) {
    pending.append(line);
    pending.append("\r\n", 2);
}

bool AppendFile::RemoveMadeFile() {
    // Only while it is this very file, and still empty.
    platform::FileStatus own;
    platform::FileStatus atReal;
    if (real.isEmpty() || file.Status(own) != 0 || own.size != 0 || platform::StatusOf(real, atReal) != 0 ||
        atReal.identity != own.identity || platform::RemoveName(real) != 0)
        return false;
    platform::SyncFolder(FolderOf(real));
    created = false;
    return true;
}

AppendFile::CommitResult AppendFile::CutBack(std::int64_t written, int reason) {
    // Only bytes this write put there are cut: if the file grew by anything else, it is left alone.
    platform::FileStatus status;
    if (const int statusReason = file.Status(status))
        return Result(reason, CommitResult::Left::PartLeft, statusReason);
    if (status.size != sizeAtOpen + written)
        return Result(reason, CommitResult::Left::OthersBytes, 0);
    if (const int cutReason = file.Truncate(sizeAtOpen))
        return Result(reason, CommitResult::Left::PartLeft, cutReason);
    // On the disk before the note goes, or a power loss could bring the part back without it.
    if (const int cutReason = file.Sync())
        return Result(reason, CommitResult::Left::CutNotFlushed, cutReason);
    return Result(reason, CommitResult::Left::CutBack, 0);
}

AppendFile::CommitResult AppendFile::Commit() {
    if (pending.isEmpty())
        return {};
    const std::int64_t end = sizeAtOpen + pending.size();
    CommitResult result;
    // No note, no write.
    int reason = pending.size() > LongestNotedAppend
                     ? EFBIG
                     : WriteSaveNote(notePath(), {identity, sizeAtOpen, end, pending}, file);
    if (reason != 0) {
        pending.clear();
        result.reason = reason;
        result.noteFailed = true;
        result.fileRemoved = created && RemoveMadeFile();
        return result;
    }
    std::int64_t written = 0;
    while (written < pending.size()) {
        const std::int64_t got = file.Append(pending.constData() + written, pending.size() - written);
        if (got <= 0) {
            reason = got == 0 ? EIO : errno;
            break;
        }
        written += got;
    }
    pending.clear();
    if (reason == 0)
        reason = file.Sync();
    if (reason == 0 && created)
        reason = platform::SyncFolder(FolderOf(real)); // where the file was made, whatever path led there
    result.reason = reason;
    if (reason != 0 && written > 0)
        result = CutBack(written, reason);
    result.allWritten = written == end - sizeAtOpen;
    // The note goes once the disk holds the record whole, or none of it; while a part may be there, the
    // note stays to prove it.
    using Left = CommitResult::Left;
    if (result.left != Left::PartLeft && result.left != Left::CutNotFlushed)
        platform::RemoveName(notePath());
    if (reason != 0 && created && (result.left == Left::Unchanged || result.left == Left::CutBack))
        result.fileRemoved = RemoveMadeFile();
    return result;
}

void AppendFile::CloseFile() {
    pending.clear();
    file.Close(); // releases the lock
    path.clear();
    real.clear();
    created = false;
    completed = false;
    sizeAtOpen = 0;
    identity = {};
}
