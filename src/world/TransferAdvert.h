#pragma once
// The interstitial advert shown after a map transfer, and the next one requested.
//
// The map transfer reaches the ad layer only through ShowTransferInterstitial(): the map's ad
// manager shows it (ShowInterstitialAndLoadNext), unless a TransferAdvert hook is installed in
// the world (tests watch the transfers' adverts through one). The transfer never waits.

#include <functional>

#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

namespace game {

class TransferAdvert : public engine::Subsystem {
public:
    /// Shows the loaded interstitial, then requests the next one.
    std::function<void(engine::World&)> showAndLoadNext;

    /// Sets the world's hook (adding the subsystem on first use).
    static void Install(engine::World& world, std::function<void(engine::World&)> showAndLoadNext);
};

/// Shows an interstitial and requests the next one through the world's hook, or logs that no ad
/// layer answered.
void ShowTransferInterstitial(engine::World& world);

}  // namespace game
