/*
 * Opens a path, settles once how many of its bytes may be read, and serves them as lines.
 * OpenForInput finds that limit under a shared lock, keeps it in readable for the readers that
 * work by offset, and counts it down in remaining as lineReader's source reads. A failed open
 * leaves the object closed, so reader() may be called only after an open that returned nothing.
 */
#include "files/inputfile.h"

#include "files/savenote.h"

#include <algorithm>
#include <cerrno>

namespace {

InputFile::OpenFailure Failed(InputFile::OpenFailure::Step step, int reason, std::uint64_t names = 1,
                              const QByteArray& notePath = {}) {
    InputFile::OpenFailure failure;
    failure.step = step;
    failure.reason = reason;
    failure.names = names;
    failure.notePath = notePath;
    return failure;
}

} // namespace

std::optional<InputFile::OpenFailure> InputFile::OpenForInput(const QByteArray& path, int recordLines) {
    using Step = OpenFailure::Step;
    CloseFile();
    const auto fail = [this](OpenFailure failure) {
        CloseFile();
        return failure;
    };
    if (const int reason = file.Open(path, platform::OpenMode::Read))
        return fail(Failed(Step::Opening, reason));
    platform::FileStatus status;
    if (const int reason = file.Status(status))
        return fail(Failed(Step::Opening, reason));
    if (status.kind == platform::FileKind::Directory)
        return fail(Failed(Step::Opening, EISDIR));
    remaining = 0;
    if (status.kind == platform::FileKind::Regular) {
        // The size and the note as one: no save runs between the two.
        if (const int reason = file.LockShared(LockWait))
            return fail(Failed(Step::Locking, reason));
        // Asked again because a save may have changed the size or the names while this call waited
        // for the lock.
        if (const int reason = file.Status(status))
            return fail(Failed(Step::Opening, reason));
        if (status.names > 1)
            return fail(Failed(Step::SeveralNames, 0, status.names));
        QByteArray real;
        if (const int reason = file.FinalPath(real))
            return fail(Failed(Step::Opening, reason));
        // Built from the resolved path, so opening through a link still finds the note of the file
        // itself.
        const QByteArray notePath = SaveNotePath(real);
        const NoteCheck note = CheckSaveNote(notePath, file, status, recordLines);
        switch (note.finding) {
        case NoteCheck::Finding::Unreadable:
            return fail(Failed(Step::NoteUnreadable, note.reason, 1, notePath));
        case NoteCheck::Finding::FileUnreadable:
            return fail(Failed(Step::Opening, note.reason));
        case NoteCheck::Finding::Part:
            remaining = note.note.before;
            part = true;
            break;
        default:
            remaining = status.size;
        }
        // The bytes up to there stay as they are: a save only appends after them.
        file.Unlock();
    }
    readable = remaining;
    // The source keeps this, which stays valid because an InputFile is neither copied nor moved.
    lineReader.emplace(
        [this](char* to, std::int64_t max) -> std::int64_t {
            // With 100 bytes remaining and room for 101, this asks for 100; the next call finds 0
            // remaining and reports the end without reading the file.
            const std::int64_t want = std::min(max, remaining);
            if (want == 0)
                return 0;
            const std::int64_t got = file.Read(to, want);
            if (got > 0)
                remaining -= got;
            return got;
        },
        remaining);
    return std::nullopt;
}

void InputFile::CloseFile() {
    part = false;
    // The reader goes before the file its source reads from.
    lineReader.reset();
    file.Close();
}
