#pragma once

#include "files/linereader.h"
#include "files/platformfile.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// A file of records opened for reading, closed when destroyed. It reads no more than the size the file
// had when it was opened, so neither a file that grows meanwhile nor a device can keep a reader going,
// and it stops before the cut-short bytes of an interrupted append (see savenote.h). Anything but a
// regular file reads as empty.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { CloseFile(); }

    // 0, or the errno of the failure; a folder at the path is EISDIR. Records are recordLines lines.
    int OpenForInput(const QByteArray& path, int recordLines);

    // The lines of the open file from its start.
    LineReader& reader() { return *lineReader; }

    // The lines of the open file from the byte offset from on, as far as reader() reads (the size when
    // opened, less an interrupted append's bytes); reader() does not move.
    LineReader ReaderAt(std::int64_t from) const { return FileLineReader(file, readable, from); }

    void CloseFile();

private:
    platform::File file;
    std::int64_t readable = 0;
    std::int64_t remaining = 0;
    std::optional<LineReader> lineReader;
};
