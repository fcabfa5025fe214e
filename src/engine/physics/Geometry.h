#pragma once
// Closest-point, ray and overlap routines on plain glm types that the physics module builds its
// queries and the character controller's sweeps on. Internal to src/engine/physics; kept free of
// Bullet so they can be tested and reasoned about on their own.

#include <optional>

#include <glm/glm.hpp>

namespace engine::geometry {

/// Squared distance between segments [p1, q1] and [p2, q2]; c1 and c2 receive the closest points.
float ClosestSegmentSegment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3& c1, glm::vec3& c2);

/// Closest point of segment [a, b] to p.
glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);

/// Closest point of triangle abc to p.
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);

/// Squared distance between segment [p, q] and triangle abc (0 when the segment pierces it).
float ClosestSegmentTriangle(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3& onSegment,
                             glm::vec3& onTriangle);

/// Squared distance between segment [p, q] and the box [-half, half] (box-local coordinates).
float ClosestSegmentBox(glm::vec3 p, glm::vec3 q, glm::vec3 half, glm::vec3& onSegment, glm::vec3& onBox);

/// Whether two boxes overlap or touch; each is a centre, a rotation (local to world, orthonormal
/// columns) and half extents. Separating axes: the 3 + 3 face normals and their 9 cross products.
bool BoxesOverlap(glm::vec3 centreA, const glm::mat3& rotationA, glm::vec3 halfA, glm::vec3 centreB,
                  const glm::mat3& rotationB, glm::vec3 halfB);

struct RayHit {
    float distance;
    glm::vec3 normal;
};

// Rays take a unit direction. A ray that starts inside a solid reports no hit on it, so a query
// cast from inside a character's own capsule sees past it.
std::optional<RayHit> RaySphere(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 centre, float radius);
std::optional<RayHit> RayBox(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 half);
std::optional<RayHit> RayCapsule(glm::vec3 origin, glm::vec3 dir, float maxDistance, glm::vec3 a, glm::vec3 b,
                                 float radius);

}  // namespace engine::geometry
