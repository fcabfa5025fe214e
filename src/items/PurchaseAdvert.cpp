/*
 * Logs the request, then has the ad layer show one advert and load another.
 */
#include "items/PurchaseAdvert.h"

#include "ads/Fb_AdManager.h"
#include "engine/scene/World.h"

namespace game {

void ShowPurchaseInterstitial(engine::World& world) {
    world.log().Info("interstitial requested");
    ShowInterstitialAndLoadNext(world);
}

}  // namespace game
