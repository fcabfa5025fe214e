#pragma once
// What the status rules do with the clip-based animation player of a character's model: play a
// clip on a layer at once, stop it, and know its length. A model without an Animation component
// simply shows nothing; the timelines that depend on a clip's length run all the same.

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"

namespace engine {
class GameObject;
}

namespace game {

/// An animation clip field; unset means "no clip".
using Clip = engine::Asset<engine::AnimationClip>;

/// A clip of `length` seconds with no tracks and no file (tests, generated content).
Clip MakeClip(std::string name, float length);

/// Plays `clip` at once on `layer` of the Animation of `model`.
void PlayClipNow(engine::GameObject* model, const Clip& clip, int layer);
/// Stops `clip` on the Animation of `model`.
void StopClip(engine::GameObject* model, const Clip& clip);
/// The clip's length in seconds (0 when unset).
inline float ClipLength(const Clip& clip) {
    return clip ? clip->length : 0.0f;
}

}  // namespace game
