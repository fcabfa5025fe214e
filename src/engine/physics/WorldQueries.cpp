#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/WorldImpl.h"

// Ray casts and overlap queries of the collision world.

namespace engine {

using namespace collision;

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
            const glm::vec3 d = local - glm::clamp(local, -p.half, p.half);
            return glm::dot(d, d) <= radius * radius;
        }
        case CollisionShape::Type::Mesh: {
            bool overlaps = false;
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
                btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
                    normal = n;
                    hit = true;
                    return fraction;
                }
            } callback(ToBt(from), ToBt(to));
            body.cold->shape.mesh->impl().shape->performRaycast(&callback, ToBt(from), ToBt(to));
            if (!callback.hit) return std::nullopt;
            glm::vec3 n = glm::normalize(p.rotation * (ToGlm(callback.normal) / p.scale));
            if (glm::dot(n, dir) > 0.0f) n = -n;
            return geometry::RayHit{callback.m_hitFraction * maxDistance, n};
        }
    }
    return std::nullopt;
}

std::optional<BodyRayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kRayLimit);
    mask &= ~(LayerMask{1} << kIgnoreRaycastLayer);

    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    float nearest = length;
    const auto onRay = [&](glm::vec3 lo, glm::vec3 hi) {
        float enter = 0.0f;
        float exit = nearest;
        for (int i = 0; i < 3; ++i) {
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
    std::optional<BodyRayHit> best;
    impl_->Walk(onRay, [&](LeafTag tag, glm::vec3, glm::vec3) {
        if (!Passes(tag, mask, skipTriggers)) return;
        const BodyId id = TaggedId(tag);
        const Body& body = impl_->bodies[id];
        auto hit = impl_->RayAgainst(body, origin, dir, nearest);
        if (!hit) return;
        // Equal distances go to the older body, so results do not depend on the trees.
        if (best && hit->distance == best->distance && body.serial > impl_->bodies[best->body].serial) return;
        nearest = hit->distance;
        best = BodyRayHit{id, origin + dir * hit->distance, hit->normal, hit->distance};
    });
    return best;
}

std::optional<BodyRayHit> PhysicsWorld::Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask,
                                                 QueryTriggers triggers) const {
    return Raycast(start, end - start, glm::length(end - start), mask, triggers);
}

void PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask,
                                 QueryTriggers triggers) const {
    out.clear();
    if (!(radius >= 0.0f)) return;
    auto& ordered = impl_->ordered;
    ordered.clear();
    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    const float radius2 = radius * radius;
    // Nodes and leaves whose boxes miss the sphere are skipped; a leaf box inside the sphere
    // holds a shape that must touch it; only the rest need the exact test.
    const auto nearSphere = [&](glm::vec3 lo, glm::vec3 hi) {
        const glm::vec3 d = centre - glm::clamp(centre, lo, hi);
        return glm::dot(d, d) <= radius2;
    };
    impl_->Walk(nearSphere, [&](LeafTag tag, glm::vec3 lo, glm::vec3 hi) {
        if (!Passes(tag, mask, skipTriggers)) return;
        const glm::vec3 far = glm::max(glm::abs(centre - lo), glm::abs(centre - hi));
        if (glm::dot(far, far) <= radius2 || impl_->Touches(impl_->bodies[TaggedId(tag)], centre, radius))
            ordered.push_back(tag);
    });
    // The creation order sits in the tags' high bits.
    std::sort(ordered.begin(), ordered.end());
    for (const LeafTag tag : ordered) out.push_back(TaggedId(tag));
}

}  // namespace engine
