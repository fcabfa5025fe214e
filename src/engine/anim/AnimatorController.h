#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named input of a state machine, with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  ///< the number for Float and Int, 0 or 1 for Bool and Trigger
};

/// How a condition compares its parameter.
enum class AnimatorConditionMode {
    If,        ///< bool true, or trigger set
    IfNot,     ///< bool false
    Greater,   ///< float or int above the threshold
    Less,      ///< float or int below the threshold
    Equals,    ///< int equal to the threshold
    NotEqual,  ///< int not equal to the threshold
};

struct AnimatorCondition {
    int parameter = 0;  ///< index into AnimatorController::parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A transition between two states of a layer.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  ///< state index, or kAnyState (may fire from any state)
    int to = 0;
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;             ///< normalized time of `from` that must be reached first
    float duration = 0.25f;            ///< seconds of blending into `to`
    float offset = 0.0f;               ///< normalized time `to` starts at
    bool canTransitionToSelf = false;  ///< for Any State transitions into the current state
};

/// A state plays one clip (or none) at a speed.
struct AnimatorStateDef {
    std::string name;
    std::string clip;  ///< clip asset name; empty: the state poses nothing
    float speed = 1.0f;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1.0f;            ///< how much this layer covers those below (base: always 1)
    std::vector<std::string> mask;  ///< bones (with all below them) the layer may move; empty: all
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;

    /// Index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
};

/// The data of a state machine animator: parameters and layers of states and transitions.
///
/// Loaded from JSON (content/animators/<Name>.json):
/// ```json
/// { "parameters": [ { "name": "vertical", "type": "Float" },
///                   { "name": "jump", "type": "Bool" },
///                   { "name": "weaponType", "type": "Int", "default": 0 },
///                   { "name": "riding", "type": "Trigger" } ],
///   "layers": [ { "name": "Base", "defaultState": "HeroIdle",
///                 "states": [ { "name": "HeroIdle" }, { "name": "HeroRun", "speed": 1.2 },
///                             { "name": "Sit", "clip": "HeroSit" } ],
///                 "transitions": [
///                   { "from": "HeroIdle", "to": "HeroRun", "duration": 0.2,
///                     "conditions": [ { "parameter": "vertical", "mode": "Greater",
///                                       "threshold": 0.1 } ] },
///                   { "from": "Any State", "to": "Sit",
///                     "conditions": [ { "parameter": "riding", "mode": "If" } ] },
///                   { "from": "Sit", "to": "HeroIdle", "exitTime": 1.0 } ] } ] }
/// ```
/// A state's clip defaults to its name (states are named after clips); `"clip": null` makes an
/// empty state. `defaultState` defaults to the first state, `weight` to 1, `mask` to all bones;
/// a transition's `duration` (seconds) to 0.25, `offset` to 0, `canTransitionToSelf` to false;
/// giving `exitTime` makes the transition wait for it. A transition needs conditions or an exit
/// time. Modes fit types: Bool takes If/IfNot, Trigger If, Float Greater/Less, Int
/// Greater/Less/Equals/NotEqual (the numeric ones with a `threshold`).
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    /// Reads a controller; throws AnimationLoadError naming `source` and the JSON path.
    static AnimatorController FromJson(const nlohmann::json& json, std::string name, std::string_view source);

    // A content asset: content/animators/<Name>.json, named after its file. Clips are looked up
    // when an Animator starts using the controller.
    static constexpr const char* kAssetFolder = "animators";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<AnimatorController> LoadAsset(const std::filesystem::path& file, World& world,
                                                         std::string& error);

    /// Index of the parameter named `name`, or -1.
    int FindParameter(std::string_view name) const;
};

}  // namespace engine
