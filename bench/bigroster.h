#pragma once

#include <QString>

// A roster of generated wrestlers, written in the file's own layout (ten CR LF lines a record).
// Names are pseudo-random mixed-case words, so sorting them ignoring case is real work; some names
// repeat and one is empty, as a hand-grown roster may hold. The same count always yields the same file.
struct BigRoster {
    QString path;     // the written wrs.dat
    QString lastName; // the name of the last record, found nowhere earlier in the file
};

// Writes a roster of `records` whole records (at least 2) to folder/wrs.dat, replacing any file there.
// Returns an empty path when the file cannot be written.
BigRoster WriteBigRoster(const QString& folder, int records);
