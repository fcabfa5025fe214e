/*
 * Turns a JSON clip into per-bone key lists and computes the value of a channel at a given time.
 * FromJson fills the tracks through ReadKeys, which lets only non-negative, strictly increasing
 * times pass; the sampling helpers depend on that order and do not test it again. LocalTime folds
 * a state's unbounded running time into the clip's range, ready for sampling. Rotations become
 * quaternions while loading, so sampling never handles Euler angles.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/JsonReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

using nlohmann::json;

namespace {

// Key picks the channel type and convert turns the three JSON numbers into its value. An empty
// array gives an empty channel, which samples as neutral. The checks rely on Fail not returning:
// key[0] and key[1] are read right after the shape test.
template <typename Key, typename Convert>
std::vector<Key> ReadKeys(const anim_json::Reader& reader, const json& j, const std::string& path, Convert convert) {
    std::vector<Key> keys;
    reader.Array(j, path);
    for (size_t i = 0; i < j.size(); ++i) {
        std::string keyPath = path + "/" + std::to_string(i);
        const json& key = j[i];
        if (!key.is_array() || key.size() != 2) reader.Fail(keyPath, "expected [time, [x, y, z]]");
        float time = reader.Number(key[0], keyPath + "/0");
        if (time < 0.0f) reader.Fail(keyPath + "/0", "key time must not be negative");
        // Equal times are refused too, because SampleKeys divides by the distance between
        // neighbouring keys.
        if (!keys.empty() && time <= keys.back().time) reader.Fail(keyPath + "/0", "key times must increase");
        keys.push_back({time, convert(reader.Vec3(key[1], keyPath + "/1"))});
    }
    return keys;
}

// The last key is the latest one because ReadKeys enforces the order. Key times are never
// negative, so the 0 for an empty channel cannot raise the maximum taken in FromJson.
template <typename Key>
float LastKeyTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Index of the last key at or before `time`, assuming time lies inside the keys' range.
template <typename Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key later than time and steps back one. With keys at 0, 0.25 and 0.6, time
    // 0.3 finds index 2 and returns 1. A time before the first key would wrap the unsigned result
    // below zero, so SampleKeys handles that case first.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<size_t>(after - keys.begin()) - 1;
}

// Needs at least one key; the callers deal with empty channels. The return type is deduced, so mix
// must return exactly the type of the key's value.
template <typename Key, typename Mix>
auto SampleKeys(const std::vector<Key>& keys, float time, Mix mix) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Time now lies strictly between the first and last key, so key i + 1 exists and the divisor
    // is positive. Between keys at 0.25 and 0.6, time 0.425 gives 0.175 / 0.35 = 0.5.
    size_t i = KeyBefore(keys, time);
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    return mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

bool ParseWrapMode(std::string_view text, WrapMode& mode) {
    static constexpr std::pair<std::string_view, WrapMode> kNames[] = {{"Once", WrapMode::Once},
                                                                       {"Loop", WrapMode::Loop},
                                                                       {"PingPong", WrapMode::PingPong},
                                                                       {"ClampForever", WrapMode::ClampForever}};
    return anim_json::ParseName(kNames, text, mode);
}

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // A quaternion product applies its rightmost factor first. Changing the order can alter any
    // rotation key that has more than one non-zero angle.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 SampleOffset(const std::vector<Vec3Key>& keys, float time) {
    return keys.empty() ? glm::vec3(0.0f) : SampleKeys(keys, time, Lerp);
}

glm::vec3 SampleFactor(const std::vector<Vec3Key>& keys, float time) {
    return keys.empty() ? glm::vec3(1.0f) : SampleKeys(keys, time, Lerp);
}

glm::quat SampleTurn(const std::vector<QuatKey>& keys, float time) {
    if (keys.empty()) return glm::identity<glm::quat>();
    return SampleKeys(keys, time, [](const glm::quat& a, const glm::quat& b, float t) {
        // A quaternion and its negative are the same rotation, but blending towards the wrong one
        // goes the long way round. From 0 to 350 degrees about one axis the dot product is cos
        // 175, about -0.996, so b is negated and the bone turns back 10 degrees.
        return glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, t);
    });
}

float AnimationClip::LocalTime(float stateTime, WrapMode mode) const {
    // Also keeps the fmod calls below from dividing by zero.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the state time, which is negative when a state runs backwards
            // past 0. With length 0.6, 1.5 maps to 0.3 and -0.1 maps to 0.5.
            float t = std::fmod(stateTime, length);
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One round is there and back, twice the length, and its second half is mirrored. With
            // length 0.6, 0.8 maps to 0.4, and -0.2 becomes 1.0 and then 0.2.
            float t = std::fmod(stateTime, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(stateTime, 0.0f, length);
    }
    return 0.0f;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::filesystem::path& file, World&, std::string& error) {
    return anim_json::LoadJsonAsset<AnimationClip>(file, error, &AnimationClip::FromJson);
}

AnimationClip AnimationClip::FromJson(const json& j, std::string name, std::string_view source) {
    anim_json::Reader reader{std::string(source)};
    reader.Object(j, "");
    // These names match the Member lookups below; the two must change together.
    reader.OnlyFields(j, "", {"length", "wrapMode", "speed", "layer", "tracks"});

    AnimationClip clip;
    clip.name = std::move(name);
    if (const json* mode = reader.Member(j, "wrapMode")) {
        if (!ParseWrapMode(reader.String(*mode, "/wrapMode"), clip.wrapMode))
            reader.Fail("/wrapMode", "expected Once, Loop, PingPong or ClampForever");
    }
    // A field that is absent keeps the default of the struct. Speed may be zero or negative, which
    // holds the state or plays it backwards.
    if (const json* speed = reader.Member(j, "speed")) clip.speed = reader.Number(*speed, "/speed");
    if (const json* layer = reader.Member(j, "layer")) clip.layer = reader.Integer(*layer, "/layer");

    float lastKey = 0.0f;
    if (const json* tracks = reader.Member(j, "tracks")) {
        reader.Array(*tracks, "/tracks");
        for (size_t i = 0; i < tracks->size(); ++i) {
            std::string path = "/tracks/" + std::to_string(i);
            const json& t = reader.Object((*tracks)[i], path);
            reader.OnlyFields(t, path, {"bone", "position", "rotation", "scale"});
            const json* bone = reader.Member(t, "bone");
            if (!bone) reader.Fail(path, "missing \"bone\"");
            BoneTrack track;
            track.bone = reader.String(*bone, path + "/bone");
            if (track.bone.empty()) reader.Fail(path + "/bone", "bone name is empty");
            // Names are compared as written, since no rig is known while loading.
            for (const BoneTrack& other : clip.tracks)
                if (other.bone == track.bone)
                    reader.Fail(path + "/bone", "second track for bone \"" + track.bone + "\"");
            // Positions and scales are stored as they stand in the file; only rotations need
            // converting.
            auto same = [](const glm::vec3& v) { return v; };
            if (const json* keys = reader.Member(t, "position"))
                track.position = ReadKeys<Vec3Key>(reader, *keys, path + "/position", same);
            if (const json* keys = reader.Member(t, "rotation"))
                track.rotation = ReadKeys<QuatKey>(reader, *keys, path + "/rotation", QuatFromEulerDegrees);
            if (const json* keys = reader.Member(t, "scale"))
                track.scale = ReadKeys<Vec3Key>(reader, *keys, path + "/scale", same);
            lastKey =
                std::max({lastKey, LastKeyTime(track.position), LastKeyTime(track.rotation), LastKeyTime(track.scale)});
            clip.tracks.push_back(std::move(track));
        }
    }

    // The last key over all tracks sets the length unless the file gives one. If that key is at
    // 0.6, a length of 1 holds the final pose for 0.4 seconds, while 0.5 is refused, as LocalTime
    // would never reach the key. A clip without keys or length gets length 0.
    clip.length = lastKey;
    if (const json* length = reader.Member(j, "length")) {
        clip.length = reader.Number(*length, "/length");
        if (clip.length < 0.0f) reader.Fail("/length", "length must not be negative");
        if (clip.length < lastKey)
            reader.Fail("/length",
                        "a key lies after the clip's length (last key at " + std::to_string(lastKey) + " s)");
    }
    return clip;
}

}  // namespace engine
