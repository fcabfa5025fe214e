#pragma once
// Integer helpers for the combat rules: stats are 32-bit, products are formed in 64 bits and
// brought back saturated, so strong hits or huge gains never wrap around to negative values.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingAdd(int a, int b) {
    return ClampToInt(std::int64_t{a} + b);
}

/// `percent` percent of `value`, truncated toward zero.
inline int PercentOf(int value, int percent) {
    return ClampToInt(std::int64_t{value} * percent / 100);
}

}  // namespace game
