#include <algorithm>

#include "engine/physics/WorldImpl.h"

// Trigger pairs: which pairs of bodies with a trigger among them touch, and the enter and exit
// events when that changes.

namespace engine {

using namespace collision;

namespace {

// The core of a round shape: a sphere is a capsule whose axis is a point.
bool Round(const Placed& p) {
    return p.type == CollisionShape::Type::Sphere || p.type == CollisionShape::Type::Capsule;
}
glm::vec3 CoreStart(const Placed& p) {
    return p.type == CollisionShape::Type::Sphere ? p.centre : p.a;
}
glm::vec3 CoreEnd(const Placed& p) {
    return p.type == CollisionShape::Type::Sphere ? p.centre : p.b;
}

bool RoundTouchesBox(const Placed& round, const Placed& box) {
    const glm::mat3 toLocal = glm::transpose(box.rotation);
    glm::vec3 onSegment;
    glm::vec3 onBox;
    const float d2 = geometry::ClosestSegmentBox(toLocal * (CoreStart(round) - box.centre),
                                                 toLocal * (CoreEnd(round) - box.centre), box.half, onSegment, onBox);
    return d2 <= round.radius * round.radius;
}

}  // namespace

// Whether two bodies' shapes overlap, worked out directly for spheres, capsules and boxes and for
// round shapes against meshes; no answer for a box against a mesh, which Bullet settles.
std::optional<bool> PhysicsWorld::Impl::ShapesTouch(const Body& first, const Body& second) const {
    const Placed& a = first.placed;
    const Placed& b = second.placed;
    using Type = CollisionShape::Type;
    if (Round(a) && Round(b)) {
        glm::vec3 onA;
        glm::vec3 onB;
        const float reach = a.radius + b.radius;
        return geometry::ClosestSegmentSegment(CoreStart(a), CoreEnd(a), CoreStart(b), CoreEnd(b), onA, onB) <=
               reach * reach;
    }
    if (Round(a) && b.type == Type::Box) return RoundTouchesBox(a, b);
    if (Round(b) && a.type == Type::Box) return RoundTouchesBox(b, a);
    if (a.type == Type::Box && b.type == Type::Box)
        return geometry::BoxesOverlap(a.centre, a.rotation, a.half, b.centre, b.rotation, b.half);
    if (a.type == Type::Mesh && b.type == Type::Mesh) return false;
    const Body& mesh = a.type == Type::Mesh ? first : second;
    const Placed& other = a.type == Type::Mesh ? b : a;
    if (!Round(other)) return std::nullopt;
    glm::vec3 lo;
    glm::vec3 hi;
    BoxOf(a.type == Type::Mesh ? second : first, lo, hi);
    bool touches = false;
    ForEachTriangle(mesh, lo, hi, [&](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
        glm::vec3 onSegment;
        glm::vec3 onTriangle;
        touches = touches || geometry::ClosestSegmentTriangle(CoreStart(other), CoreEnd(other), p, q, r, onSegment,
                                                              onTriangle) <= other.radius * other.radius;
    });
    return touches;
}

// Queues the exit of every trigger pair the body is in and forgets those pairs.
void PhysicsWorld::Impl::EndPairsOf(BodyId id) {
    if (id + 1 >= pairsFrom.size()) return;  // added since the last update: in no pair yet
    for (std::uint32_t k = pairsFrom[id]; k < pairsFrom[id + 1]; ++k) {
        const std::uint32_t pair = pairsOf[k];
        if (pairEnded[pair]) continue;
        pairEnded[pair] = true;
        events.push_back({touching[pair].first, touching[pair].second, false});
    }
}

void PhysicsWorld::Impl::IndexPairs() {
    pairEnded.assign(touching.size(), false);
    pairsFrom.assign(bodies.size() + 1, 0);
    for (const auto& [a, b] : touching) {
        ++pairsFrom[a + 1];
        ++pairsFrom[b + 1];
    }
    for (std::size_t i = 1; i < pairsFrom.size(); ++i) pairsFrom[i] += pairsFrom[i - 1];
    pairsOf.resize(2 * touching.size());
    // pairsFrom serves as the cursor, shifted by one body, and ends up right again.
    for (std::uint32_t pair = 0; pair < touching.size(); ++pair) {
        pairsOf[pairsFrom[touching[pair].first]++] = pair;
        pairsOf[pairsFrom[touching[pair].second]++] = pair;
    }
    for (std::size_t i = pairsFrom.size() - 1; i > 0; --i) pairsFrom[i] = pairsFrom[i - 1];
    pairsFrom[0] = 0;
}

void PhysicsWorld::UpdateTriggers() {
    Impl& impl = *impl_;
    if (++impl.stepCount - impl.lastSettleStep >= kSettleSteps) impl.Settle();
    impl.grid.Rebuild();
    auto& current = impl.currentPairs;
    current.clear();
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touching = touching || point.getDistance() <= 0.0f;
            return 0;
        }
    };
    for (const BodyId id : impl.triggers) {
        const Body& trigger = impl.bodies[id];
        glm::vec3 lo;
        glm::vec3 hi;
        Impl::BoxOf(trigger, lo, hi);
        impl.ForEachInBox(kAllLayers, lo, hi, [&](LeafTag tag, glm::vec3, glm::vec3) {
            const BodyId otherId = TaggedId(tag);
            const Body& other = impl.bodies[otherId];
            // A pair of triggers is tested once, from its lower id.
            if (otherId == id || (other.trigger && otherId < id) || impl.Ignoring(trigger, otherId)) return;
            std::optional<bool> touches = impl.ShapesTouch(trigger, other);
            if (!touches) {
                Touch touch;
                impl.world.contactPairTest(trigger.cold->object.get(), other.cold->object.get(), touch);
                touches = touch.touching;
            }
            if (*touches) current.emplace_back(std::min(id, otherId), std::max(id, otherId));
        });
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // Pairs that a removal ended count as gone already.
    std::size_t i = 0;
    std::size_t j = 0;
    const auto& previous = impl.touching;
    auto& entered = impl.entered;
    entered.clear();
    while (i < previous.size() || j < current.size()) {
        if (i < previous.size() && impl.pairEnded[i]) {
            ++i;
        } else if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            const auto [a, b] = previous[i];
            impl.events.push_back({a, b, false});
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            const auto [a, b] = current[j];
            entered.push_back({a, b, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    impl.events.insert(impl.events.end(), entered.begin(), entered.end());
    impl.touching.swap(current);
    impl.IndexPairs();
}

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() {
    std::vector<TriggerEvent> events;
    events.swap(impl_->events);
    return events;
}

void PhysicsWorld::TakeTriggerEvents(std::vector<TriggerEvent>& out) {
    out.clear();
    out.swap(impl_->events);
}

}  // namespace engine
