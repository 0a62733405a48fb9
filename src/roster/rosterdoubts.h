#pragma once

#include "files/linereader.h"

#include <QString>

#include <cstdint>
#include <optional>

// What a hand editor should hear about a roster that reads, but not as meant: where its records first
// stop making sense, or that it was saved in another encoding than Windows-1252.
struct RosterDoubt {
    enum class Kind { Utf8, Utf8WithMark, Utf16, Misplaced };
    Kind kind = Kind::Misplaced;
    std::int64_t line = 0; // Misplaced: the first line that goes wrong, from 1
    QString message;       // for the player, naming the file and what to do
};

// Reads the roster's bytes (line ends CR LF, CR or LF) and reports the first doubt, or nothing: a
// byte-order mark or the shape of UTF-16 or of UTF-8 text; else the first record whose code line
// (Category, Style, Finisher type, Manager style) is not a number, pointing at the record's name line
// when that is empty, as a line left out or added above it leaves it. Changes nothing and decides
// nothing about which records are listed.
std::optional<RosterDoubt> FindRosterDoubt(const LineReader::Source& source, const QString& path);
