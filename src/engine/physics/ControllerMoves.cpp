#include <algorithm>
#include <cmath>

#include "engine/physics/WorldImpl.h"

// The character controller's move: gathering what it can reach, sweeping its capsule, and the
// up, sideways and down passes of collide-and-slide.

namespace engine {

using namespace collision;

namespace {

// Distance between the capsule's axis [a, b] and the target's core; fills the closest points.
float CoreDistance(const SweepTarget& target, glm::vec3 a, glm::vec3 b, glm::vec3& onAxis, glm::vec3& onTarget) {
    switch (target.kind) {
        case SweepTarget::Kind::Point:
            onTarget = target.p0;
            onAxis = geometry::ClosestPointOnSegment(target.p0, a, b);
            return glm::length(onAxis - onTarget);
        case SweepTarget::Kind::Segment:
            return std::sqrt(geometry::ClosestSegmentSegment(a, b, target.p0, target.p1, onAxis, onTarget));
        case SweepTarget::Kind::Box: {
            const glm::mat3 toLocal = glm::transpose(target.rotation);
            glm::vec3 localAxis;
            glm::vec3 localBox;
            const float d2 = geometry::ClosestSegmentBox(toLocal * (a - target.p0), toLocal * (b - target.p0),
                                                         target.p1, localAxis, localBox);
            onAxis = target.p0 + target.rotation * localAxis;
            onTarget = target.p0 + target.rotation * localBox;
            return std::sqrt(d2);
        }
        case SweepTarget::Kind::Triangle:
            return std::sqrt(geometry::ClosestSegmentTriangle(a, b, target.p0, target.p1, target.p2, onAxis, onTarget));
    }
    return 0.0f;
}

// Which face of the target the contact lies on, for the walkability tests.
void DescribeSurface(const SweepTarget& target, glm::vec3 onTarget, SweepHit& hit) {
    hit.surfaceNormal = hit.normal;
    hit.faceContact = true;
    if (target.kind == SweepTarget::Kind::Triangle) {
        glm::vec3 n = glm::normalize(glm::cross(target.p1 - target.p0, target.p2 - target.p0));
        if (glm::dot(n, hit.normal) < 0.0f) n = -n;
        hit.surfaceNormal = n;
        hit.faceContact = glm::dot(n, hit.normal) > 0.9999f;
    } else if (target.kind == SweepTarget::Kind::Box) {
        const glm::vec3 local = glm::transpose(target.rotation) * (onTarget - target.p0);
        int faces = 0;
        float bestUp = -INFINITY;
        for (int i = 0; i < 3; ++i) {
            const float slack = 1.0e-4f * std::max(1.0f, target.p1[i]);
            for (const float side : {-1.0f, 1.0f}) {
                if (std::abs(local[i] - side * target.p1[i]) > slack) continue;
                ++faces;
                const glm::vec3 n = target.rotation[i] * side;
                if (n.y > bestUp) {
                    bestUp = n.y;
                    hit.surfaceNormal = n;
                }
            }
        }
        hit.faceContact = faces <= 1;
    }
}

}  // namespace

void PhysicsWorld::Impl::GatherTargets(BodyId self, glm::vec3 lo, glm::vec3 hi) {
    targets.clear();
    candidates.clear();
    ForEachInBox(kAllLayers, lo, hi, [&](LeafTag tag, glm::vec3, glm::vec3) { candidates.push_back(TaggedId(tag)); });
    const Body& me = bodies[self];
    for (const BodyId id : candidates) {
        const Body& body = bodies[id];
        if (id == self || body.trigger || Ignoring(me, id)) continue;
        const Placed& p = body.placed;
        SweepTarget target{SweepTarget::Kind::Point, id, p.centre, p.half, {}, p.rotation, 0.0f};
        switch (p.type) {
            case CollisionShape::Type::Sphere:
                target.radius = p.radius;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Capsule:
                target.kind = SweepTarget::Kind::Segment;
                target.p0 = p.a;
                target.p1 = p.b;
                target.radius = p.radius;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Box:
                target.kind = SweepTarget::Kind::Box;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Mesh:
                target.kind = SweepTarget::Kind::Triangle;
                ForEachTriangle(body, lo, hi, [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
                    target.p0 = a;
                    target.p1 = b;
                    target.p2 = c;
                    targets.push_back(target);
                });
                break;
        }
    }
}

std::optional<SweepHit> PhysicsWorld::Impl::Sweep(const Body& self, glm::vec3 centre, glm::vec3 motion,
                                                  std::optional<float> groundWalkableY) const {
    // Conservative advancement: the plane through the closest points separates the two convex
    // shapes, so the capsule can travel at least the gap divided by its speed towards that plane.
    const Placed& p = self.placed;
    const glm::vec3 down = p.a - p.centre;
    const glm::vec3 upEnd = p.b - p.centre;
    const float reach = Reach(self);
    const float minClosing = 1.0e-5f * glm::length(motion);
    SweepHit best;
    bool found = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const SweepTarget& target = targets[i];
        float t = 0.0f;
        for (int iteration = 0; iteration < 24; ++iteration) {
            const glm::vec3 c = centre + motion * t;
            glm::vec3 onAxis;
            glm::vec3 onTarget;
            const float distance = CoreDistance(target, c + down, c + upEnd, onAxis, onTarget);
            if (distance < 1.0e-6f) break;  // deep inside: no direction to resolve, let it go
            const glm::vec3 normal = (onAxis - onTarget) / distance;
            const float gap = distance - reach - target.radius;
            const float closing = -glm::dot(motion, normal);
            if (gap <= kSeparation + kGapTolerance) {
                if (closing <= minClosing) break;
                const bool earlier = t < best.t - 1.0e-6f;
                SweepHit hit;
                hit.t = t;
                hit.target = i;
                hit.normal = normal;
                hit.point = onTarget + normal * target.radius;
                DescribeSurface(target, onTarget, hit);
                // An edge of walkable ground the capsule glides level with (the seam between flush
                // boxes, an inner edge of a mesh) is passed over: the target is convex, so all of
                // it lies behind the plane of that face, which the motion does not close on.
                const bool overGroundEdge =
                    groundWalkableY && !hit.faceContact && hit.surfaceNormal.y >= *groundWalkableY &&
                    glm::dot(onAxis - onTarget, hit.surfaceNormal) - reach - target.radius >= -kFlushEdgeSlack &&
                    glm::dot(motion, hit.surfaceNormal) >= -minClosing;
                if (overGroundEdge) break;
                // Among simultaneous contacts prefer the most walkable one (a step's top face
                // over its riser).
                if (earlier || (t <= best.t + 1.0e-6f && hit.surfaceNormal.y > best.surfaceNormal.y)) {
                    best = hit;
                    found = true;
                }
                break;
            }
            if (closing <= 0.0f) break;
            t += (gap - kSeparation) / closing;
            if (t > 1.0f || t > best.t + 1.0e-6f) break;
        }
    }
    if (!found) return std::nullopt;
    return best;
}

float PhysicsWorld::Impl::WalkableY(const Body& controller) {
    return std::cos(glm::radians(controller.cold->controllerShape.slopeLimit)) - 1.0e-4f;
}

glm::vec3 PhysicsWorld::Impl::StepOut(const Body& me, glm::vec3 moveDirection, CollisionFlags& flags,
                                      std::vector<ControllerHit>* hits) const {
    const float reach = Reach(me);
    const float walkableY = WalkableY(me);
    const glm::vec3 down = me.placed.a - me.placed.centre;
    const glm::vec3 upEnd = me.placed.b - me.placed.centre;
    glm::vec3 centre = me.placed.centre;
    for (int round = 0; round < kSlideIterations; ++round) {
        // The deepest overlap first; the others may be gone once out of it.
        float deepest = -kGapTolerance;
        glm::vec3 normal(0.0f);
        glm::vec3 point(0.0f);
        std::size_t which = 0;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            glm::vec3 onAxis;
            glm::vec3 onTarget;
            const float distance = CoreDistance(targets[i], centre + down, centre + upEnd, onAxis, onTarget);
            if (distance < 1.0e-6f) continue;  // deep inside: no direction to leave by
            const float gap = distance - reach - targets[i].radius;
            if (gap >= deepest) continue;
            deepest = gap;
            normal = (onAxis - onTarget) / distance;
            point = onTarget + normal * targets[i].radius;
            which = i;
        }
        if (deepest >= -kGapTolerance) break;
        centre += normal * (kSeparation - deepest);
        const CollisionFlags side = normal.y >= walkableY    ? kCollisionBelow
                                    : normal.y <= -walkableY ? kCollisionAbove
                                                             : kCollisionSides;
        flags = CollisionFlags(flags | side);
        if (hits) hits->push_back(ControllerHit{targets[which].body, point, normal, moveDirection, 0.0f});
    }
    return centre;
}

PhysicsWorld::Impl::MoveResult PhysicsWorld::Impl::RunPasses(BodyId id, glm::vec3 start, glm::vec3 displacement,
                                                             float stepUp, std::vector<ControllerHit>* hits) const {
    const Body& me = bodies[id];
    const float walkableY = WalkableY(me);
    const float length = glm::length(displacement);
    const glm::vec3 moveDirection = length > 0.0f ? displacement / length : glm::vec3(0.0f);
    MoveResult result{start};
    float travelled = 0.0f;

    const auto record = [&](const SweepHit& hit, float along) {
        if (!hits) return;
        hits->push_back(
            ControllerHit{targets[hit.target].body, hit.point, hit.normal, moveDirection, travelled + along});
    };

    // Up: the requested rise plus the step, stopped (not slid) by a ceiling.
    const float rise = std::max(displacement.y, 0.0f);
    float stepped = 0.0f;
    if (rise + stepUp > 0.0f) {
        const glm::vec3 motion = kUp * (rise + stepUp);
        float achieved = rise + stepUp;
        if (auto hit = Sweep(me, result.centre, motion)) {
            achieved = hit->t * (rise + stepUp);
            if (achieved < rise) {
                result.flags = CollisionFlags(result.flags | kCollisionAbove);
                record(*hit, achieved);
            }
        }
        result.centre += kUp * achieved;
        travelled += achieved;
        stepped = std::max(0.0f, achieved - rise);
    }

    // One collide-and-slide pass along motion: respond(hit, i, rest) turns the rest of the motion
    // into what goes on after the contact, or stops the pass; so does a slide that turns back.
    const auto slidePass = [&](glm::vec3 motion, std::optional<float> groundWalkableY, auto&& respond) {
        glm::vec3 remaining = motion;
        for (int i = 0; i < kSlideIterations && glm::dot(remaining, remaining) > 1.0e-12f; ++i) {
            auto hit = Sweep(me, result.centre, remaining, groundWalkableY);
            const float full = glm::length(remaining);
            if (!hit) {
                result.centre += remaining;
                travelled += full;
                return;
            }
            result.centre += remaining * hit->t;
            record(*hit, full * hit->t);
            travelled += full * hit->t;
            remaining *= 1.0f - hit->t;
            const std::optional<glm::vec3> next = respond(*hit, i, remaining);
            if (!next) return;
            remaining = *next;
            if (glm::dot(remaining, motion) <= 0.0f) return;
        }
    };

    // Sideways: slide along what blocks, never lifted by edges or steep faces; the edges of the
    // ground walked on are passed over like its faces. Walkable ground met on the way (a ramp)
    // is climbed at the full speed over the ground: the rest of the motion keeps its horizontal
    // part and rises with the face, as a step up and down onto it would.
    slidePass(glm::vec3(displacement.x, 0.0f, displacement.z), walkableY,
              [&](const SweepHit& hit, int, glm::vec3 rest) -> std::optional<glm::vec3> {
                  const bool ground = hit.faceContact && hit.surfaceNormal.y >= walkableY;
                  result.flags = CollisionFlags(result.flags | (ground ? kCollisionBelow : kCollisionSides));
                  const glm::vec3 n = hit.normal;
                  if (ground) return glm::vec3(rest.x, -(n.x * rest.x + n.z * rest.z) / n.y, rest.z);
                  glm::vec3 level(n.x, 0.0f, n.z);
                  if (glm::dot(level, level) < 1.0e-12f) return std::nullopt;
                  level = glm::normalize(level);
                  return rest - level * glm::dot(rest, level);
              });

    // Down: the requested fall plus undoing the step; stops on what it lands on. It does not slide
    // down steep ground by itself: whatever moves the controller slides it (a motor that slides
    // it and pressed it down would otherwise see it slide twice as fast).
    // What the step may land on: nothing higher above the feet than the step offset.
    const float highestStep = me.placed.a.y - Reach(me) + me.cold->controllerShape.stepOffset + 3.0f * kSeparation;
    const float fall = std::max(-displacement.y, 0.0f) + stepped;
    slidePass(-kUp * fall, std::nullopt, [&](const SweepHit& hit, int, glm::vec3) -> std::optional<glm::vec3> {
        result.flags = CollisionFlags(result.flags | kCollisionBelow);
        if (stepped > 0.0f && (hit.point.y > highestStep || hit.surfaceNormal.y < walkableY))
            result.stepRejected = true;
        return std::nullopt;
    });
    return result;
}

CollisionFlags PhysicsWorld::Move(BodyId id, glm::vec3 displacement, std::vector<ControllerHit>* hits) {
    Body& me = impl_->Get(id);
    if (!me.controller) throw std::invalid_argument("Move on a body that is not a controller");
    if (!Finite(displacement)) return me.lastFlags = kCollisionNone;
    const ControllerShape& shape = me.cold->controllerShape;
    const glm::vec3 side(displacement.x, 0.0f, displacement.z);
    const bool sideways = glm::dot(side, side) > 1.0e-12f;
    const float stepUp = (me.lastFlags & kCollisionBelow) && sideways && displacement.y <= 1.0e-6f
                             ? std::max(0.0f, shape.stepOffset) + 2.0f * kSeparation
                             : 0.0f;

    // Everything the three passes can reach, gathered once.
    const Placed& p = me.placed;
    const float reach = Reach(me) + 2.0f * kSeparation;
    const glm::vec3 lo = glm::min(p.a, p.b) - glm::vec3(reach) + glm::min(side, glm::vec3(0.0f)) -
                         kUp * (std::max(-displacement.y, 0.0f) + stepUp);
    const glm::vec3 hi = glm::max(p.a, p.b) + glm::vec3(reach) + glm::max(side, glm::vec3(0.0f)) +
                         kUp * (std::max(displacement.y, 0.0f) + stepUp);
    impl_->GatherTargets(id, lo, hi);

    // A move that starts inside the skin of a solid (which moved into the controller, or next to
    // which it was placed) first steps out of it, and reports the touch.
    const float length = glm::length(displacement);
    CollisionFlags outFlags = kCollisionNone;
    const glm::vec3 start = impl_->StepOut(me, length > 0.0f ? displacement / length : glm::vec3(0.0f), outFlags, hits);

    const std::size_t firstHit = hits ? hits->size() : 0;
    auto result = impl_->RunPasses(id, start, displacement, stepUp, hits);
    if (result.stepRejected && result.centre.y > start.y + 1.0e-4f) {
        // The step only served to climb something too steep or too high: replay without it.
        if (hits) hits->resize(firstHit);
        result = impl_->RunPasses(id, start, displacement, 0.0f, hits);
    }
    me.cold->pose.position += result.centre - p.centre;
    me.lastFlags = CollisionFlags(result.flags | outFlags);
    impl_->Moved(me);
    return me.lastFlags;
}

CollisionFlags PhysicsWorld::LastFlags(BodyId id) const {
    return impl_->Get(id).lastFlags;
}

}  // namespace engine
