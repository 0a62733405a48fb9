#pragma once

#include "files/linereader.h"
#include "roster/listednames.h"
#include "roster/record.h"
#include "roster/roster.h"

#include <QList>
#include <QStringList>

#include <optional>

// The oracle: the plain way the setup screen's lists were once read and sorted, line by line into one
// QString per name and through a stable sort of case-folded copies. The tests and the fuzzer hold the
// game's block lister (ListNames) and its sort (SortedOrder) to it.

struct RosterNames {
    QList<ListedName> names;              // every whole record, in file order
    std::optional<RosterProblem> problem; // set when the file is absent, empty or damaged
};

// The names of the whole records that reader yields, and what is wrong with the rest. path names the
// file in the problem's message.
RosterNames ReadNames(LineReader& reader, const QString& path);

// The names in alphabetical order ignoring case (as QString::compare with Qt::CaseInsensitive); names
// equal ignoring case keep their order. Only heads are compared: a name that is its whole head sorts
// before a longer one with the same head, and two cut names with equal heads keep their order.
QList<ListedName> SortedIgnoringCase(QList<ListedName> names);

// The same names as the game's lists hold them.
ListedRoster ListedFrom(const RosterNames& names);

// The broken tail of the lines that reader yields, or nothing when they form whole records. A failed
// read or a line too long is not a broken tail: see reader.error() and reader.overlongLine().
std::optional<BrokenTail> FindBrokenTail(LineReader& reader);

// The heads of the names, in their order.
QStringList Heads(const QList<ListedName>& names);
QStringList Heads(const ListedNames& names);
