#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ModelBones.h"
#include "engine/core/Assets.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Clip-based animation of a model: the component plays clips on the object's descendants
/// (its bones, found by name or path as the clips' tracks say).
///
/// States are named after their clips. A clip that the model has no state for yet is looked up
/// among the content clips by that name on first use, so game code can play any clip it holds.
/// The bones are read (and their rest pose taken) on first use; pose changes are written in
/// LateUpdate, after every Update and routine of the frame has had its say, in game time (a
/// paused game holds its poses). See AnimationPlayer for fades, queues and layers.
///
/// Characters built from primitives animate well when every moving part is a pivot object at
/// its joint (shoulder, hip, neck) with the visible primitive as a child below it. The demo
/// clips move "Body" (bobbing, leaning), "Head", "ArmR" (carrying "Weapon"), "ArmL", "LegR" and
/// "LegL", wherever in the model they hang.
class Animation : public Component {
public:
    /// The default clip, played at Start when `playAutomatically` is set.
    Asset<AnimationClip> clip;
    /// Clips that get a state from the start (others are added when first played).
    std::vector<Asset<AnimationClip>> clips;
    bool playAutomatically = true;

    /// Plays the default clip.
    bool Play();
    bool Play(const std::string& name);
    bool Play(const std::string& name, PlayMode mode);
    /// Cross-fades over kDefaultFadeLength (0.3 s).
    bool CrossFade(const std::string& name);
    bool CrossFade(const std::string& name, float fadeLength);
    bool CrossFade(const std::string& name, float fadeLength, PlayMode mode);
    AnimationState* PlayQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name);
    bool isPlaying();

    /// The state of the clip `name` (speed, layer, length, mixing transforms), added on first
    /// use; null (and a warning) when there is no such clip.
    AnimationState* state(const std::string& name);
    /// Adds (or replaces) the state `name` for `clip`.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);
    /// Restricts the state `name` to `bone` (a descendant of this object) and, with `recursive`,
    /// the bones below it. False when there is no such state or `bone` is not one of the bones.
    bool AddMixingTransform(const std::string& name, Transform& bone, bool recursive = true);

    /// The player behind the component, created (and the bones read) on first use.
    AnimationPlayer& player();

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<Animation>& t);

private:
    AnimationRuntime<AnimationPlayer> runtime_;
    std::vector<std::string> missingClips_;  // names looked up in vain, not looked up again
    bool posed_ = false;                     // the last pose written came from playing states
};

}  // namespace engine
