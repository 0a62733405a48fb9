#pragma once

#include "engine/participant.h"
#include "files/linereader.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The roster's record and its types: the ten lines of a wrestler, the editor's code tables, what can be
// wrong with a roster, a listed name, and the record's layout over any line source.

// A pointer to one of Owner's members of type Field (as an alias, which every clang-format lays out alike).
template <class Owner, class Field> using MemberOf = Field Owner::*;

// One wrestler as the roster file holds it: ten lines, in this order.
struct WrestlerRecord {
    QString Name;
    QString Abbreviation;
    QString Weight;
    QString Height;
    std::int16_t Category = 0;
    std::int16_t Style = 0;
    QString FinisherName;
    std::int16_t FinisherType = 0;
    std::int16_t ManagerStyle = 0;
    QString ManagerName;
};

// The editor's drop-down texts; a code is the text's position.
namespace CodeTables {
inline constexpr std::array<const char*, 5> Category{"Jobber", "Beginner", "Default", "Well Pushed",
                                                     "Top guy"};
inline constexpr std::array<const char*, 6> Style{"High Flyier", "Brawler", "Tecnician",
                                                  "Submission",  "Power",   "Harcore"};
inline constexpr std::array<const char*, 5> FinisherType{"Normal", "Submission", "From the Top Rope",
                                                         "Illegal", "Pinning"};
inline constexpr std::array<const char*, 5> ManagerStyle{
    "None", "Don't make interferences", "Attack only outside", "Help you when you're in trouble",
    "Attack all the time"};
} // namespace CodeTables

// What is wrong with a roster that could still be read in part.
struct RosterProblem {
    enum class Kind { Missing, Empty, BrokenTail, LongLine, Unreadable };
    Kind kind = Kind::Missing;
    int line = 0;    // the first line of a broken tail or the line too long, from 1; 0 when none applies
    QString message; // one sentence for the player
};

// How many characters of a name a list keeps: enough to tell real names apart and to sort them, few
// enough that a roster of the longest names still lists in bounded memory.
inline constexpr qsizetype ListedNameHead = 4096;

// One whole record as a list of wrestlers holds it: the head of its name and where the record is, so
// that the whole name can be read back when it is chosen.
struct ListedName {
    QString head;            // the name, or its first ListedNameHead characters when it is longer
    bool cut = false;        // the name is longer than its head
    std::int64_t line = 0;   // the record's first line, counting from 1
    std::int64_t offset = 0; // the byte offset of that line in the file
};

// The most characters a text field holds: one byte each in the file, and a longer line is not read.
inline constexpr qsizetype LongestText = LongestLine;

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

// The code a code line stands for: the digit text "0" to lastDigit that the whole line equals, or
// nothing (" 4", "4 ", "04", a digit past lastDigit, an empty line).
std::optional<std::int16_t> DecodeCode(QStringView line, int lastDigit);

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

// The broken tail of a file of `lines` lines, the lines after its last whole record all empty or not;
// nothing when they form whole records.
std::optional<BrokenTail> BrokenTailOf(std::int64_t lines, bool tailEmpty);
