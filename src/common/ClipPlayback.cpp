/*
 * Plays, fades, tunes and stops clips on a model, addressing them by clip name. The play, fade,
 * speed and layer calls go through StateOn, which finds the model's Animation and makes sure it
 * has a state for the clip; stopping needs only the component.
 */
#include "common/ClipPlayback.h"

#include <memory>

#include "engine/scene/GameObject.h"

namespace game {
namespace {

// `animation` is written in every case, null when model, clip or component is missing, so a
// non-null result means it can be used as well.
engine::AnimationState* StateOn(engine::GameObject* model, const Clip& clip, engine::Animation*& animation) {
    animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    return animation ? ClipState(*animation, clip) : nullptr;
}

}  // namespace

engine::AnimationState* ClipState(engine::Animation& animation, const Clip& clip) {
    if (!clip) return nullptr;
    // Asking the player directly, not Animation::state, avoids a content look-up, so a clip built
    // by MakeClip can be played too.
    if (engine::AnimationState* s = animation.player().state(clip.name())) return s;
    return &animation.AddClip(clip.shared(), clip.name());
}

void PlayOnLayer(engine::GameObject* model, const Clip& clip, int layer) {
    engine::Animation* animation = nullptr;
    if (engine::AnimationState* s = StateOn(model, clip, animation)) {
        // The layer has to be set before Play, which stops the clips sharing the state's layer;
        // set afterwards, the old layer would be silenced.
        s->layer = layer;
        animation->Play(clip.name());
    }
}

void CrossFadeTo(engine::GameObject* model, const Clip& clip) {
    engine::Animation* animation = nullptr;
    if (StateOn(model, clip, animation)) animation->CrossFade(clip.name());
}

void SetClipSpeed(engine::GameObject* model, const Clip& clip, float speed) {
    engine::Animation* animation = nullptr;
    if (engine::AnimationState* s = StateOn(model, clip, animation)) s->speed = speed;
}

void SetClipLayer(engine::GameObject* model, const Clip& clip, int layer) {
    engine::Animation* animation = nullptr;
    if (engine::AnimationState* s = StateOn(model, clip, animation)) s->layer = layer;
}

void StopClip(engine::GameObject* model, const Clip& clip) {
    auto* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    if (animation) animation->Stop(clip.name());
}

Clip MakeClip(std::string name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return Clip(std::move(clip), std::move(name));
}

}  // namespace game
