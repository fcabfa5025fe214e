#pragma once
// What the status rules do with the clip-based animation player of a character's model: play a
// clip on a layer at once, stop it, and know its length.
//
// Seam: the engine's Animation component and its clip assets are on their way. Until they land,
// clips are read as content assets that carry only their length, and playing or stopping one
// has no visible effect; the knock-down and ailment timelines, which only need the length,
// already run on them.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

/// Stand-in for the engine's animation clip asset (content/clips/<Name>.json).
struct ClipAsset {
    std::string name;
    float length = 0;

    static constexpr const char* kAssetFolder = "clips";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<ClipAsset> LoadAsset(const std::filesystem::path& file, engine::World& world,
                                                std::string& error);
};

/// An animation clip field; unset means "no clip".
using Clip = engine::Asset<ClipAsset>;

/// A clip of `length` seconds that belongs to no file (tests, generated content).
Clip MakeClip(std::string name, float length);

/// Plays `clip` at once on `layer` of the clip player of `model`.
void PlayClipNow(engine::GameObject* model, const Clip& clip, int layer);
/// Stops `clip` on the clip player of `model`.
void StopClip(engine::GameObject* model, const Clip& clip);
/// The clip's length in seconds (0 when unset).
inline float ClipLength(const Clip& clip) { return clip ? clip->length : 0.0f; }

}  // namespace game
