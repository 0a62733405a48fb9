#include "engine/randomsource.h"

#include <QTime>

#include <algorithm>
#include <bit>
#include <cmath>

std::int16_t RandomSource::DrawOneTo(std::int16_t n) {
    const std::int16_t top = std::max<std::int16_t>(n, 1);
    const auto drawn = static_cast<int>(std::floor(DrawUniform() * top)) + 1;
    // A generator that returns exactly 1.0 would give top + 1; keep the promise of 1..n.
    return static_cast<std::int16_t>(std::clamp(drawn, 1, static_cast<int>(top)));
}

ClockRandom::ClockRandom() : generator(std::random_device{}()) {}

void ClockRandom::ReseedFromClock() {
    const int ms = QTime::currentTime().msecsSinceStartOfDay();
    Reseed(static_cast<float>(ms) / 1000.0f);
}

void ClockRandom::Reseed(float secondsSinceMidnight) {
    // The next output of the running generator joins the clock's bits, so the seed depends on the
    // whole history and not on the time alone.
    const std::uint64_t clockBits = std::bit_cast<std::uint32_t>(secondsSinceMidnight);
    const std::uint64_t history = generator();
    std::seed_seq seed{static_cast<std::uint32_t>(history), static_cast<std::uint32_t>(history >> 32),
                       static_cast<std::uint32_t>(clockBits)};
    generator.seed(seed);
}

double ClockRandom::DrawUniform() {
    // The top 53 bits give every double in [0, 1) on an even grid; 1.0 cannot come out.
    return static_cast<double>(generator() >> 11) * 0x1p-53;
}
