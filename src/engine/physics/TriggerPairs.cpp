#include <algorithm>

#include "engine/physics/WorldImpl.h"

// Trigger pairs: which pairs of bodies with a trigger among them touch, and the enter and exit
// events when that changes.

namespace engine {

using namespace collision;

// Queues the exit of every trigger pair the body is in and forgets those pairs.
void PhysicsWorld::Impl::EndPairsOf(BodyId id) {
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->first == id || it->second == id) {
            events.push_back({it->first, it->second, false});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::UpdateTriggers() {
    Impl& impl = *impl_;
    if (++impl.stepCount - impl.lastSettleStep >= kSettleSteps) impl.Settle();
    impl.tree.optimizeIncremental(1 + impl.tree.m_leaves / 100);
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
        Body& trigger = impl.bodies[id];
        const btDbvtVolume box = Impl::VolumeOf(trigger);
        impl.ForEachInBox(ToGlm(box.Mins()), ToGlm(box.Maxs()), [&](LeafTag tag, glm::vec3, glm::vec3) {
            const BodyId otherId = TaggedId(tag);
            Body& other = impl.bodies[otherId];
            // A pair of triggers is tested once, from its lower id.
            if (otherId == id || (other.trigger && otherId < id) || impl.Ignoring(trigger, otherId)) return;
            Touch touch;
            impl.world.contactPairTest(trigger.cold->object.get(), other.cold->object.get(), touch);
            if (touch.touching) current.emplace_back(std::min(id, otherId), std::max(id, otherId));
        });
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::size_t i = 0;
    std::size_t j = 0;
    const auto& previous = impl.touching;
    auto& entered = impl.entered;
    entered.clear();
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            impl.events.push_back({previous[i].first, previous[i].second, false});
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            entered.push_back({current[j].first, current[j].second, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    impl.events.insert(impl.events.end(), entered.begin(), entered.end());
    impl.touching.swap(current);
}

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() {
    std::vector<TriggerEvent> events;
    events.swap(impl_->events);
    return events;
}

}  // namespace engine
