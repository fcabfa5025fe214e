#pragma once
// What the player's movement code does with clip-based animation: play a clip of a field on a
// layer at once, cross-fade to it, or set its speed. An unset clip or a model without an
// Animation component does nothing.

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

}  // namespace game
