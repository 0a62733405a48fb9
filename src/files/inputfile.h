#pragma once

#include "files/linereader.h"
#include "files/platformfile.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <optional>

// A file of records opened for reading, closed when destroyed. It reads no more than the size the file
// had when it was opened, so neither a file that grows meanwhile nor a device can keep a reader going,
// and it stops before the part of an unfinished append (see savenote.h): the size and the note are taken
// together, under a shared lock that appends exclude. Anything but a regular file reads as empty.
class InputFile {
public:
    // Why OpenForInput failed.
    struct OpenFailure {
        enum class Step {
            Opening,        // reason: the errno; EISDIR for a folder
            Locking,        // reason: EWOULDBLOCK when a save kept the lock for longer than the wait
            SeveralNames,   // the file has `names` hard-linked names, and a note beside another is unseen
            NoteUnreadable, // a note is beside the file that cannot be read (reason)
        };
        Step step = Step::Opening;
        int reason = 0;
        std::uint64_t names = 1;
        QByteArray notePath; // for NoteUnreadable
    };

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { CloseFile(); }

    // How long an open waits for a save that holds the lock.
    static constexpr std::chrono::milliseconds LockWait{2000};

    // Records are recordLines lines.
    std::optional<OpenFailure> OpenForInput(const QByteArray& path, int recordLines);

    // The lines of the open file from its start.
    LineReader& reader() { return *lineReader; }

    // The lines of the open file from the byte offset from on, as far as reader() reads (the size when
    // opened, less an interrupted append's bytes); reader() does not move.
    LineReader ReaderAt(std::int64_t from) const { return FileLineReader(file, readable, from); }

    // True when the file ends in the part of an unfinished append, which reader() stops before.
    bool endsInAPart() const { return part; }

    // The open file's bytes from its start, as far as reader() reads, and how many that is: for a
    // reader of whole blocks. reader() does not move.
    LineReader::Source blocks() const { return FileSource(file, readable); }
    std::int64_t readableSize() const { return readable; }

    void CloseFile();

private:
    platform::File file;
    std::int64_t readable = 0;
    bool part = false;
    std::int64_t remaining = 0;
    std::optional<LineReader> lineReader;
};
