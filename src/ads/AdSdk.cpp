/*
 * Simulates an advert network by queueing events and delivering them on later frames. Ad::Load and
 * Ad::Show hand the advert to StartLoad and StartShow, which turn the settings into timed entries;
 * FrameBegin takes out those that are due and passes them to Ad::Deliver, which updates the advert
 * and calls its callback. Queue entries share ownership, so an advert stays alive while an event
 * waits for it. Adverts keep a plain reference to the network, which must outlive their calls.
 */
#include "ads/AdSdk.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

Ad::Ad(AdNetwork& network, AdKind kind, std::string placementId)
    : network_(network), kind_(kind), placementId_(std::move(placementId)) {}

void Ad::Attach(engine::GameObject& owner) {
    owner_ = &owner;
    // The flag tells an advert that was never attached from one whose object has since gone, as
    // owner_ is null in both cases.
    attached_ = true;
}

bool Ad::attachedObjectGone() const {
    return attached_ && !owner_;
}

void Ad::Load() {
    if (released_) return;
    // shared_from_this needs an advert already owned by a shared_ptr, which is why the Create
    // methods use make_shared.
    network_.StartLoad(shared_from_this());
}

bool Ad::Show() {
    if (released_ || !loaded_ || kind_ == AdKind::Banner) return false;
    // One load pays for one show: a second Show returns false until another DidLoad arrives.
    loaded_ = false;
    shown_ = true;
    network_.StartShow(shared_from_this());
    return true;
}

void Ad::Release() {
    released_ = true;
    loaded_ = false;
}

void Ad::Deliver(AdEvent event, const std::string& error) {
    auto call = [](const std::function<void()>& fn) {
        if (fn) fn();
    };
    switch (event) {
        case AdEvent::DidLoad:
            // Set before the callback, so that didLoad may call Show at once.
            loaded_ = true;
            call(callbacks.didLoad);
            break;
        case AdEvent::DidFailWithError:
            if (callbacks.didFailWithError) callbacks.didFailWithError(error);
            break;
        case AdEvent::WillLogImpression:
            call(callbacks.willLogImpression);
            break;
        case AdEvent::DidClick:
            call(callbacks.didClick);
            break;
        case AdEvent::RewardDidSucceed:
            call(callbacks.rewardDidSucceed);
            break;
        case AdEvent::RewardDidFail:
            call(callbacks.rewardDidFail);
            break;
        case AdEvent::DidClose:
            call(callbacks.didClose);
            break;
        case AdEvent::ActivityDestroyed:
            call(callbacks.activityDestroyed);
            break;
    }
}

AdNetwork::AdNetwork(engine::World& world, AdNetworkSettings s) : settings(s), world_(world) {}

AdNetwork& AdNetwork::Of(engine::World& world) {
    if (AdNetwork* network = world.Get<AdNetwork>()) return *network;
    return world.AddSubsystem<AdNetwork>(world, AdBuildSettings::Of(world).network);
}

std::shared_ptr<Ad> AdNetwork::CreateBanner(std::string placementId) {
    return std::make_shared<Ad>(*this, AdKind::Banner, std::move(placementId));
}

std::shared_ptr<Ad> AdNetwork::CreateInterstitial(std::string placementId) {
    return std::make_shared<Ad>(*this, AdKind::Interstitial, std::move(placementId));
}

std::shared_ptr<Ad> AdNetwork::CreateRewardedVideo(std::string placementId, RewardData reward) {
    auto ad = std::make_shared<Ad>(*this, AdKind::RewardedVideo, std::move(placementId));
    ad->reward = std::move(reward);
    return ad;
}

void AdNetwork::Schedule(const std::shared_ptr<Ad>& ad, AdEvent event, double delaySeconds, std::string error) {
    // The due time is absolute, and the order number separates events that share it.
    pending_.push_back({ad, event, world_.time().unscaledTime + delaySeconds, nextOrder_++, std::move(error)});
}

void AdNetwork::StartLoad(const std::shared_ptr<Ad>& ad) {
    switch (settings.result) {
        case AdNetworkResult::Succeed:
            Schedule(ad, AdEvent::DidLoad, 0);
            break;
        case AdNetworkResult::Fail:
            Schedule(ad, AdEvent::DidFailWithError, 0, kNoFillError);
            break;
        case AdNetworkResult::Delay:
            Schedule(ad, AdEvent::DidLoad, settings.delaySeconds);
            break;
    }
    // Show refuses banners, so a banner's impression is queued with its load. Both have the same
    // due time, and the order number puts DidLoad first.
    if (ad->kind() == AdKind::Banner && settings.result != AdNetworkResult::Fail)
        Schedule(ad, AdEvent::WillLogImpression, settings.result == AdNetworkResult::Delay ? settings.delaySeconds : 0);
}

void AdNetwork::StartShow(const std::shared_ptr<Ad>& ad) {
    Schedule(ad, AdEvent::WillLogImpression, 0);
    if (settings.click) Schedule(ad, AdEvent::DidClick, 0);
    // Shown at time 10 with showSeconds 1, the impression is due at 10, then reward, close and
    // destroyed all at 11, delivered in the order queued here.
    if (ad->kind() == AdKind::RewardedVideo) Schedule(ad, AdEvent::RewardDidSucceed, settings.showSeconds);
    Schedule(ad, AdEvent::DidClose, settings.showSeconds);
    Schedule(ad, AdEvent::ActivityDestroyed, settings.showSeconds);
}

void AdNetwork::FrameBegin() {
    if (pending_.empty()) return;
    // Take out what is due first: callbacks may load or show again, and what they start is
    // delivered on a later frame, never inside this one.
    const double now = world_.time().unscaledTime;
    due_.clear();
    auto notDue =
        std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
    std::move(notDue, pending_.end(), std::back_inserter(due_));
    pending_.erase(notDue, pending_.end());
    // Queue order is not time order: a delayed load queued first may be due after a later event.
    std::sort(due_.begin(), due_.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due_) {
        // Tested for each event, so a Release made in one callback also drops that advert's later
        // events in this batch.
        if (p.ad->released() || (p.ad->attachedObjectGone() && !p.ad->shown())) continue;
        p.ad->Deliver(p.event, p.error);
    }
    // Drops the shared ownership; an advert that nobody else holds is destroyed here.
    due_.clear();
}

}  // namespace game
