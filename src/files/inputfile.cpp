#include "files/inputfile.h"

#include "files/savenote.h"

#include <algorithm>
#include <cerrno>

int InputFile::OpenForInput(const QByteArray& path, int recordLines) {
    CloseFile();
    if (const int reason = file.Open(path, platform::OpenMode::Read))
        return reason;
    platform::FileStatus status;
    if (const int reason = file.Status(status)) {
        CloseFile();
        return reason;
    }
    if (status.kind == platform::FileKind::Directory) {
        CloseFile();
        return EISDIR;
    }
    remaining = 0;
    if (status.kind == platform::FileKind::Regular) {
        const NoteCheck note = CheckSaveNote(SaveNotePath(path), file, status, recordLines);
        remaining = note.finding == NoteCheck::Finding::Proven ? note.before : status.size;
    }
    readable = remaining;
    lineReader.emplace(
        [this](char* to, std::int64_t max) -> std::int64_t {
            const std::int64_t want = std::min(max, remaining);
            if (want == 0)
                return 0;
            const std::int64_t got = file.Read(to, want);
            if (got > 0)
                remaining -= got;
            return got;
        },
        remaining);
    return 0;
}

void InputFile::CloseFile() {
    lineReader.reset();
    file.Close();
}
