#pragma once

#include "files/linereader.h"
#include "files/platformfile.h"

#include <cstdint>

// What the whole-record checks need to know of a file's lines, counted a block at a time instead of
// line by line: the same facts that reading every line with a LineReader gives, from every byte read.
struct LineCount {
    std::int64_t lines = 0;        // as LineReader::linesRead() after reading to the end (or to overlongLine)
    bool tailEmpty = true;         // every line after the last multiple of recordLines is empty
    std::int64_t overlongLine = 0; // as LineReader::overlongLine(): the first line longer than allowed
    int error = 0;                 // the errno of a failed read, 0 when none failed
};

// The bytes a block holds by default: a count is no slower in larger ones.
inline constexpr std::int64_t LineCountBlock = 1024 * 1024;

// Counts the lines that a LineReader over source would yield, with records of recordLines lines. A line
// ends at CR LF, at a lone CR or at a lone LF, line ends and over-long lines found across the edges of the
// blocks too. Reading stops at an over-long line, as LineReader's does. block must be at most longest.
LineCount CountLines(const LineReader::Source& source, int recordLines, std::int64_t longest = LongestLine,
                     std::int64_t block = LineCountBlock);

// The same over an open file's first size bytes, read at their offsets.
LineCount CountFileLines(const platform::File& file, std::int64_t size, int recordLines);
