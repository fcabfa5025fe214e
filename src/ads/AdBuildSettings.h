#pragma once
// AdBuildSettings: the advert and link settings of the build, kept in one file,
// content/build_settings.json, so a release changes them without touching any scene:
//
//   { "bannerPlacementId": "", "interstitialPlacementId": "...", "rewardedPlacementId": "...",
//     "socialPageUrl": "https://...", "privacyPolicyUrl": "https://...",
//     "network": { "result": "succeed", "delaySeconds": 2, "showSeconds": 1, "click": false } }
//
// "network" drives our simulated advert network (AdNetwork.h): every load succeeds ("succeed"),
// fails ("fail"), or succeeds after `delaySeconds` of real time ("delay"). A missing file gives
// empty ids and addresses (no adverts, links refused by OpenURL); a malformed one is logged
// once and read as missing.

#include <string>

namespace engine {
class World;
}

namespace game {

enum class AdNetworkResult { Succeed = 0, Fail = 1, Delay = 2 };

struct AdNetworkSettings {
    AdNetworkResult result = AdNetworkResult::Succeed;
    /// Seconds of real time a load takes in the "delay" mode.
    float delaySeconds = 2.0f;
    /// Seconds of real time a shown advert stays up before the simulated viewer closes it.
    float showSeconds = 1.0f;
    /// The simulated viewer clicks every advert shown.
    bool click = false;
};

struct AdBuildSettings {
    std::string bannerPlacementId;
    std::string interstitialPlacementId;
    std::string rewardedPlacementId;
    std::string socialPageUrl;
    std::string privacyPolicyUrl;
    AdNetworkSettings network;

    /// The settings of the world's content folder, read once per world and kept.
    static const AdBuildSettings& Of(engine::World& world);
};

}  // namespace game
