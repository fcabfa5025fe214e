/*
 * Connects a scene object to the advert network: it loads a banner, an interstitial and a rewarded
 * video, and shows the last two on request. Awake settles the placement ids, Start publishes the
 * manager for its world and starts the loads, and the callbacks later set the loaded and closed
 * flags that the Show methods and log messages depend on. Results arrive on later frames, possibly
 * after the manager has gone, so callbacks hold it only weakly.
 */
#include "ads/Fb_AdManager.h"

#include "engine/core/Subsystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

/// The world's current manager.
struct AdManagerInstance : engine::Subsystem {
    engine::Ref<Fb_AdManager> manager;
};

AdManagerInstance& InstanceSlot(engine::World& world) {
    // Creates the slot on first use. A manager that starts later overwrites the earlier one, so
    // the last to start is the current one.
    if (auto* slot = world.Get<AdManagerInstance>()) return *slot;
    return world.AddSubsystem<AdManagerInstance>();
}

constexpr float kLoadedBannerY = 1.0f;
constexpr float kCustomBannerY = 100.0f;

}  // namespace

void Fb_AdManager::Describe(engine::TypeBuilder<Fb_AdManager>& t) {
    // The quoted names are separate from the C++ identifiers: renaming a member does not change
    // the name registered here.
    t.Field("BannerPlacementID", &Fb_AdManager::BannerPlacementID)
        .Field("InterstitialPlacementID", &Fb_AdManager::InterstitialPlacementID)
        .Field("RewardedPlacementID", &Fb_AdManager::RewardedPlacementID)
        .Field("BannerID", &Fb_AdManager::BannerID)
        .Field("InterstitialID", &Fb_AdManager::InterstitialID)
        .Field("RewardedID", &Fb_AdManager::RewardedID)
        .Field("currentAdViewPosition", &Fb_AdManager::currentAdViewPosition)
        .Field("isLoaded1", &Fb_AdManager::isLoaded1)
        .Field("didClose", &Fb_AdManager::didClose)
        .Field("isLoaded2", &Fb_AdManager::isLoaded2)
        .Field("didClose2", &Fb_AdManager::didClose2)
        .Method("LoadBanner", &Fb_AdManager::LoadBanner)
        .Method("SetAdViewPosition", &Fb_AdManager::SetAdViewPosition)
        .Method("LoadInterstitial", &Fb_AdManager::LoadInterstitial)
        .Method("ShowInterstitial", &Fb_AdManager::ShowInterstitial)
        .Method("LoadRewardedVideo", &Fb_AdManager::LoadRewardedVideo)
        .Method("ShowRewardedVideo", &Fb_AdManager::ShowRewardedVideo);
}

Fb_AdManager* Fb_AdManager::Instance(engine::World& world) {
    // Only looks the slot up and never creates it, so the result is null until a manager has
    // started, and callers must test for that.
    const auto* slot = world.Get<AdManagerInstance>();
    return slot ? slot->manager.get() : nullptr;
}

void ShowInterstitialAndLoadNext(engine::World& world) {
    Fb_AdManager* manager = Fb_AdManager::Instance(world);
    if (!manager) {
        world.log().Info("Interstitial skipped: no ad manager in this map");
        return;
    }
    // Show has to come first, because LoadInterstitial replaces interstitialAd with one that is
    // not loaded yet. The shown advert survives the replacement through its queued events. When
    // nothing is ready, the first call does nothing and a new load still starts.
    manager->ShowInterstitial();
    manager->LoadInterstitial();
}

void Fb_AdManager::Awake() {
    // The build's ids fill what the scene leaves empty, before Start reads them.
    const AdBuildSettings& build = AdBuildSettings::Of(world());
    // An id set in the scene wins; the build's id is only a fallback. If both are empty, Start
    // skips that kind of advert.
    if (BannerPlacementID.empty()) BannerPlacementID = build.bannerPlacementId;
    if (InterstitialPlacementID.empty()) InterstitialPlacementID = build.interstitialPlacementId;
    if (RewardedPlacementID.empty()) RewardedPlacementID = build.rewardedPlacementId;
}

void Fb_AdManager::Start() {
    InstanceSlot(world()).manager = this;
    // The Load methods read these copies rather than the placement fields, so they must be filled
    // before the first load below.
    BannerID = BannerPlacementID;
    InterstitialID = InterstitialPlacementID;
    RewardedID = RewardedPlacementID;
    if (!BannerPlacementID.empty()) {
        LoadBanner();
        SetAdViewPosition(1);
    }
    if (!InterstitialPlacementID.empty()) LoadInterstitial();
    if (!RewardedPlacementID.empty()) LoadRewardedVideo();
}

void Fb_AdManager::OnDestroy() {
    // Releasing makes the network drop the banner's queued events. The other two adverts are not
    // released here; their callbacks test self before touching the manager.
    if (adView) {
        adView->Release();
        adView.reset();
    }
    world().log().Info("AdView was destroyed!");
}

void Fb_AdManager::LoadBanner() {
    // The old banner is released before its pointer is replaced, so a load still queued for it is
    // never delivered.
    if (adView) adView->Release();
    adView = AdNetwork::Of(world()).CreateBanner(BannerID);
    adView->Attach(gameObject());
    currentAdViewPosition = 1;
    adView->ShowBanner(Ad::BannerPosition::Top);
    // The advert owns its callbacks, so capturing a shared_ptr to itself would form a cycle and
    // keep it alive for good.
    std::weak_ptr<Ad> banner = adView;
    adView->callbacks.didLoad = [banner] {
        if (auto ad = banner.lock()) ad->ShowBannerAt(kLoadedBannerY);
    };
    adView->Load();
}

void Fb_AdManager::SetAdViewPosition(int position) {
    // The numbers match Ad::BannerPosition. An accepted position is recorded even when there is no
    // banner, while an unknown one such as 5 returns early and leaves the recorded value alone.
    switch (position) {
        case 0:
            if (adView) adView->ShowBannerAt(kCustomBannerY);
            break;
        case 1:
            if (adView) adView->ShowBanner(Ad::BannerPosition::Top);
            break;
        case 2:
            if (adView) adView->ShowBanner(Ad::BannerPosition::Bottom);
            break;
        default:
            return;
    }
    currentAdViewPosition = position;
}

void Fb_AdManager::LoadInterstitial() {
    auto ad = AdNetwork::Of(world()).CreateInterstitial(InterstitialID);
    interstitialAd = ad;
    ad->Attach(gameObject());
    // Captured by reference so that messages are still written after the manager is gone; the log
    // must therefore outlive the adverts' queued events.
    engine::Log& log = world().log();
    // Callbacks reach the manager through a weak reference: a destroyed manager hears nothing.
    engine::Ref<Fb_AdManager> self(this);
    std::weak_ptr<Ad> weak = ad;
    ad->callbacks.didLoad = [self, &log] {
        log.Info("Interstitial ad loaded.");
        if (!self) return;
        // ShowInterstitial tests this flag, so a show requested before the load completes does
        // nothing.
        self->isLoaded1 = true;
        self->didClose = false;
    };
    ad->callbacks.didFailWithError = [&log](const std::string& error) {
        log.Info("Interstitial ad failed to load with error: " + error);
    };
    ad->callbacks.willLogImpression = [&log] { log.Info("Interstitial ad logged impression."); };
    ad->callbacks.didClick = [&log] { log.Info("Interstitial ad clicked."); };
    ad->callbacks.didClose = [self, weak, &log] {
        log.Info("Interstitial ad did close.");
        if (self) self->didClose = true;
        // The one that closed goes, not a newer one loaded while it was up.
        if (auto closed = weak.lock()) closed->Release();
        // If advert B was loaded while A was on screen, interstitialAd is B when A closes, so B
        // stays. Otherwise the closed advert is dropped; the event being delivered still holds it,
        // so its callback is not destroyed while running.
        if (self && self->interstitialAd == weak.lock()) self->interstitialAd.reset();
    };
    ad->callbacks.activityDestroyed = [self, &log] {
        if (self && !self->didClose) log.Info("Interstitial activity destroyed without being closed first.");
    };
    ad->Load();
}

void Fb_AdManager::ShowInterstitial() {
    if (!isLoaded1 || !interstitialAd) return;
    interstitialAd->Show();
    // Cleared on each show, so the next one has to wait for another didLoad.
    isLoaded1 = false;
}

void Fb_AdManager::LoadRewardedVideo() {
    auto ad = AdNetwork::Of(world()).CreateRewardedVideo(RewardedID, {"USER_ID", "REWARD_ID"});
    // Replaces the manager's hold on an earlier rewarded video; one already on screen lives on
    // through its queued events until it closes.
    rewardedVideoAd = ad;
    ad->Attach(gameObject());
    engine::Log& log = world().log();
    engine::Ref<Fb_AdManager> self(this);
    std::weak_ptr<Ad> weak = ad;
    ad->callbacks.didLoad = [self, &log] {
        log.Info("RewardedVideo ad loaded.");
        if (!self) return;
        self->didClose2 = false;
        // Read by ShowRewardedVideo, separately from the interstitial's isLoaded1, so that one
        // kind being ready does not open the other.
        self->isLoaded2 = true;
    };
    ad->callbacks.didFailWithError = [&log](const std::string& error) {
        log.Info("RewardedVideo ad failed to load with error: " + error);
    };
    ad->callbacks.willLogImpression = [&log] { log.Info("RewardedVideo ad logged impression."); };
    ad->callbacks.didClick = [&log] { log.Info("RewardedVideo ad clicked."); };
    ad->callbacks.rewardDidSucceed = [&log] { log.Info("Rewarded video ad validated by server"); };
    ad->callbacks.rewardDidFail = [&log] { log.Info("Rewarded video ad not validated, or no response from server"); };
    ad->callbacks.didClose = [self, weak, &log] {
        log.Info("Rewarded video ad did close.");
        if (self) self->didClose2 = true;
        // Unlike the interstitial, the closed video stays in rewardedVideoAd. It cannot be shown
        // again, since a released advert refuses Show.
        if (auto closed = weak.lock()) closed->Release();
    };
    ad->callbacks.activityDestroyed = [self, &log] {
        if (self && !self->didClose2) log.Info("Rewarded video activity destroyed without being closed first.");
    };
    ad->Load();
}

void Fb_AdManager::ShowRewardedVideo() {
    // Showing does not load a successor: after this, LoadRewardedVideo must be called again before
    // another video can be shown.
    if (!isLoaded2 || !rewardedVideoAd) return;
    rewardedVideoAd->Show();
    isLoaded2 = false;
}

}  // namespace game
