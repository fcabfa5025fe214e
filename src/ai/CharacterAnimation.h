#pragma once
// The animation moves that monsters and patrolling characters make beyond the shared clip
// helpers (common/ClipPlayback.h), in both animation modes: clip-based animation of a model
// object (engine::Animation) or a state-machine animator (engine::Animator) driven by named
// parameters and states named after clips.

#include <string_view>

#include "common/ClipPlayback.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

/// Seconds of the cross-fades between walking and standing.
inline constexpr float kLocomotionFade = 0.2f;

/// Cross-fades the clip-based animation of `model` to `clip`; nothing without either.
void CrossFadeClip(engine::GameObject* model, const Clip& clip, float seconds = kLocomotionFade);
/// Plays the clip or animator state called `name` at once (an empty name plays nothing).
void PlayNamed(bool useMecanim, engine::Animator* animator, engine::GameObject* model, std::string_view name);
void SetAnimatorBool(engine::Animator* animator, const char* parameter, bool value);
/// The animator on `model`, or null.
engine::Animator* AnimatorOf(engine::GameObject* model);

/// Walking or standing: with `useMecanim` the animator bool "run", otherwise a cross-fade to the
/// walk or idle clip.
struct Locomotion {
    bool useMecanim = false;
    engine::Animator* animator = nullptr;
    engine::GameObject* model = nullptr;
    const Clip* movingAnimation = nullptr;
    const Clip* idleAnimation = nullptr;

    void PlayRun() const;
    void PlayIdle() const;
};

}  // namespace game
