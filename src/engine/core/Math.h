#pragma once
// Math conventions of the engine: +Y up, +Z forward, +X right (left-handed, as the engines this
// game was designed for). Euler angles are degrees, applied Z first, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// A rectangle: x, y, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Written out so that Rect(x, y, w, h) builds on every compiler, not only those that take
    // parenthesised aggregate initialisation.
    constexpr Rect() = default;
    constexpr Rect(float left, float top, float w, float h) : x(left), y(top), width(w), height(h) {}
    bool Contains(vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

/// An RGBA colour with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};

/// Rotation from Euler degrees (q = Y * X * Z).
quat EulerDegrees(vec3 degrees);
/// Euler degrees of a rotation, each in [0, 360), inverse of EulerDegrees.
vec3 ToEulerDegrees(quat q);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
quat LookRotation(vec3 forward, vec3 up = kUp);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

}  // namespace engine
