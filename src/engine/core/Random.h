#pragma once
// Seedable random numbers with the game's conventions. The generator is our own (xoshiro128**)
// rather than the standard distributions, so a seed gives the same sequence on every platform.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Integer uniformly in [min, max); when max <= min the result is min.
    int Range(int min, int max);
    /// Float uniformly in [min, max] (both ends inclusive).
    float Range(float min, float max);
    /// A float in [0, 1].
    float Value();
    /// A percentage chance: draws r uniformly from 0..99 and succeeds when r <= percent, so a
    /// chance of N succeeds with probability N + 1 percent and 99 or more always succeeds.
    bool Chance(int percent);

    std::uint32_t NextU32();

private:
    std::uint32_t s_[4];
};

}  // namespace engine
