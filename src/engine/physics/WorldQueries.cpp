/*
 * Ray casts and sphere overlaps run in two stages: a walk over the settled tree and the grid drops
 * bodies by their boxes, then an exact test against the placed shape decides the rest. Layer and
 * trigger flag are read from the tag, so a rejected candidate costs no look at its body record. A
 * ray cast shortens its reach with each hit it takes, which prunes the rest of the walk. Overlaps
 * hand tags to a visitor, and the list form sorts them in a scratch vector shared by the whole
 * world, so two such calls must not run at once on one world.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/WorldImpl.h"

// Ray casts and overlap queries of the collision world.

namespace engine {

using namespace collision;

// Compares squared distances from the sphere's centre to the nearest point of the shape; bare
// contact counts as touching.
bool PhysicsWorld::Impl::Touches(const Body& body, glm::vec3 centre, float radius) const {
    const Placed& p = body.placed;
    switch (p.type) {
        case CollisionShape::Type::Sphere: {
            const float r = radius + p.radius;
            return glm::dot(centre - p.centre, centre - p.centre) <= r * r;
        }
        case CollisionShape::Type::Capsule: {
            const glm::vec3 d = centre - geometry::ClosestPointOnSegment(centre, p.a, p.b);
            const float r = radius + p.radius;
            return glm::dot(d, d) <= r * r;
        }
        case CollisionShape::Type::Box: {
            const glm::vec3 local = glm::transpose(p.rotation) * (centre - p.centre);
            // Clamping gives the box point nearest to the centre. With half extents of 1 and local
            // (3, 0.5, 0), d is (2, 0, 0), so a radius of 2 just touches. A centre inside the box
            // leaves d at zero and touches at any radius.
            const glm::vec3 d = local - glm::clamp(local, -p.half, p.half);
            return glm::dot(d, d) <= radius * radius;
        }
        case CollisionShape::Type::Mesh: {
            bool overlaps = false;
            // Only the triangles' surfaces count, so a sphere inside a closed mesh that reaches no
            // triangle does not overlap it. The walk cannot be stopped early; the callback just
            // returns once a touch is found.
            ForEachTriangle(body, centre - glm::vec3(radius), centre + glm::vec3(radius),
                            [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
                                if (overlaps) return;
                                const glm::vec3 d = centre - geometry::ClosestPointOnTriangle(centre, a, b, c);
                                overlaps = glm::dot(d, d) <= radius * radius;
                            });
            return overlaps;
        }
    }
    return false;
}

std::optional<geometry::RayHit> PhysicsWorld::Impl::RayAgainst(const Body& body, glm::vec3 origin, glm::vec3 dir,
                                                               float maxDistance) const {
    const Placed& p = body.placed;
    switch (p.type) {
        case CollisionShape::Type::Sphere:
            return geometry::RaySphere(origin, dir, maxDistance, p.centre, p.radius);
        case CollisionShape::Type::Capsule:
            return geometry::RayCapsule(origin, dir, maxDistance, p.a, p.b, p.radius);
        case CollisionShape::Type::Box: {
            const glm::mat3 toLocal = glm::transpose(p.rotation);
            auto hit = geometry::RayBox(toLocal * (origin - p.centre), toLocal * dir, maxDistance, p.half);
            // Rotation keeps lengths, so the distance holds in the world as it is and only the
            // normal has to be turned back.
            if (hit) hit->normal = p.rotation * hit->normal;
            return hit;
        }
        case CollisionShape::Type::Mesh: {
            // The fraction along a segment survives the affine map into mesh space.
            const glm::mat3 toLocal = glm::transpose(p.rotation);
            const glm::vec3 from = toLocal * (origin - p.centre) / p.scale;
            const glm::vec3 to = toLocal * (origin + dir * maxDistance - p.centre) / p.scale;
            struct Callback : btTriangleRaycastCallback {
                using btTriangleRaycastCallback::btTriangleRaycastCallback;
                btVector3 normal{0, 0, 0};
                bool hit = false;
                // Bullet takes the returned fraction as its new limit and reports only nearer
                // triangles after that, so the normal kept last belongs to the nearest hit.
                btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
                    normal = n;
                    hit = true;
                    return fraction;
                }
            } callback(ToBt(from), ToBt(to));
            body.cold->shape.mesh->impl().shape->performRaycast(&callback, ToBt(from), ToBt(to));
            if (!callback.hit) return std::nullopt;
            // Normals divide by the scale where points multiply, or they would tilt off a
            // stretched face. With scale (2, 1, 1), local normal (1, 1, 0) becomes (0.5, 1, 0),
            // still square to the edge (1, -1, 0) stretched to (2, -1, 0).
            glm::vec3 n = glm::normalize(p.rotation * (ToGlm(callback.normal) / p.scale));
            // Whichever side of the face is struck, the normal points back against the ray.
            if (glm::dot(n, dir) > 0.0f) n = -n;
            return geometry::RayHit{callback.m_hitFraction * maxDistance, n};
        }
    }
    return std::nullopt;
}

std::optional<BodyRayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    const float dirLength = glm::length(direction);
    // Written as negations so that NaN fails too. A distance of zero is accepted.
    if (!(dirLength > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / dirLength;
    // An infinite distance has to be cut here: multiplied by a zero component of dir it would make
    // the end point NaN.
    const float length = std::min(maxDistance, kRayLimit);
    mask &= ~(LayerMask{1} << kIgnoreRaycastLayer);

    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    // Both box tests below capture this by reference, so every accepted hit tightens them for the
    // rest of the walk.
    float nearest = length;
    const auto onRay = [&](glm::vec3 lo, glm::vec3 hi) {
        float enter = 0.0f;
        float exit = nearest;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these faces would divide by zero, so it is only checked for lying
            // between them.
            if (dir[i] == 0.0f) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
                continue;
            }
            const float t0 = (lo[i] - origin[i]) / dir[i];
            const float t1 = (hi[i] - origin[i]) / dir[i];
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        return enter <= exit;
    };
    // The part of the ray (up to the nearest hit so far) between two depths of z, in x.
    const auto span = [&](float z0, float z1, float& x0, float& x1) {
        float enter = 0.0f;
        float exit = nearest;
        if (dir.z == 0.0f) {
            if (origin.z < z0 || origin.z > z1) return false;
        } else {
            const float t0 = (z0 - origin.z) / dir.z;
            const float t1 = (z1 - origin.z) / dir.z;
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
            if (enter > exit) return false;
        }
        // The smaller x lies at the entry when the ray runs towards positive x, else at the exit.
        // From x = 5 with dir.x = -0.6 and depths 0 to 5, the range is 2 to 5.
        x0 = origin.x + dir.x * (dir.x >= 0.0f ? enter : exit);
        x1 = origin.x + dir.x * (dir.x >= 0.0f ? exit : enter);
        return true;
    };
    const glm::vec3 end = origin + dir * length;
    std::optional<BodyRayHit> best;
    impl_->Walk(mask, std::min(origin.z, end.z), std::max(origin.z, end.z), span, onRay,
                [&](LeafTag tag, glm::vec3, glm::vec3) {
                    if (!Passes(tag, mask, skipTriggers)) return;
                    const BodyId id = TaggedId(tag);
                    const Body& body = impl_->bodies[id];
                    // The hit replaces the best one below without a check that it is nearer, so
                    // RayAgainst must keep within the limit passed here.
                    auto hit = impl_->RayAgainst(body, origin, dir, nearest);
                    if (!hit) return;
                    // Equal distances go to the older body, so results do not depend on the broadphase.
                    if (best && hit->distance == best->distance && body.serial > impl_->bodies[best->body].serial)
                        return;
                    nearest = hit->distance;
                    best = BodyRayHit{id, origin + dir * hit->distance, hit->normal, hit->distance};
                });
    return best;
}

std::optional<BodyRayHit> PhysicsWorld::Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask,
                                                 QueryTriggers triggers) const {
    // Coincident ends give a zero direction, which Raycast answers with no hit.
    return Raycast(start, end - start, glm::length(end - start), mask, triggers);
}

template <typename Visit>
void PhysicsWorld::Impl::OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers withTriggers,
                                       Visit&& visit) const {
    if (!(radius >= 0.0f)) return;
    const bool skipTriggers = withTriggers == QueryTriggers::Ignore;
    const float radius2 = radius * radius;
    // Nodes and entries whose boxes miss the sphere are skipped; a box inside the sphere holds a
    // shape that must touch it; only the rest need the exact test.
    const auto nearSphere = [&](glm::vec3 lo, glm::vec3 hi) {
        const glm::vec3 d = centre - glm::clamp(centre, lo, hi);
        return glm::dot(d, d) <= radius2;
    };
    // The sphere's extent in x between two depths of z.
    const auto span = [&](float z0, float z1, float& x0, float& x1) {
        // Distance in z from the centre to the row, zero when the centre is within it. For radius
        // 5 and a row 3 to 4 away, dz is 3 and half is 4. Rows beyond the radius must leave before
        // the square root, whose argument would be negative.
        const float dz = centre.z < z0 ? z0 - centre.z : (centre.z > z1 ? centre.z - z1 : 0.0f);
        if (dz > radius) return false;
        const float half = std::sqrt(radius2 - dz * dz);
        x0 = centre.x - half;
        x1 = centre.x + half;
        return true;
    };
    Walk(mask, centre.z - radius, centre.z + radius, span, nearSphere, [&](LeafTag tag, glm::vec3 lo, glm::vec3 hi) {
        if (!Passes(tag, mask, skipTriggers)) return;
        // Offset to the box corner farthest from the centre. For a box from 1 to 2 on each axis
        // around a centre at the origin, its square is 12, so a radius of 3.5 (12.25) accepts the
        // body without the exact test.
        const glm::vec3 far = glm::max(glm::abs(centre - lo), glm::abs(centre - hi));
        if (glm::dot(far, far) <= radius2 || Touches(bodies[TaggedId(tag)], centre, radius)) visit(tag);
    });
}

void PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask,
                                 QueryTriggers triggers) const {
    out.clear();
    auto& ordered = impl_->ordered;
    ordered.clear();
    impl_->OverlapSphere(centre, radius, mask, triggers, [&](LeafTag tag) { ordered.push_back(tag); });
    // The creation order sits in the tags' high bits.
    std::sort(ordered.begin(), ordered.end());
    for (const LeafTag tag : ordered) out.push_back(TaggedId(tag));
}

// Calls visit during the walk itself, with no list and no sort, so the order is the broadphase's
// and not that of creation.
void PhysicsWorld::VisitOverlapSphere(glm::vec3 centre, float radius, FunctionRef<void(BodyId)> visit, LayerMask mask,
                                      QueryTriggers triggers) const {
    impl_->OverlapSphere(centre, radius, mask, triggers, [&](LeafTag tag) {
        // A body that an earlier visit removed is not reported.
        const BodyId id = TaggedId(tag);
        if (impl_->bodies[id].alive) visit(id);
    });
}

}  // namespace engine
