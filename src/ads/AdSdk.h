#pragma once
// Our advertising SDK: the shape the game expects of a mobile ad network (banner view,
// interstitial, rewarded video; each created for a placement id, attached to a scene object,
// loaded, shown and released, with results arriving as callbacks), over a simulated network.
//
// Everything runs on the game thread: callbacks are delivered by the AdNetwork subsystem at the
// start of a frame, never inside the call that caused them, and in the order the network
// produced them. The network works in real (unscaled) time, so adverts keep going while the
// game is paused, and nothing here ever waits: the game goes on whatever the network does.
//
// The simulated network (AdNetworkSettings, from the build settings file):
//   succeed  a load completes on the next frame;
//   fail     a load fails on the next frame with the error "No fill";
//   delay    a load completes `delaySeconds` later.
// A shown advert logs its impression on the next frame (then a click when `click` is set) and
// is closed by the simulated viewer `showSeconds` later; a rewarded video is validated by the
// server just before it closes. Closing ends the advert's activity. A released advert delivers
// nothing more; one whose scene object is gone delivers nothing more unless it is on screen
// (a shown advert runs to its close whatever happens to the scene behind it).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBuildSettings.h"
#include "engine/core/Subsystem.h"
#include "engine/scene/Handles.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class AdNetwork;

enum class AdKind { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

/// What the network tells an advert, in the order the callbacks are listed.
enum class AdEvent {
    DidLoad,
    DidFailWithError,
    WillLogImpression,
    DidClick,
    RewardDidSucceed,
    RewardDidFail,
    DidClose,
    ActivityDestroyed,
};

/// The callbacks an advert may deliver; unset ones are skipped.
struct AdCallbacks {
    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;
    std::function<void()> rewardDidSucceed;  ///< rewarded video: the server validated the reward
    std::function<void()> rewardDidFail;     ///< rewarded video: not validated, or no answer
    std::function<void()> didClose;
    std::function<void()> activityDestroyed;
};

/// Reward data of a rewarded video.
struct RewardData {
    std::string userId;
    std::string currency;
};

/// One advert object. Made by the network (AdNetwork::Create*), owned by whoever holds it; a
/// shown advert is also kept by the network until it has closed, as a real SDK's activity is.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    Ad(AdNetwork& network, AdKind kind, std::string placementId);

    AdKind kind() const { return kind_; }
    const std::string& placementId() const { return placementId_; }
    AdCallbacks callbacks;

    /// Ties the advert to a scene object: once that object is gone, nothing more is delivered.
    void Attach(engine::GameObject& owner);
    /// Starts loading; the result arrives as didLoad or didFailWithError.
    void Load();
    /// Shows a loaded interstitial or rewarded video; false (and nothing happens) otherwise.
    bool Show();
    /// Ends the advert: no further callbacks.
    void Release();

    bool isLoaded() const { return loaded_; }
    bool released() const { return released_; }
    bool attachedObjectGone() const;
    /// Show() was called on it.
    bool shown() const { return shown_; }

    // A banner's placement on screen (banners only).
    enum class BannerPosition { Custom = 0, Top = 1, Bottom = 2 };
    static constexpr float kBannerHeight = 50;
    void ShowBanner(BannerPosition position) { bannerPosition_ = position; }
    void ShowBannerAt(float y) {
        bannerPosition_ = BannerPosition::Custom;
        bannerY_ = y;
    }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    float bannerY() const { return bannerY_; }

    RewardData reward;

private:
    friend class AdNetwork;
    void Deliver(AdEvent event, const std::string& error);

    AdNetwork& network_;
    AdKind kind_;
    std::string placementId_;
    engine::ObjectRef owner_;
    bool attached_ = false;
    bool loaded_ = false;
    bool released_ = false;
    bool shown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    float bannerY_ = 0;
};

/// The simulated network, one per world; it delivers advert callbacks at the start of a frame.
class AdNetwork : public engine::Subsystem {
public:
    static constexpr const char* kNoFillError = "No fill";

    explicit AdNetwork(engine::World& world, AdNetworkSettings settings = {});

    /// The world's network, made from the build settings when the world has none yet.
    static AdNetwork& Of(engine::World& world);

    AdNetworkSettings settings;

    std::shared_ptr<Ad> CreateBanner(std::string placementId);
    std::shared_ptr<Ad> CreateInterstitial(std::string placementId);
    std::shared_ptr<Ad> CreateRewardedVideo(std::string placementId, RewardData reward);

    /// Callbacks waiting to be delivered.
    std::size_t pending() const { return pending_.size(); }

    void FrameBegin() override;

private:
    friend class Ad;
    void Schedule(const std::shared_ptr<Ad>& ad, AdEvent event, double delaySeconds, std::string error = {});
    void StartLoad(const std::shared_ptr<Ad>& ad);
    void StartShow(const std::shared_ptr<Ad>& ad);

    struct Pending {
        std::shared_ptr<Ad> ad;
        AdEvent event;
        double due;
        long order;
        std::string error;
    };
    engine::World& world_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;  // reused each frame
    long nextOrder_ = 0;
};

}  // namespace game
