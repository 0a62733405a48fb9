#pragma once

#include "engine/randomsource.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Fast dice with a fixed seed, so a long run repeats exactly; reseeding only counts the reseeds.
class SeededDice final : public RandomSource {
public:
    explicit SeededDice(std::uint64_t seed) : generator(seed) {}
    void ReseedFromClock() override { ++reseeds; }
    double DrawUniform() override { return static_cast<double>(generator() >> 11) * 0x1p-53; }

    long reseeds = 0;

private:
    std::mt19937_64 generator;
};

// What a long run of matches did, and the first invariants it found broken.
struct SoakFigures {
    long resolutions = 0; // moves resolved: turns that passed back to the player
    long refusals = 0;    // picks answered "Not yet done"
    long matches = 0;
    long clearings = 0; // resolutions that found the log full and cleared it
    long counters = 0;
    long hits = 0;
    long dodges = 0;
    std::vector<std::string> failures; // at most a few, each naming the match and the resolution
};

// Plays matches of random length, each on a fresh engine as the match screen does, until
// `resolutions` moves have been resolved with the given dice. After every turn it checks the turn
// cycle (health 0 to 100 and never rising, the panel hidden and shown again with its lists
// rebuilt, the bars showing the health, the rolls in range and the outcome matching them) and the
// log (at most 21 lines, cleared at resolution 18 and every 20th after, one whole line per turn).
// The picks of category, move, pairing and match length come from pickSeed alone.
SoakFigures PlaySoak(long resolutions, std::uint32_t pickSeed, RandomSource& dice);
