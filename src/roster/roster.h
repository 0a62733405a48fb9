#pragma once

#include "engine/participant.h"
#include "files/linereader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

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

struct RosterNames {
    QList<ListedName> names;              // every whole record, in file order
    std::optional<RosterProblem> problem; // set when the file is absent, empty or damaged
};

// The heads of the names, in their order.
QStringList Heads(const QList<ListedName>& names);

// The names in alphabetical order ignoring case (as QString::compare with Qt::CaseInsensitive); names
// equal ignoring case keep their order. Only heads are compared: a name that is its whole head sorts
// before a longer one with the same head, and two cut names with equal heads keep their order.
QList<ListedName> SortedIgnoringCase(QList<ListedName> names);

// The most characters a text field holds: one byte each in the file, and a longer line is not read.
inline constexpr qsizetype LongestText = LongestLine;

// The roster's path: the roster's folder (ChosenRosterFolder in files/programfolder.h: beside the program,
// or the player's own data folder) joined with "wrs.dat", as the system names it, and as shown.
QByteArray RosterFileName();
QString RosterPath();

// Points the roster at another folder; an empty folder restores the roster's folder. Tests only.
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

// Reads the whole name of a listed record back from where it was listed, then loads that name as
// LoadParticipant does. A roster that no longer holds that name there, whole, is a failure: the target
// is unchanged and the reason is returned.
std::optional<QString> LoadListed(const ListedName& listed, Participant& target);

// The two wrestlers of the coming or running match, for the whole run.
extern Participant Player;
extern Participant Cpu;
