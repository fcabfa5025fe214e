#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseBlender.h"
#include "engine/anim/Rig.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a layer of a state machine is playing.
struct AnimatorStateInfo {
    std::string_view name;        ///< state name
    float normalizedTime = 0.0f;  ///< time in clip lengths (a looping state goes past 1)
    float length = 0.0f;          ///< seconds one pass of the state takes at its speed
    float speed = 1.0f;
    bool loop = false;  ///< the clip loops or ping-pongs

    bool IsName(std::string_view n) const { return name == n; }
};

/// The running state machine of an AnimatorController over a rig.
///
/// Each frame (Advance) the layers' state times move on, running transitions blend on, and then
/// each layer that is not in a transition takes the first transition whose conditions hold:
/// those from Any State first, then those of the current state, in data order. A transition
/// with an exit time waits until the current state's normalized time reaches it. Triggers stay
/// set until a transition that tests them fires (or ResetTrigger). A layer in a transition takes
/// no other until it completes; Play and CrossFade cut in at any time.
///
/// Non-looping clips hold their last frame while their state stays current. A state without a
/// clip (or with a clip of length 0) counts as played through at once.
class AnimatorStateMachine {
public:
    /// Finds a clip asset by name; returns nullptr when there is none.
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view)>;

    /// Resolves every state's clip through `clips`; throws AnimationLoadError naming the
    /// controller, layer and state when a clip is missing.
    AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller, Rig rig, const ClipSource& clips);
    AnimatorStateMachine(const AnimatorStateMachine&) = delete;
    AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

    const AnimatorController& controller() const { return *controller_; }
    const Rig& rig() const { return rig_; }
    /// Bones that a layer mask names but the rig does not have.
    const std::vector<std::string>& missingMaskBones() const { return missingMaskBones_; }
    /// The clips of all states, for reporting bones they name that the rig lacks.
    std::vector<const ClipBinding*> bindings() const;

    /// Parameter setters and getters return false (and leave the value) when the controller
    /// has no parameter of that name and type.
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool SetBool(std::string_view name, bool value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    /// Makes `state` current at once from `normalizedTime` (default: its beginning), cutting
    /// any transition. `layer` -1 takes the first layer that has such a state. Returns false
    /// when there is none.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    /// Blends from the current state into `state` (started at its beginning) over `seconds`.
    bool CrossFade(std::string_view state, float seconds, int layer = -1);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// The number of clips the current state of `layer` plays (0 for an empty state).
    int GetCurrentClipCount(int layer) const;

    void Advance(float dt);
    /// Blends the layers into the pose of the driven bones.
    const PoseBlender& Sample();

private:
    struct State {
        const AnimatorStateDef* def;
        std::shared_ptr<const ClipBinding> binding;  // null for an empty state
    };
    struct Layer {
        const AnimatorLayerDef* def;
        std::vector<State> states;
        BoneMask mask;
        int current = 0;
        float time = 0.0f;  // seconds of clip time
        int next = -1;      // target of a running transition
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };

    int Param(std::string_view name, AnimatorParameterType type) const;
    float Length(const Layer& layer, int state) const;
    float Normalized(const Layer& layer, int state, float time) const;
    bool Holds(const AnimatorTransition& t) const;
    void EvaluateTransitions(Layer& layer);
    void Begin(Layer& layer, int to, float normalizedOffset, float seconds);
    int FindLayer(std::string_view state, int layer, int& index) const;
    void AddSample(const Layer& layer, int state, float time, float weight, int order);

    std::shared_ptr<const AnimatorController> controller_;
    Rig rig_;
    PoseBlender blender_;
    std::vector<Layer> layers_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
    std::vector<std::string> missingMaskBones_;
    std::vector<ClipSample> samples_;
};

}  // namespace engine
