#pragma once

#include <QByteArray>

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

struct RosterFolderChoice {
    QByteArray folder;     // the folder that holds the roster
    bool perUser = false;  // the player's own data folder, not the program's
    QByteArray seededFrom; // the roster copied there now to start it, when one was
};

// The rule:
// - A portable copy (not installed) keeps the roster beside the program when it can write that roster,
//   or, when there is none or it cannot be written, when its folder takes a new file.
// - Otherwise, and always when installed, the roster is in the player's own data folder, userFolder
//   (skarnox under $XDG_DATA_HOME or ~/.local/share, Skarnox under %LOCALAPPDATA%). When none is there
//   yet, it starts as a copy of the roster beside the program, or else of the starter roster: copied
//   whole under another name in that folder and flushed, then given the name wrs.dat only if nothing
//   has that name by then, so no roster is ever replaced, half written, or moved away.
// With no user folder, the program's folder is kept.
RosterFolderChoice ChooseRosterFolder(const QByteArray& programFolder, bool installed,
                                      const QByteArray& starterRoster,
                                      const std::optional<QByteArray>& userFolder);
