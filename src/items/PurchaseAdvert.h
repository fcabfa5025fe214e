#pragma once
// The advert shown after every successful shop purchase: an interstitial is shown and the next
// one loaded, through the ad manager of the map. This is the one place the shop reaches the
// advert layer; each request also writes "interstitial requested" to the log.

namespace engine {
class World;
}

namespace game {

/// Shows an interstitial advert and loads the next one.
void ShowPurchaseInterstitial(engine::World& world);

}  // namespace game
