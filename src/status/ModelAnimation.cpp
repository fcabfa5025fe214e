#include "status/ModelAnimation.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"

namespace game {

Clip MakeClip(std::string name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return Clip(std::move(clip), std::move(name));
}

void PlayClipNow(engine::GameObject* model, const Clip& clip, int layer) {
    auto* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    // The model gets a state for the clip the status holds, whether or not it listed it.
    engine::AnimationState* state = animation->player().state(clip.name());
    if (!state) state = &animation->AddClip(clip.shared(), clip.name());
    state->layer = layer;
    animation->Play(clip.name());
}

void StopClip(engine::GameObject* model, const Clip& clip) {
    auto* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    if (animation) animation->Stop(clip.name());
}

}  // namespace game
