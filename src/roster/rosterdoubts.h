#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

// What a hand editor should hear about a roster that reads, but not as meant: where its records first
// stop making sense, or that it was saved in another encoding than Windows-1252.
struct RosterDoubt {
    enum class Kind { Utf8, Utf8WithMark, Utf16, Misplaced };
    Kind kind = Kind::Misplaced;
    std::int64_t line = 0; // Misplaced: the first line that goes wrong, from 1
    QString message;       // for the player, naming the file and what to do
};

// Fed by the listing as it reads: every byte in order, the bytes of each code line and the end of every
// line. Reports the first doubt: a byte-order mark or the shape of UTF-16 or of UTF-8 text; else the
// first record whose code line (Category, Style, Finisher type, Manager style) is not a number,
// pointing at the record's name line when that is empty, as a line left out or added above it leaves
// it. Decides nothing about which records are listed.
class RosterDoubtFinder {
public:
    // Whether the line at this place in a record (from 0) holds a code: Category, Style, Finisher type
    // and Manager style.
    static bool IsCodeLine(int position) { return (0x1B0 >> position) & 1; }

    void bytes(const char* data, std::int64_t count);
    // Inline, as they run for every line of a roster that may hold millions.
    void codePiece(const char* data, std::size_t count) {
        if (misplaced)
            return;
        const std::size_t quoted =
            std::min<std::size_t>(count, static_cast<std::size_t>(QuotedBytes - currentSize));
        std::memcpy(current + currentSize, data, quoted);
        currentSize += static_cast<int>(quoted);
        for (std::size_t i = 0; i < count && digitsOnly; ++i)
            digitsOnly = data[i] >= '0' && data[i] <= '9';
    }
    // line counts from 1; position is its place in its record, from 0.
    void endLine(std::int64_t line, int position, std::int64_t length) {
        if (position == 0)
            emptyName = length == 0 ? line : 0;
        if (!IsCodeLine(position))
            return;
        if (!misplaced && (length == 0 || !digitsOnly))
            misplaced = Misplaced{line, emptyName, position, QByteArray(current, currentSize)};
        currentSize = 0;
        digitsOnly = true;
    }

    std::optional<RosterDoubt> result(const QString& path) const;

private:
    struct Misplaced {
        std::int64_t line = 0;      // the code line that is not a number
        std::int64_t emptyName = 0; // its record's name line, when empty
        int position = 0;
        QByteArray holds;
    };

    QByteArray head;                       // the first bytes, which tell an encoding
    static constexpr int QuotedBytes = 40; // how much of a wrong line the message quotes
    char current[QuotedBytes] = {};        // the current code line's first bytes
    int currentSize = 0;
    bool digitsOnly = true;     // the current code line holds only digits so far
    std::int64_t emptyName = 0; // the current record's name line, when empty
    std::optional<Misplaced> misplaced;
    // UTF-8, byte by byte: whether every byte so far fits, and whether any character took more than one.
    bool utf8Valid = true;
    bool utf8Wide = false;
    int utf8Pending = 0;
};
