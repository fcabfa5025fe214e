#pragma once

#include "engine/anim/PoseBlender.h"
#include "engine/anim/Rig.h"
#include "engine/scene/Handles.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Log;

/// The descendants of a model object as a Rig, and the way back from a pose to their transforms.
class ModelBones {
public:
    /// Reads the descendants of `model`, depth first. Their rest pose is taken from `rest` for
    /// bones of the same path there, and from their local transforms now otherwise. Replaces
    /// what an earlier Read found.
    Rig Read(GameObject& model, const Rig* rest = nullptr);

    /// Writes the driven channels of `pose` into the local transforms of the bones. A bone whose
    /// object has been destroyed since Read is skipped.
    void Apply(const PoseBlender& pose) const;

    /// The bone index of `object`, or -1 when it was not below the model at Read.
    int IndexOf(const GameObject& object) const;

private:
    void ReadChildren(Rig& rig, GameObject& parent, int parentBone, const Rig* rest);

    std::vector<ObjectRef> bones_;
};

/// Says each diagnostic line once, so a fault met every frame does not flood the log.
class WarnOnce {
public:
    void operator()(Log& log, const std::string& line);

private:
    std::vector<std::string> said_;
};

/// Warns about the bones a clip moves that the model lacks.
void WarnMissingBones(WarnOnce& warn, Log& log, const GameObject& model, const ClipBinding& binding);

/// The runtime of an animation component: the animation (a player or a state machine) and the
/// bones it poses. Copies of the component (spawned from a template or a live scene object)
/// start without a runtime, but keep the original's rest pose: a live original's parts may
/// stand in an animated pose when it is copied, and the copy's clips must not build on that.
template <class Driver>
struct AnimationRuntime {
    std::unique_ptr<Driver> animation;  ///< an AnimationPlayer or an AnimatorStateMachine
    ModelBones bones;
    WarnOnce warn;
    std::shared_ptr<const Rig> inheritedRest;

    AnimationRuntime() = default;
    AnimationRuntime(const AnimationRuntime& original)
        : inheritedRest(original.animation ? std::make_shared<const Rig>(original.animation->rig())
                                           : original.inheritedRest) {}
    AnimationRuntime& operator=(const AnimationRuntime&) = delete;

    /// Reads the bones of `model` into a rig for a new animation.
    Rig ReadBones(GameObject& model) { return bones.Read(model, inheritedRest.get()); }
};

}  // namespace engine
