#pragma once
// PatrolCycle: the walk-and-rest cycle that the three patrol components share.
//
// A character rests `idleDuration` seconds, then walks: on a random heading for `moveDuration`
// seconds, or to a waypoint until it is within 0.2 of it (in order, or at random with
// `randomWaypoints`). Waypoints are used only when at least two are set; unset entries do not
// count. The components decide when the cycle runs (a monster's AI must be Idle; an NPC must not
// be frozen) and hold the fields; the cycle only reads and writes them.

#include <vector>

#include "ai/CharacterAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class PatrolCycle : public engine::Component {
public:
    // Which of these a component shows in its field list is its own choice (see its Describe).
    std::vector<engine::ObjectRef> waypoints;
    bool randomWaypoints = true;
    float speed = 4.0f;
    /// 0 resting, 1 walking on a random heading, 2 walking to `headToPoint`.
    int state = 0;
    Clip movingAnimation;
    Clip idleAnimation;
    engine::ObjectRef mainModel;
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;
    engine::ObjectRef headToPoint;
    float distance = 0;
    int step = 0;
    bool useMecanim = false;
    engine::Ref<engine::Animator> animator;
    float wait = 0;

protected:
    /// One frame of the cycle.
    void Advance(float dt);
    /// Rest now: idle animation, state 0, timer 0.
    void Rest();
    /// Keeps the waypoints where they are when the character moves (with two or more set).
    void DetachWaypoints();
    Locomotion locomotion();

private:
    void StartWalk();
    /// The set waypoints, in order.
    std::vector<engine::GameObject*> SetWaypoints() const;
};

}  // namespace game
