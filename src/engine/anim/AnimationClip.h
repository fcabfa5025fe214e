#pragma once

#include "engine/anim/Rig.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// What a clip does when its time runs past its length.
enum class WrapMode {
    Once,          ///< plays to the end, then its state stops (and rewinds)
    Loop,          ///< starts again from the beginning
    PingPong,      ///< plays backwards to the beginning, then forwards again
    ClampForever,  ///< holds the last frame and keeps playing (its state never stops by itself)
};

/// One key of a position or scale channel.
struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

/// One key of a rotation channel.
struct QuatKey {
    float time = 0.0f;
    glm::quat value = glm::identity<glm::quat>();
};

/// The keys that move one bone. Every channel is optional; a clip leaves the channels it has no
/// keys for to lower layers (or to the rest pose).
///
/// Keys are relative to the bone's rest pose, so one clip fits characters of different
/// proportions: a position key is an offset added to the rest position, a rotation key turns
/// the bone from its rest rotation (about the bone's own axes), a scale key multiplies the rest
/// scale. Between keys values are interpolated linearly (rotations by the shorter arc), before
/// the first and after the last key they hold.
struct BoneTrack {
    std::string bone;  ///< path or name of the bone, resolved against a Rig (see Rig::Find)
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

/// A keyframed animation of a model's child transforms.
///
/// Loaded from JSON (content/clips/<Name>.json):
/// ```json
/// { "length": 0.6, "wrapMode": "Once", "speed": 1, "layer": 0,
///   "tracks": [ { "bone": "ArmR",
///                 "rotation": [[0, [0, 0, 0]], [0.25, [-110, 0, 0]], [0.6, [0, 0, 0]]],
///                 "position": [[0, [0, 0, 0]], [0.25, [0, 0, 0.1]]],
///                 "scale":    [[0, [1, 1, 1]]] } ] }
/// ```
/// Keys are `[time in seconds, [x, y, z]]`, rotations as Euler degrees (applied Z, then X, then
/// Y), with strictly increasing times inside the clip. `length` defaults to the time of the last
/// key, `wrapMode` to "Once", `speed` to 1 and `layer` to 0; speed and layer are the defaults of
/// the animation state made for the clip.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1.0f;
    int layer = 0;
    std::vector<BoneTrack> tracks;

    /// Reads a clip; throws AnimationLoadError naming `source` and the JSON path of the fault.
    static AnimationClip FromJson(const nlohmann::json& json, std::string name, std::string_view source);

    // A content asset: content/clips/<Name>.json, named after its file.
    static constexpr const char* kAssetFolder = "clips";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<AnimationClip> LoadAsset(const std::filesystem::path& file, World& world,
                                                    std::string& error);

    /// The time inside the clip that a state time maps to under `mode`.
    float LocalTime(float stateTime, WrapMode mode) const;
};

/// Parses a wrap mode name ("Once", "Loop", "PingPong", "ClampForever").
bool ParseWrapMode(std::string_view text, WrapMode& mode);

/// The value of a channel at `time` (linear between keys, held outside them). Empty channels
/// give the neutral value (no offset, no turn, scale 1).
glm::vec3 SampleOffset(const std::vector<Vec3Key>& keys, float time);
glm::quat SampleTurn(const std::vector<QuatKey>& keys, float time);
glm::vec3 SampleFactor(const std::vector<Vec3Key>& keys, float time);

/// A rotation from Euler degrees, applied Z, then X, then Y (q = qY * qX * qZ).
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);

}  // namespace engine
