#pragma once
// What game code does with the clip-based animation of a character's model: play a clip of a
// field on a layer at once, cross-fade to it, stop it, set its speed or layer, know its length.
// An unset clip or a model without an Animation component does nothing (timelines that depend on
// a clip's length run all the same).

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Assets.h"

namespace engine {
class GameObject;
}

namespace game {

using Clip = engine::Asset<engine::AnimationClip>;

/// The model's state for `clip`, added from the clip itself when the model has none yet.
engine::AnimationState* ClipState(engine::Animation& animation, const Clip& clip);
/// Puts `clip` on `layer` and plays it at once, stopping what plays on that layer.
void PlayOnLayer(engine::GameObject* model, const Clip& clip, int layer);
/// Cross-fades to `clip` over the default fade time.
void CrossFadeTo(engine::GameObject* model, const Clip& clip);
void SetClipSpeed(engine::GameObject* model, const Clip& clip, float speed);
void SetClipLayer(engine::GameObject* model, const Clip& clip, int layer);
/// Stops `clip` on the model's Animation.
void StopClip(engine::GameObject* model, const Clip& clip);
/// The clip's length in seconds (0 when unset).
inline float ClipLength(const Clip& clip) {
    return clip ? clip->length : 0.0f;
}
/// A clip of `length` seconds with no tracks and no file (tests, generated content).
Clip MakeClip(std::string name, float length);

}  // namespace game
