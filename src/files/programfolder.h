#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folder that holds the running program, links resolved, without a trailing separator, as the bytes
// the system names it by (they need not be valid UTF-8). Found once, at the first call, which the game
// makes at its start: a program file replaced while the game runs changes nothing. Falls back to the
// current folder when the system does not tell.
const QByteArray& ProgramFolder();

// Where the roster lives: the folder that holds wrs.dat. Decided once, at the first call, which the game
// makes at its start, by ChooseRosterFolder for this program: its folder, whether it is installed (a
// build for /usr/games and the like) and the starter roster that ships with it.
const QByteArray& ChosenRosterFolder();

// Why the program cannot run from its folder, or nothing: on Windows, while long paths are off, a folder
// path too long for the files the program loads from it (Qt's platform plugin, platforms\qwindows.dll,
// the longest) to stay within MAX_PATH. Then the message says so and what to do.
std::optional<QString> ProgramFolderTooLong(const QString& folder, bool longPathsEnabled);

// The starter roster of a portable copy, beside the program: wrs.dat is made from it when there is none.
inline constexpr char PortableStarterRoster[] = "wrs-starter.dat";

struct RosterFolderChoice {
    QByteArray folder;     // the folder that holds the roster
    bool perUser = false;  // the player's own data folder, not the program's
    QByteArray seededFrom; // the roster copied there now to start it, when one was
};

// The rule:
// - A portable copy (not installed) keeps the roster beside the program when a save can go there: the
//   roster can be written, or there is none yet, and the folder that would hold its save note takes a new
//   file (only a refusal counts: a full disk or a file in use stays, and the save says why). When there is
//   no roster there yet, it is made from the starter roster if one is given.
// - Otherwise, and always when installed, the roster is in the player's own data folder, userFolder
//   (skarnox under $XDG_DATA_HOME or ~/.local/share, Skarnox under %LOCALAPPDATA%). When none is there
//   yet, it starts as a copy of the roster beside the program, or else of the starter roster.
// A roster is made from another only as a whole copy under a passing name in its folder, flushed, then
// given the name wrs.dat only if nothing has that name by then: no roster is ever replaced, half written,
// or moved away.
// With no user folder, the program's folder is kept.
RosterFolderChoice ChooseRosterFolder(const QByteArray& programFolder, bool installed,
                                      const QByteArray& starterRoster,
                                      const std::optional<QByteArray>& userFolder);
