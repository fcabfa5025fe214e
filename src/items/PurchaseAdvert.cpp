#include "items/PurchaseAdvert.h"

#include "engine/scene/World.h"

namespace game {

void ShowPurchaseInterstitial(engine::World& world) {
    world.log().Info("interstitial requested");
}

}  // namespace game
