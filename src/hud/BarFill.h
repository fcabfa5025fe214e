#pragma once
// How full a bar is: `value` out of `maximum`, from 0 to 1. A maximum of 0 or less (a status
// still being set up) draws an empty bar rather than dividing by zero.

#include <algorithm>

namespace game {

inline float BarFraction(int value, int maximum) {
    if (maximum <= 0) return 0.0f;
    return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
}

}  // namespace game
