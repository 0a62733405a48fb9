#pragma once

#include <cstdint>
#include <random>

// The one source of randomness of a match. The engine receives it by reference, so tests can
// script every roll by overriding the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Mixes the time of day into the generator's state; the earlier state still counts, so two
    // reseeds within one clock tick do not repeat their rolls.
    virtual void ReseedFromClock() = 0;

    // The next value r with 0 <= r < 1.
    virtual double DrawUniform() = 0;

    // floor(r * n) + 1 for the next r: a whole number from 1 to n. An n below 1 is treated as 1.
    virtual std::int16_t DrawOneTo(std::int16_t n);
};

// The game's generator: std::mt19937_64, reseeded from the seconds since midnight.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();
    void ReseedFromClock() override;
    double DrawUniform() override;

    // Mixes a given time of day (seconds since midnight) into the state; the clock-free core of
    // ReseedFromClock, for tests.
    void Reseed(float secondsSinceMidnight);

private:
    std::mt19937_64 generator;
};
