#pragma once

#include "roster/roster.h"
#include "runtime/linereader.h"
#include "runtime/windows1252.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The roster's record layout over any line source: shared by the file operations and the fuzzer.

inline constexpr int RecordLines = 10;
inline constexpr int LastCategoryDigit = 8;
inline constexpr int LastStyleDigit = 8;
inline constexpr int LastFinisherTypeDigit = 6;
inline constexpr int LastManagerStyleDigit = 6;

// The code a code line stands for: the digit text "0" to lastDigit that the whole line equals, or
// nothing (" 4", "4 ", "04", a digit past lastDigit, an empty line).
std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit);

// The names of the whole records that reader yields, and what is wrong with the rest. path names the
// file in the problem's message.
RosterNames ReadNames(LineReader& reader, const QString& path);

// Loads the first whole record that reader yields whose Name equals name into target; on failure
// target is unchanged and the reason is returned.
std::optional<QString> LoadFrom(LineReader& reader, const QString& name, Participant& target,
                                const QString& path);

// A last record of fewer than ten lines.
struct BrokenTail {
    std::int64_t line = 0;       // its first line, counting from 1
    bool onlyEmptyLines = false; // nothing but empty lines after the last whole record
    std::int64_t lines = 0;      // how many lines it has
};

// The broken tail of the lines that reader yields, or nothing when they form whole records. A failed
// read or a line too long is not a broken tail: see reader.error() and reader.overlongLine().
std::optional<BrokenTail> FindBrokenTail(LineReader& reader);

// The broken tail of a file of `lines` lines, the lines after its last whole record all empty or not;
// nothing when they form whole records.
std::optional<BrokenTail> BrokenTailOf(std::int64_t lines, bool tailEmpty);

// A broken tail in the player's words: "an incomplete wrestler from line 11 on", "an empty line after
// the last wrestler, at line 11".
QString Described(const BrokenTail& tail);

// "a line longer than 1,048,576 bytes at line N".
QString OverlongLineDescribed(std::int64_t line);
