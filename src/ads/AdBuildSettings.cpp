/*
 * Reads the advert and link settings from a JSON file in the content folder and keeps them with
 * the world. Of returns the kept copy or calls Load, which fills the struct through small readers
 * that turn an absent or wrongly typed key into a default. Problems never reach the caller as
 * errors: a bad value costs at most its own section, a bad file gives the defaults.
 */
#include "ads/AdBuildSettings.h"

#include <fstream>

#include "engine/core/Reflect.h"
#include "engine/core/Subsystem.h"
#include "engine/scene/World.h"

namespace game {

namespace {

constexpr const char* kFileName = "build_settings.json";

struct BuildSettingsHolder : engine::Subsystem {
    AdBuildSettings settings;
};

std::string Text(const engine::Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Zero is accepted, but a negative number gives the fallback, just as a missing one does.
float Seconds(const engine::Json& json, const char* key, float fallback) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    return v >= 0 ? v : fallback;
}

bool ReadNetwork(const engine::Json& json, AdNetworkSettings& out, std::string& error) {
    const std::string result = Text(json, "result");
    // Text gives an empty string for an absent or non-string key, so both mean success.
    if (result == "succeed" || result.empty())
        out.result = AdNetworkResult::Succeed;
    else if (result == "fail")
        out.result = AdNetworkResult::Fail;
    else if (result == "delay")
        out.result = AdNetworkResult::Delay;
    else {
        error = "network.result must be \"succeed\", \"fail\" or \"delay\", not \"" + result + "\"";
        return false;
    }
    out.delaySeconds = Seconds(json, "delaySeconds", out.delaySeconds);
    out.showSeconds = Seconds(json, "showSeconds", out.showSeconds);
    if (const auto it = json.find("click"); it != json.end() && it->is_boolean()) out.click = it->get<bool>();
    return true;
}

AdBuildSettings Load(engine::World& world) {
    const std::filesystem::path file = world.assets().contentDir() / kFileName;
    std::ifstream in(file);
    if (!in) return {};
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // tests.
    const engine::Json json = engine::Json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        world.log().Warning(file.string() + ": not a JSON object; adverts and links are off");
        return {};
    }
    AdBuildSettings s;
    s.bannerPlacementId = Text(json, "bannerPlacementId");
    s.interstitialPlacementId = Text(json, "interstitialPlacementId");
    s.rewardedPlacementId = Text(json, "rewardedPlacementId");
    s.socialPageUrl = Text(json, "socialPageUrl");
    s.privacyPolicyUrl = Text(json, "privacyPolicyUrl");
    if (const auto it = json.find("network"); it != json.end() && it->is_object()) {
        std::string error;
        if (!ReadNetwork(*it, s.network, error)) {
            world.log().Warning(file.string() + ": " + error + "; the network succeeds");
            // An unknown result rejects the whole section: with "delaySeconds": 5 beside it, the
            // delay is still the default 2.
            s.network = {};
        }
    }
    return s;
}

}  // namespace

// The file is read on the first call for a world; later edits to it do not reach that world.
const AdBuildSettings& AdBuildSettings::Of(engine::World& world) {
    if (auto* holder = world.Get<BuildSettingsHolder>()) return holder->settings;
    auto& holder = world.AddSubsystem<BuildSettingsHolder>();
    holder.settings = Load(world);
    return holder.settings;
}

}  // namespace game
