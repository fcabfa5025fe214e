/*
 * Routes a map transfer's advert to the hook installed in the world, or to the ad layer when there
 * is none.
 */
#include "world/TransferAdvert.h"

#include "ads/Fb_AdManager.h"
#include "engine/scene/World.h"

namespace game {

void TransferAdvert::Install(engine::World& world, std::function<void(engine::World&)> showAndLoadNext) {
    TransferAdvert* hook = world.Get<TransferAdvert>();
    if (!hook) hook = &world.AddSubsystem<TransferAdvert>();
    hook->showAndLoadNext = std::move(showAndLoadNext);
}

void ShowTransferInterstitial(engine::World& world) {
    const TransferAdvert* hook = world.Get<TransferAdvert>();
    // A hook holding an empty function counts as none, because calling it would throw.
    if (hook && hook->showAndLoadNext) {
        hook->showAndLoadNext(world);
        return;
    }
    ShowInterstitialAndLoadNext(world);
}

}  // namespace game
