/*
 * Generates a roster from a seeded number generator and writes it as ten-line records. Each
 * record's text is appended to a buffer that goes to disk in pieces of about 1 MiB, so memory use
 * does not grow with the record count. Names are mostly random words, with an empty one, periodic
 * repeats and a fixed last name placed by record number.
 */
#include "bigroster.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstdint>
#include <string>

namespace {

// A fixed xorshift generator: the roster must be the same on every machine and every run.
class Dice {
public:
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }

private:
    // Must not be zero: shifts and XORs of zero give zero for ever.
    std::uint32_t state = 2463534242u;
};

// Lower-case ASCII letters only, as Word turns them into capitals by arithmetic on the character
// code.
constexpr std::array<const char*, 24> syllables{"kra", "vor",  "dask", "ul",  "rex", "zan", "mo",  "thu",
                                                "gor", "visk", "el",   "bru", "tan", "sha", "nok", "ix",
                                                "del", "ro",   "ka",   "zed", "mar", "quo", "fen", "ast"};

// One word of two or three syllables; most words are capitalised, some are all lower or all upper case.
std::string Word(Dice& dice) {
    std::string text;
    const int count = 2 + static_cast<int>(dice.below(2));
    for (int i = 0; i < count; ++i)
        text += syllables[dice.below(syllables.size())];
    // Of ten shapes, 0 is all upper case, 1 and 2 stay lower case, and 3 to 9 capitalise the first
    // letter.
    const std::uint32_t shape = dice.below(10);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool upper = shape == 0 || (shape > 2 && i == 0);
        if (upper)
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return text;
}

void Line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

} // namespace

BigRoster WriteBigRoster(const QString& folder, int records) {
    QDir().mkpath(folder);
    BigRoster roster{QDir(folder).filePath(QStringLiteral("wrs.dat")),
                     QStringLiteral("Zz Last Of The Roster")};
    QFile file(roster.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};

    Dice dice;
    std::string earlier; // a name to repeat now and then
    std::string out;
    out.reserve(1 << 20);
    for (int k = 1; k <= records; ++k) {
        std::string name;
        // The order matters: the last record gets its fixed name whatever its number, and the
        // empty name comes before any repeat.
        if (k == records)
            name = roster.lastName.toStdString();
        else if (k == records / 2)
            name.clear(); // one empty name, which the lists show as an empty entry
        else if (k % 97 == 0 && !earlier.empty())
            name = earlier;
        else
            name = Word(dice) + ' ' + Word(dice);
        // Record 97 repeats the name of record 89, and record 194 that of record 178.
        if (k % 89 == 0)
            earlier = name;

        Line(out, name);
        // An empty name gives an empty line here, since substr accepts a start equal to the
        // length.
        Line(out, name.substr(0, 3));
        Line(out, std::to_string(180 + dice.below(220)));
        Line(out, std::to_string(5 + dice.below(2)) + "'" + std::to_string(dice.below(12)));
        Line(out, std::to_string(dice.below(5)));
        Line(out, std::to_string(dice.below(6)));
        Line(out, Word(dice));
        Line(out, std::to_string(dice.below(5)));
        const std::uint32_t manager = dice.below(5);
        Line(out, std::to_string(manager));
        // Manager 0 still gets its empty line, which keeps the record at ten lines.
        Line(out, manager == 0 ? std::string() : Word(dice));
        if (out.size() >= (1u << 20)) {
            if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()))
                return {};
            out.clear();
        }
    }
    // Writes what is left below the 1 MiB mark; a short write is reported as an empty path.
    if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()))
        return {};
    return roster;
}
