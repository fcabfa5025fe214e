#pragma once
// The advert shown after every successful shop purchase: an interstitial is shown and the next
// one loaded. This is the one place the shop reaches the advert layer; until an advert manager
// is wired in here, each request writes "interstitial requested" to the log, so no request goes
// unnoticed.

namespace engine {
class World;
}

namespace game {

/// Shows an interstitial advert and loads the next one.
void ShowPurchaseInterstitial(engine::World& world);

}  // namespace game
