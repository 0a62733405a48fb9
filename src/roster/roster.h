#pragma once

#include "engine/participant.h"
#include "roster/record.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The roster's API: where it is, saving a wrestler, loading one for a match, and the two wrestlers of
// the match. The setup screen's lists are in listednames.h.

// The roster's path: the roster's folder (ChosenRosterFolder in files/programfolder.h: beside the program,
// or the player's own data folder) joined with "wrs.dat", as the system names it, and as shown.
QByteArray RosterFileName();
QString RosterPath();

// Points the roster at another folder; an empty folder restores the roster's folder. Tests only.
void SetRosterFolderForTesting(const QString& folder);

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
