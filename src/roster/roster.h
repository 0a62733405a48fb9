#pragma once

#include "engine/participant.h"
#include "runtime/linereader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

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

struct RosterNames {
    QStringList names;                    // the Name of every whole record, in file order
    std::optional<RosterProblem> problem; // set when the file is absent, empty or damaged
};

// The most characters a text field holds: one byte each in the file, and a longer line is not read.
inline constexpr qsizetype LongestText = LongestLine;

// The roster's path: the program's folder joined with "wrs.dat", as the system names it, and as shown.
QByteArray RosterFileName();
QString RosterPath();

// Points the roster at another folder; an empty folder restores the program's folder. Tests only.
void SetRosterFolderForTesting(const QString& folder);

// Reads the names of every whole record. Never fails: a problem is reported beside the names.
RosterNames ReadRosterNames();

// Appends one record at the end of the roster, all or nothing, and flushes it to the disk: on failure the
// reason is returned, and the file keeps its earlier bytes unless the reason says otherwise. Refuses a
// file that does not hold whole records, and anything but a regular file.
std::optional<QString> AppendWrestler(const WrestlerRecord& record);

// Loads the first record whose Name equals name exactly. A code line that does not decode keeps the
// target's earlier value. On failure the target is unchanged and the reason is returned.
std::optional<QString> LoadParticipant(const QString& name, Participant& target);

// The two wrestlers of the coming or running match, for the whole run.
extern Participant Player;
extern Participant Cpu;
