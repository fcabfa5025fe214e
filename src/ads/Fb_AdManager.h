#pragma once
// Fb_AdManager: the game's one contact with the advert network. It shows a banner, keeps one
// interstitial loaded for the moments the game chooses (a shop purchase, a map transfer, a
// confirmed character, a retry after game over) and loads one rewarded video. Every advert
// event only writes a log line: no game state depends on an advert, and nothing waits for one.
//
// The manager that started last is the world's Instance (one per world, like GameState; a
// destroyed manager leaves none). Game code reaches it through ShowInterstitialAndLoadNext(),
// which does nothing when the world has no manager.
//
// Placement ids left empty in the scene take the build's (content/build_settings.json).

#include <memory>
#include <string>

#include "ads/AdSdk.h"
#include "engine/scene/Component.h"

namespace game {

class Fb_AdManager : public engine::Component {
public:
    std::string BannerPlacementID;
    std::string InterstitialPlacementID;
    std::string RewardedPlacementID;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::shared_ptr<Ad> adView;
    int currentAdViewPosition = 0;
    std::shared_ptr<Ad> interstitialAd;
    bool isLoaded1 = false;
    bool didClose = false;
    std::shared_ptr<Ad> rewardedVideoAd;
    bool isLoaded2 = false;
    bool didClose2 = false;

    /// The manager that started last in this world, or null.
    static Fb_AdManager* Instance(engine::World& world);

    void LoadBanner();
    void SetAdViewPosition(int position);
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Fb_AdManager>& t);
};

/// What every show point does: show the loaded interstitial, then start loading the next one.
/// Skipped (with a log line) when the world has no ad manager; never waits.
void ShowInterstitialAndLoadNext(engine::World& world);

}  // namespace game
