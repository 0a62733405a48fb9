#include "files/appendfile.h"

#include "files/linereader.h"
#include "files/savenote.h"

#include <algorithm>
#include <cerrno>

std::optional<AppendFile::OpenFailure> AppendFile::OpenLocked(const QByteArray& path,
                                                              std::chrono::milliseconds lockWait) {
    using platform::OpenMode;
    // A file replaced at the path while we waited for its lock (an editor saving by renaming) is opened
    // again, so the record goes into the file the path shows, not into one nobody will read.
    constexpr int attempts = 5;
    int reason = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        created = false;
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
            return OpenFailure{OpenFailure::Step::Opening, reason};
        platform::FileStatus status;
        if ((reason = file.Status(status)))
            return OpenFailure{OpenFailure::Step::Opening, reason};
        if (status.kind != platform::FileKind::Regular) {
            file.Close(); // nothing is written to a device or a pipe
            return OpenFailure{OpenFailure::Step::Opening, status.kind == platform::FileKind::Directory
                                                               ? EISDIR
                                                               : platform::NotARegularFile};
        }
        if ((reason = file.Lock(lockWait))) {
            file.Close();
            return OpenFailure{OpenFailure::Step::Locking, reason};
        }
        platform::FileStatus atPath;
        if (platform::StatusOf(path, atPath) == 0 && atPath.identity == status.identity) {
            identity = status.identity;
            return std::nullopt;
        }
        file.Close();
        reason = platform::FileKeptBeingReplaced;
    }
    return OpenFailure{OpenFailure::Step::Opening, reason};
}

std::optional<AppendFile::OpenFailure>
AppendFile::OpenForAppend(const QByteArray& path, std::chrono::milliseconds lockWait, int recordLines) {
    CloseFile();
    if (auto failure = OpenLocked(path, lockWait))
        return failure;
    this->path = path;
    platform::FileStatus status;
    if (const int reason = file.Status(status)) {
        CloseFile();
        return OpenFailure{OpenFailure::Step::Opening, reason};
    }
    const QByteArray notePath = SaveNotePath(path);
    const NoteCheck note = CheckSaveNote(notePath, file, status, recordLines);
    if (note.finding == NoteCheck::Finding::Proven) {
        if (const int reason = file.Truncate(note.before)) {
            CloseFile();
            return OpenFailure{OpenFailure::Step::CuttingBack, reason};
        }
        status.size = note.before;
    }
    if (note.finding != NoteCheck::Finding::None)
        platform::RemoveName(notePath); // done with, or proves nothing; one that stays is harmless
    sizeAtOpen = status.size;
    return std::nullopt;
}

LineReader AppendFile::ReadBack() const {
    return FileLineReader(file, sizeAtOpen);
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

AppendFile::CommitResult AppendFile::CutBack(std::int64_t written, int reason) {
    // Only bytes this write put there are cut: if the file grew by anything else, it is left alone.
    platform::FileStatus status;
    if (file.Status(status) != 0 || status.size != sizeAtOpen + written)
        return {reason, CommitResult::Left::OthersBytes, 0};
    if (const int cutReason = file.Truncate(sizeAtOpen))
        return {reason, CommitResult::Left::PartLeft, cutReason};
    return {reason, CommitResult::Left::CutBack, 0};
}

AppendFile::CommitResult AppendFile::Commit() {
    if (pending.isEmpty())
        return {};
    const QByteArray notePath = SaveNotePath(path);
    const auto end = sizeAtOpen + pending.size();
    // Without a note (a folder that takes no new file, or an old note that cannot be removed) the
    // append is still made, only unguarded against a kill.
    const bool noted = pending.size() <= LongestNotedAppend &&
                       WriteSaveNote(notePath, {identity, sizeAtOpen, end, pending}) == 0;
    std::int64_t written = 0;
    int reason = 0;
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
        reason = platform::SyncFolder(FolderOf(path));
    CommitResult result{reason, CommitResult::Left::Unchanged, 0};
    if (reason != 0 && written > 0)
        result = CutBack(written, reason);
    result.allWritten = written == end - sizeAtOpen;
    // A note stays only for a part it proves: one that could not be cut back.
    if (noted && (result.left != CommitResult::Left::PartLeft || result.allWritten))
        platform::RemoveName(notePath);
    return result;
}

void AppendFile::CloseFile() {
    pending.clear();
    file.Close(); // releases the lock
    path.clear();
    created = false;
    sizeAtOpen = 0;
    identity = {};
}
