/*
 * Blends two vectors by turning the direction along the arc between them while the length changes
 * linearly, with straight interpolation where no arc is defined.
 */
#include "movement/MotorMath.h"

#include <algorithm>
#include <cmath>

namespace game::motor_math {

engine::vec3 Slerp(engine::vec3 from, engine::vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(from);
    const float lb = glm::length(to);
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const engine::vec3 a = from / la;
    const engine::vec3 b = to / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return Normalized(a + (b - a) * t) * length;
    const float s = std::sin(angle);
    if (s < 1e-5f) return from + (to - from) * t;  // opposite directions: no unique arc
    const engine::vec3 dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
    return Normalized(dir) * length;
}

}  // namespace game::motor_math
