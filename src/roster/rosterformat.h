#pragma once

#include "roster/roster.h"
#include "runtime/textfile.h"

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

// The first line of a broken tail (a last record of fewer than ten lines), or nothing when the lines
// that reader yields form whole records. A failed read is not a broken tail: see reader.error().
std::optional<std::int64_t> FindBrokenTail(LineReader& reader);
