#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/ModelBones.h"
#include "engine/core/Assets.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {

/// A state machine animator on a model: runs its controller's states and transitions and poses
/// the object's descendants with the states' clips.
///
/// The controller's clips are content clips named by its states. The machine starts (bones
/// read, clips looked up) on first use; it advances and writes the pose in LateUpdate, in game
/// time. Parameters and states that the controller does not have are reported once in the log
/// and otherwise ignored, as are calls while no controller is set. See AnimatorStateMachine for
/// the rules of transitions.
class Animator : public Component {
public:
    Asset<AnimatorController> controller;

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name);
    int GetInteger(const std::string& name);
    bool GetBool(const std::string& name);

    /// Plays `state` from its beginning, on the first layer that has it.
    void Play(const std::string& state);
    void Play(const std::string& state, int layer, float normalizedTime = 0.0f);
    /// Blends into `state` over `seconds`.
    void CrossFade(const std::string& state, float seconds);

    /// What `layer` plays (an empty info without a controller).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    /// The number of clips the current state of `layer` plays.
    int GetCurrentClipCount(int layer);
    int layerCount();

    /// The running machine, started on first use; null while no usable controller is set.
    AnimatorStateMachine* machine();

    void LateUpdate() override;

    static void Describe(TypeBuilder<Animator>& t);

private:
    void Refused(const char* what, const std::string& name, bool ok);

    AnimationRuntime<AnimatorStateMachine> runtime_;
    bool failed_ = false;  // the controller could not be started (said once in the log)
};

}  // namespace engine
