#pragma once
// PlayerAnimationC: clip-based animation of the player. Cross-fades the model between idle, run,
// strafe, backwards and jump clips by the movement input and whether the player stands on the
// ground, and plays overlays for jumping up (layer 2) and double jumping (layer 2). Sideways
// input wins over forward input, so running diagonally shows the strafe clip; inputs within
// ±0.1 count as none. At setup it tells the attack controller that clips are in use.

#include "common/ClipPlayback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"

namespace game {

class PlayerAnimationC : public engine::Component {
public:
    float runMaxAnimationSpeed = 1.0f;
    float backMaxAnimationSpeed = 1.0f;
    /// The player object whose character controller is read; defaults to the own object.
    engine::ObjectRef player;
    /// Carries the Animation component; the attack controller's model, else the own object.
    engine::ObjectRef mainModel;
    Clip idle, run, right, left, back, jump;
    Clip jumpUp;
    /// Flinch clip (layer 5); also taken by the attack controller.
    Clip hurt;
    Clip doubleJump;
    engine::ObjectRef joyStick;
    float moveHorizontal = 0;
    float moveVertical = 0;

    /// Re-reads the model from the attack controller and applies the clip speeds again (after
    /// the inventory swapped the clip set).
    void AnimationSpeedSet();
    void DoubleJumpAnimation();

    /// The movement clip for an input on the ground.
    const Clip& GroundClip(float horizontal, float vertical) const;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<PlayerAnimationC>& t);

private:
    void TakeModel();
    engine::Ref<AttackState> attack_;
};

}  // namespace game
