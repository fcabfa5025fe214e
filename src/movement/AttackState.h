#pragma once
// AttackState: what movement, the animation components and the camera read and write of the
// player's attack controller. The controller lives in combat, above movement, so movement sees
// it only through this interface; combat's AttackTriggerC implements it. Find it with
// `GetComponent<AttackState>()` and keep it in an `engine::Ref<AttackState>`; a character
// without one (a test rig, a mount) moves all the same.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class AttackState : public engine::Component {
public:
    /// The state machine animates the player (true) rather than clips; the player's animation
    /// component says which when it starts.
    virtual bool UsesMecanim() const = 0;
    virtual void SetUseMecanim(bool on) = 0;
    /// The object carrying the player's model (animation, bones); null when there is none.
    virtual engine::GameObject* MainModel() const = 0;
    /// A swing or a cast is under way: the player's own moves wait.
    virtual bool Casting() const = 0;
    /// A hit is pushing the player back.
    virtual bool Flinching() const = 0;
    /// Raycast aiming (over the shoulder, at the zoom point) rather than normal aiming.
    virtual bool RaycastAiming() const = 0;
    virtual void SetRaycastAiming(bool on) = 0;
    /// What the camera looks at in raycast aiming.
    virtual engine::GameObject* CameraZoomPoint() const = 0;
    /// The player's camera.
    virtual engine::GameObject* MainCamera() const = 0;
    /// No attacks, skills, aiming or keys while set (the player swims).
    virtual void SetFreeze(bool on) = 0;

protected:
    AttackState() = default;
    AttackState(const AttackState&) = default;
};

}  // namespace game
