#include "status/ModelAnimation.h"

#include <fstream>

namespace game {

std::shared_ptr<ClipAsset> ClipAsset::LoadAsset(const std::filesystem::path& file, engine::World&,
                                                std::string& error) {
    std::ifstream in(file);
    const engine::Json json = engine::Json::parse(in, nullptr, false);
    if (!json.is_object()) {
        error = file.string() + ": expected a clip object";
        return nullptr;
    }
    auto clip = std::make_shared<ClipAsset>();
    clip->name = file.stem().string();
    if (auto it = json.find("length"); it != json.end()) {
        if (!it->is_number()) {
            error = file.string() + ": /length: expected a number";
            return nullptr;
        }
        clip->length = it->get<float>();
    }
    return clip;
}

Clip MakeClip(std::string name, float length) {
    auto clip = std::make_shared<ClipAsset>();
    clip->name = name;
    clip->length = length;
    return Clip(std::move(clip), std::move(name));
}

void PlayClipNow(engine::GameObject*, const Clip&, int) {}

void StopClip(engine::GameObject*, const Clip&) {}

}  // namespace game
