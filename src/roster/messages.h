#pragma once

#include "files/appendfile.h"
#include "files/inputfile.h"
#include "roster/record.h"
#include "roster/rosterdoubts.h"

#include <QString>

#include <cstdint>
#include <optional>

// Every sentence the roster says to the player (messages.cpp), so that their wording can be read and
// changed in one place. Paths are as Qt shows them; the messages show them with the system's separators.

// A path as messages show it: with the system's own separators.
QString NativePath(const QString& path);

// A broken tail in the player's words: "an incomplete wrestler from line 11 on", "an empty line after
// the last wrestler, at line 11".
QString Described(const BrokenTail& tail);

// "a line longer than 1,048,576 bytes at line N".
QString OverlongLineDescribed(std::int64_t line);

// What is wrong with a roster whose reading ended after lines whole lines, at an overlong line (its
// number, or 0), at a failed read (its errno, or 0), with only empty lines after the last whole record
// or not: the problem ReadListedNames reports, or nothing.
std::optional<RosterProblem> ReadingProblem(std::int64_t lines, std::int64_t overlong, int failure,
                                            bool tailEmpty, const QString& path);

// Listing: why the roster could not be opened; an empty roster that holds only part of a wrestler says so.
RosterProblem OpeningProblem(const InputFile::OpenFailure& failure, const QString& path);
void ExplainEmpty(std::optional<RosterProblem>& problem, const InputFile& file, const QString& path);

// Why a reader could not open the roster: a clause after "cannot be loaded: " and the like, then what the
// file holds and what to do.
QString Unopened(const InputFile::OpenFailure& failure, const QString& path);

// Loading. shown is the name as a message shows it (ShownText); name is the whole name.
QString NotLoaded(const QString& shown, const QString& why);
QString RecordIncomplete(const QString& name, std::int64_t line, const QString& path);
QString LoadStoppedAtALongLine(const QString& shown, const QString& path, std::int64_t line);
QString LoadReadFailed(const QString& shown, const QString& path, int reason);
QString NoWrestlerOfThatName(const QString& name, const QString& path);
QString ChangedSinceListed(const QString& shown, const QString& path, std::int64_t line);

// Saving: a field that cannot be stored, named by its editor label.
QString HoldsALineBreak(const char* label);
QString IsTooLong(const char* label);
QString HoldsAnUnfitCharacter(const char* label, const QString& character);
QString HoldsANegativeCode(const char* label, std::int16_t code);

// Saving: "The wrestler was not saved: " and why.
QString NotSaved(const QString& why);
// What a save refused before writing anything left: nothing, or an interrupted wrestler completed.
QString NothingWritten(bool completed);
// The file that a save would build on, refused; left is NothingWritten's.
QString EndsInALongLine(const QString& path, std::int64_t line, const QString& left);
QString Unread(const QString& path, int reason, const QString& left);
QString EndsInABrokenTail(const QString& path, const BrokenTail& tail, const QString& left);
// An open for a save that failed, and what it left in the file.
QString NotOpened(const AppendFile::OpenFailure& failure, const QString& path, const QString& note);
// A write that failed, and what it left in the file; made: this save made the file; completed: it
// completed an interrupted wrestler first.
QString NotWritten(const AppendFile::CommitResult& result, const QString& path, const QString& note,
                   bool made, bool completed);

// A roster saved in another encoding than Windows-1252 (UTF-16 with a mark or without, UTF-8 with a
// mark or without), with how to save it as Windows-1252.
QString EncodingDoubtMessage(RosterDoubt::Kind kind, bool marked, const QString& path);

// Where the records stop making sense: the code line (line, its place in the record, what it holds)
// that is not a number, and its record's name line when that is empty (or 0).
QString MisplacedLineMessage(std::int64_t line, std::int64_t emptyName, int position, const QString& holds,
                             const QString& path);
