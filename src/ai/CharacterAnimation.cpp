#include "ai/CharacterAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "movement/ClipPlayback.h"

namespace game {

namespace {
/// The model's clip player with a state for `clip` (added from the asset when missing).
engine::Animation* AnimationWith(engine::GameObject* model, const AnimClip& clip) {
    engine::Animation* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    return animation && ClipState(*animation, clip) ? animation : nullptr;
}
}  // namespace

void CrossFadeClip(engine::GameObject* model, const AnimClip& clip, float seconds) {
    if (engine::Animation* animation = AnimationWith(model, clip)) animation->CrossFade(clip.name(), seconds);
}

void PlayClipNow(engine::GameObject* model, const AnimClip& clip) {
    if (engine::Animation* animation = AnimationWith(model, clip)) animation->Play(clip.name());
}

void PlayNamed(bool useMecanim, engine::Animator* animator, engine::GameObject* model, std::string_view name) {
    if (name.empty()) return;
    if (useMecanim) {
        if (animator) animator->Play(std::string(name));
    } else if (engine::Animation* animation = model ? model->GetComponent<engine::Animation>() : nullptr) {
        animation->Play(std::string(name));
    }
}

// The movement code's helper, under another name: its header names the clip type `Clip`, as the
// status code's clip stand-in does, so the two cannot meet in one file yet.
void PutClipOnLayer(engine::GameObject* model, const AnimClip& clip, int layer) {
    SetClipLayer(model, clip, layer);
}

void SetAnimatorBool(engine::Animator* animator, const char* parameter, bool value) {
    if (animator) animator->SetBool(parameter, value);
}

engine::Animator* AnimatorOf(engine::GameObject* model) {
    return model ? model->GetComponent<engine::Animator>() : nullptr;
}

void Locomotion::PlayRun() const {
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
