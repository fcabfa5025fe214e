/*
 * Every draw comes from one 32-bit step of a four-word state that Seed fills, so the order of
 * calls decides the results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // Each call advances seed, so a and b differ and the state cannot be all zero, which would
    // yield only zeros.
    std::uint64_t a = SplitMix64(seed), b = SplitMix64(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow an int. With span 100, a draw of 2^31 gives r =
    // 50.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game rolls without a rejection loop.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // The largest draws and the divisor both round to 2^32, so exactly 1 is reachable.
    return static_cast<float>(NextU32()) / 4294967295.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

bool Random::Chance(int percent) {
    return Range(0, 100) <= percent;
}

}  // namespace engine
