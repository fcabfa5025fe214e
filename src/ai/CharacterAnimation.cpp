/*
 * Plays clips and animator states in whichever of the two animation modes a character uses, and
 * does nothing when the model, animator or clip is missing, so callers need not check first.
 */
#include "ai/CharacterAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace game {

void CrossFadeClip(engine::GameObject* model, const Clip& clip, float seconds) {
    engine::Animation* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    // ClipState has to succeed for this clip before the fade is requested by name.
    if (animation && ClipState(*animation, clip)) animation->CrossFade(clip.name(), seconds);
}

void PlayNamed(bool useMecanim, engine::Animator* animator, engine::GameObject* model, std::string_view name) {
    if (name.empty()) return;
    // The mode alone decides: with `useMecanim` set and no animator, the model's clips are not
    // tried instead.
    if (useMecanim) {
        if (animator) animator->Play(std::string(name));
    } else if (engine::Animation* animation = model ? model->GetComponent<engine::Animation>() : nullptr) {
        animation->Play(std::string(name));
    }
}

void SetAnimatorBool(engine::Animator* animator, const char* parameter, bool value) {
    if (animator) animator->SetBool(parameter, value);
}

engine::Animator* AnimatorOf(engine::GameObject* model) {
    return model ? model->GetComponent<engine::Animator>() : nullptr;
}

void Locomotion::PlayRun() const {
    // The clip pointers are read only in clip mode, so an animator-driven character may leave them
    // null.
    if (useMecanim)
        SetAnimatorBool(animator, "run", true);
    else if (movingAnimation)
        CrossFadeClip(model, *movingAnimation);
}

void Locomotion::PlayIdle() const {
    if (useMecanim)
        SetAnimatorBool(animator, "run", false);
    else if (idleAnimation)
        CrossFadeClip(model, *idleAnimation);
}

}  // namespace game
