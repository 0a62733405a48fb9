#include "files/savenote.h"

#include "files/linecount.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <cerrno>

namespace {

// First line: what the file is; second: device, inode, before, after and the SHA-256 of the bytes, in
// decimal and hexadecimal; then the bytes themselves.
constexpr char Heading[] = "skarnox save note\n";
constexpr qsizetype LongestHeader = LongestSaveNote - LongestNotedAppend;

QByteArray Sha256(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A number of bare decimal digits that fits 63 bits, or nothing.
std::optional<std::uint64_t> Number(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toULongLong();
}

// count bytes of the file from offset on, or nothing when they cannot be read (reason set; EIO when the
// file ends before them).
std::optional<QByteArray> ReadFrom(const platform::File& file, std::int64_t offset, std::int64_t count,
                                   int& reason) {
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    std::int64_t got = 0;
    while (got < count) {
        const std::int64_t read = file.ReadAt(bytes.data() + got, count - got, offset + got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            reason = read < 0 ? errno : EIO;
            return std::nullopt;
        }
        got += read;
    }
    return bytes;
}

// True when bytes are one record as an append writes it: recordLines lines, each ended by CR LF and
// holding no other CR or LF, after a CR LF of its own when lineEndFirst.
bool IsOneRecord(QByteArrayView bytes, int recordLines, bool lineEndFirst) {
    if (lineEndFirst) {
        if (!bytes.startsWith("\r\n"))
            return false;
        bytes = bytes.sliced(2);
    }
    int lines = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n')
            return false;
        if (bytes[at] == '\r') {
            if (at + 1 == bytes.size() || bytes[at + 1] != '\n')
                return false;
            ++lines;
            ++at;
        }
    }
    return lines == recordLines && bytes.endsWith("\r\n");
}

// True when the first size bytes of the file are whole records of recordLines lines; nothing when they
// cannot be read (reason set).
std::optional<bool> EndsOnARecordBoundary(const platform::File& file, std::int64_t size, int recordLines,
                                          int& reason) {
    const LineCount count = CountFileLines(file, size, recordLines);
    if (count.error) {
        reason = count.error;
        return std::nullopt;
    }
    return !count.overlongLine && count.lines % recordLines == 0;
}

} // namespace

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype separator = path.lastIndexOf(platform::PathSeparator);
    if (separator < 0)
        return QByteArray(".");
    return separator == 0 ? path.left(1) : path.left(separator);
}

QByteArray SaveNotePath(const QByteArray& path) {
    return path + ".saving";
}

QByteArray EncodeSaveNote(const SaveNote& note) {
    QByteArray text = Heading;
    text += QByteArray::number(note.file.device) + ' ' + QByteArray::number(note.file.inode) + ' ' +
            QByteArray::number(note.before) + ' ' + QByteArray::number(note.after) + ' ' +
            Sha256(note.bytes) + '\n';
    return text + note.bytes;
}

std::optional<SaveNote> DecodeSaveNote(QByteArrayView text) {
    const QByteArrayView heading(Heading);
    if (!text.startsWith(heading))
        return std::nullopt;
    const qsizetype headerEnd = text.indexOf('\n', heading.size());
    if (headerEnd < 0 || headerEnd > LongestHeader)
        return std::nullopt;
    const QList<QByteArray> parts =
        text.sliced(heading.size(), headerEnd - heading.size()).toByteArray().split(' ');
    if (parts.size() != 5)
        return std::nullopt;
    const auto device = Number(parts[0]);
    const auto inode = Number(parts[1]);
    const auto before = Number(parts[2]);
    const auto after = Number(parts[3]);
    if (!device || !inode || !before || !after || *before >= *after)
        return std::nullopt;
    SaveNote note;
    note.file = {*device, *inode};
    note.before = static_cast<std::int64_t>(*before);
    note.after = static_cast<std::int64_t>(*after);
    const QByteArrayView bytes = text.sliced(headerEnd + 1);
    if (note.after - note.before != bytes.size() || Sha256(bytes) != parts[4])
        return std::nullopt;
    note.bytes = bytes.toByteArray();
    return note;
}

NoteCheck Found(NoteCheck::Finding finding, int reason, const SaveNote& note = {}, std::int64_t kept = 0) {
    NoteCheck check;
    check.finding = finding;
    check.reason = reason;
    check.note = note;
    check.kept = kept;
    return check;
}

NoteCheck CheckSaveNote(const QByteArray& notePath, const platform::File& file,
                        const platform::FileStatus& status, int recordLines) {
    using Finding = NoteCheck::Finding;
    platform::File noteFile;
    if (const int reason = noteFile.Open(notePath, platform::OpenMode::ReadNoFollow)) {
        if (reason == ENOENT)
            return {};
        // A link at the note's path was never made by a save; anything else that stops the open may hide
        // a real note.
        if (reason == ELOOP)
            return Found(Finding::NotANote, reason);
        return Found(Finding::Unreadable, reason);
    }
    platform::FileStatus noteStatus;
    if (const int reason = noteFile.Status(noteStatus))
        return Found(Finding::Unreadable, reason);
    if (noteStatus.kind != platform::FileKind::Regular)
        return Found(Finding::NotANote, 0);
    // No save made it, but nothing short of reading it whole could show that it is junk.
    if (noteStatus.size > LongestSaveNote)
        return Found(Finding::TooLarge, 0);
    const NoteCheck nothing = Found(Finding::ProvesNothing, 0);
    int reason = 0;
    const auto text = ReadFrom(noteFile, 0, noteStatus.size, reason);
    if (!text)
        return Found(Finding::Unreadable, reason);
    const auto note = DecodeSaveNote(*text);
    if (!note || note->file != status.identity || status.kind != platform::FileKind::Regular)
        return nothing;
    // Some of the noted bytes, and no byte past them.
    const std::int64_t tail = status.size - note->before;
    if (tail <= 0 || status.size > note->after)
        return nothing;
    const auto written = ReadFrom(file, note->before, tail, reason);
    if (!written)
        return Found(Finding::FileUnreadable, reason);
    // As written up to kept, then only zeros: bytes a power loss kept, and the rest it did not.
    const QByteArrayView expected = QByteArrayView(note->bytes).first(tail);
    const auto differ = std::mismatch(written->cbegin(), written->cend(), expected.begin());
    const std::int64_t kept = differ.first - written->cbegin();
    if (!std::all_of(differ.first, written->cend(), [](char c) { return c == '\0'; }))
        return nothing;
    // The bytes before end in a line end, or the append began with one of its own.
    char last = '\n';
    if (note->before > 0) {
        const std::int64_t got = file.ReadAt(&last, 1, note->before - 1);
        if (got != 1)
            return Found(Finding::FileUnreadable, got < 0 ? errno : EIO);
    }
    if (!IsOneRecord(note->bytes, recordLines, last != '\r' && last != '\n'))
        return nothing;
    const auto boundary = EndsOnARecordBoundary(file, note->before, recordLines, reason);
    if (!boundary)
        return Found(Finding::FileUnreadable, reason);
    if (!*boundary)
        return nothing;
    if (kept == note->after - note->before)
        return Found(Finding::Whole, 0, *note, kept);
    return Found(Finding::Part, 0, *note, kept);
}

int WriteSaveNote(const QByteArray& notePath, const SaveNote& note, const platform::File& model) {
    platform::File noteFile;
    if (const int reason = noteFile.Open(notePath, platform::OpenMode::CreateNewNoFollow))
        return reason;
    // Readable by whoever reads the file, whatever this player's umask: best effort, since a note that
    // others cannot read stops their listing with a message, and harms nothing.
    noteFile.ShareAccessOf(model);
    const QByteArray text = EncodeSaveNote(note);
    std::int64_t written = 0;
    while (written < text.size()) {
        const std::int64_t got = noteFile.Append(text.constData() + written, text.size() - written);
        if (got <= 0) {
            const int reason = got == 0 ? EIO : errno;
            noteFile.Close();
            platform::RemoveName(notePath); // ours: created new by this call
            return reason;
        }
        written += got;
    }
    // On the disk before the record is written: a power loss in the middle of the save then leaves the
    // piece with the note that proves it.
    int reason = noteFile.Sync();
    if (reason == 0)
        reason = platform::SyncFolder(FolderOf(notePath));
    if (reason != 0) {
        noteFile.Close();
        platform::RemoveName(notePath);
        return reason;
    }
    return 0;
}
