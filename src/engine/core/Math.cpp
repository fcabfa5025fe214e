/*
 * Builds rotations from Euler angles or directions and steps a number toward a target.
 * EulerDegrees and ToEulerDegrees must keep the same Y * X * Z order, because the matrix elements
 * read back depend on it. LookRotation tests for near-zero vectors before normalizing, which would
 * otherwise divide by zero.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

quat EulerDegrees(vec3 d) {
    const vec3 r = glm::radians(d);
    const quat qx = glm::angleAxis(r.x, kRight);
    const quat qy = glm::angleAxis(r.y, kUp);
    const quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

vec3 ToEulerDegrees(quat q) {
    // For R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in glm's column-major terms) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold the roll into the yaw
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    vec3 deg = glm::degrees(vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative such as -0.0001 has just become 359.9999, so it is snapped to 0.
        if (deg[i] >= 359.9995f) deg[i] = 0;
    }
    return deg;
}

quat LookRotation(vec3 forward, vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return quat(1, 0, 0, 0);
    const vec3 f = glm::normalize(forward);
    vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so an axis that cannot be parallel
    // to f replaces it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
