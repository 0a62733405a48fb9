#pragma once

#include "files/linereader.h"
#include "files/windows1252.h"
#include "roster/roster.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The roster's record layout over any line source: shared by the file operations and the fuzzer.

inline constexpr int RecordLines = 10;

// One line of a record: the editor's label, which messages name; the record's member it holds, a text
// or a code ("0" to lastDigit); and where a match participant keeps it, when it does.
struct RecordLine {
    const char* label;
    MemberOf<WrestlerRecord, QString> text = nullptr;
    MemberOf<WrestlerRecord, std::int16_t> code = nullptr;
    int lastDigit = 0;
    MemberOf<Participant, QString> loadedText = nullptr;
    MemberOf<Participant, std::int16_t> loadedCode = nullptr;
};

// The lines of a record in file order: saving writes them so, loading reads them so.
inline constexpr std::array<RecordLine, RecordLines> RecordLayout{{
    {"Wrestler name", &WrestlerRecord::Name, nullptr, 0, &Participant::Name},
    {"Wrestler Abbreviation", &WrestlerRecord::Abbreviation, nullptr, 0, &Participant::Abbreviation},
    {"Weight", &WrestlerRecord::Weight},
    {"Height", &WrestlerRecord::Height},
    {"Category", nullptr, &WrestlerRecord::Category, 8, nullptr, &Participant::Category},
    {"Style", nullptr, &WrestlerRecord::Style, 8, nullptr, &Participant::Style},
    {"Finisher name", &WrestlerRecord::FinisherName, nullptr, 0, &Participant::FinisherName},
    {"Finisher type", nullptr, &WrestlerRecord::FinisherType, 6, nullptr, &Participant::FinisherType},
    {"Mananger Style", nullptr, &WrestlerRecord::ManagerStyle, 6, nullptr, &Participant::ManagerStyle},
    {"Mananger Name", &WrestlerRecord::ManagerName, nullptr, 0, &Participant::ManagerName},
}};

// The record's ten lines in the file's code page, appended to lines, or why one cannot be stored (a
// line break, a text too long, a character without a byte, a negative code), naming its label.
std::optional<QString> EncodeRecord(const WrestlerRecord& record, std::vector<QByteArray>& lines);

// A path as messages show it: with the system's own separators.
QString NativePath(const QString& path);

// The code a code line stands for: the digit text "0" to lastDigit that the whole line equals, or
// nothing (" 4", "4 ", "04", a digit past lastDigit, an empty line).
std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit);

// The names of the whole records that reader yields, and what is wrong with the rest. path names the
// file in the problem's message.
RosterNames ReadNames(LineReader& reader, const QString& path);

// What is wrong with a roster whose reading ended after lines whole lines, at an overlong line (its
// number, or 0), at a failed read (its errno, or 0), with only empty lines after the last whole record
// or not: the problem ReadNames and ReadListedNames report, or nothing.
std::optional<RosterProblem> ReadingProblem(std::int64_t lines, std::int64_t overlong, int failure,
                                            bool tailEmpty, const QString& path);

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
