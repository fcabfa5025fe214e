/*
 * Drives walking and resting from one state number and one timer. Advance moves the character,
 * then tests the timer or the distance and switches through StartWalk or Rest, which both zero the
 * timer and change the animation. The set of usable waypoints is rebuilt for each walk, so removed
 * ones drop out.
 */
#include "ai/PatrolCycle.h"

#include "common/CharacterMove.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {
constexpr int kResting = 0, kRandomWalk = 1, kToWaypoint = 2;
constexpr float kArrival = 0.2f;
}  // namespace

Locomotion PatrolCycle::locomotion() {
    // Carries pointers to this component's own clips, so it is built afresh for each use and must
    // not outlive the component.
    return {useMecanim, animator.get(), mainModel.get(), &movingAnimation, &idleAnimation};
}

std::vector<engine::GameObject*> PatrolCycle::SetWaypoints() const {
    std::vector<engine::GameObject*> set;
    // Empty entries are squeezed out, so `step` indexes this shorter list and not `waypoints`
    // itself.
    for (const engine::ObjectRef& w : waypoints)
        if (w) set.push_back(w.get());
    return set;
}

void PatrolCycle::DetachWaypoints() {
    const std::vector<engine::GameObject*> set = SetWaypoints();
    if (set.size() < 2) return;
    // A waypoint that stayed a child of the character would move along with it and could not be
    // reached.
    for (engine::GameObject* w : set) w->transform().SetParent(nullptr, true);
}

void PatrolCycle::Rest() {
    locomotion().PlayIdle();
    state = kResting;
    wait = 0;
}

void PatrolCycle::StartWalk() {
    const std::vector<engine::GameObject*> set = SetWaypoints();
    engine::Random& random = world().random();
    if (set.size() < 2) {
        engine::vec3 euler = transform().eulerAngles();
        // Only the yaw changes; pitch and roll keep their values.
        euler.y = static_cast<float>(random.Range(0, 360));
        transform().SetEulerAngles(euler);
        state = kRandomWalk;
    } else if (randomWaypoints) {
        headToPoint = set[static_cast<std::size_t>(random.Range(0, static_cast<int>(set.size())))];
        state = kToWaypoint;
    } else {
        // The list may have shrunk since the last walk, and `step` is a public field, so it is
        // checked before indexing.
        if (step < 0 || step >= static_cast<int>(set.size())) step = 0;
        headToPoint = set[static_cast<std::size_t>(step)];
        state = kToWaypoint;
        // Stores the next target in advance: with three waypoints, step 2 heads for the last one
        // and leaves 0.
        step = step + 1 >= static_cast<int>(set.size()) ? 0 : step + 1;
    }
    wait = 0;
    locomotion().PlayRun();
}

void PatrolCycle::Advance(float dt) {
    // Uses the state from the previous frame, so a walk that starts below first moves on the next
    // frame.
    if (state == kRandomWalk || state == kToWaypoint) MoveCharacter(gameObject(), transform().forward() * speed * dt);
    if (wait >= idleDuration && state == kResting) StartWalk();
    if (state == kRandomWalk && wait >= moveDuration) Rest();
    if (state == kToWaypoint) {
        if (!headToPoint) {
            Rest();  // the waypoint was removed from the scene
        } else {
            const engine::vec3 point = headToPoint->transform().position();
            // Turning after the move sets the heading for the next frame's step.
            FaceLevel(transform(), point);
            distance = glm::length(point - transform().position());
            if (distance <= kArrival) Rest();
        }
    }
    wait += dt;
}

}  // namespace game
