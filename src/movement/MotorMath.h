#pragma once
// Small vector helpers with the conventions the movement code relies on.

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace game::motor_math {

/// The unit vector of `v`, or zero for a vector too short to have a direction.
inline engine::vec3 Normalized(engine::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::vec3(0);
}

/// The part of `v` along `onto` (zero when `onto` is zero).
inline engine::vec3 Project(engine::vec3 v, engine::vec3 onto) {
    const float sq = glm::dot(onto, onto);
    return sq > 1e-12f ? onto * (glm::dot(v, onto) / sq) : engine::vec3(0);
}

/// Spherical interpolation between two directions, lengths interpolated linearly.
engine::vec3 Slerp(engine::vec3 from, engine::vec3 to, float t);

}  // namespace game::motor_math
