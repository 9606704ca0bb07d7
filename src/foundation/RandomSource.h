#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tuko {

// Hash of a seed text over its UTF-16 code units; a UTF-8 text is decoded first so that
// every platform hashes a level's seed alike. Stops at the first zero code unit.
std::int32_t StringSeedHash(std::u16string_view text);
std::int32_t StringSeedHash(std::string_view utf8);

// Knuth's subtractive generator (the ran3 scheme), reproduced bit for bit: the generated
// boards depend on every value it yields. One owner draws at a time.
class RandomSource {
public:
    // Seeded from system entropy; only for choices that need not repeat.
    RandomSource();
    explicit RandomSource(std::int32_t seed);

    // 0 .. 2147483646.
    std::int32_t Next();
    // [0, 1).
    double NextDouble();
    // 0 .. maxValue - 1 (0 when maxValue is 0).
    std::int32_t Next(std::int32_t maxValue);
    // minValue .. maxValue - 1.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);

private:
    void Seed(std::int32_t seed);
    std::int32_t InternalSample();

    std::array<std::int32_t, 56> _seedArray{};
    std::int32_t _inext = 0;
    std::int32_t _inextp = 0;
};

}  // namespace tuko
