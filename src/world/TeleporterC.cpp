/*
 * Sends a player who touches the volume to another map. Entry passes the guards, records the
 * arrival point, shows the advert and then runs ChangeMap, which dismisses mounts and loads the
 * scene. ChangeMap is also callable by name, and then sets no arrival point and shows no advert.
 */
#include "world/TeleporterC.h"

#include "common/GameState.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/MapTransfer.h"
#include "world/TransferAdvert.h"

namespace game {

void TeleporterC::Describe(engine::TypeBuilder<TeleporterC>& t) {
    t.Field("teleportToMap", &TeleporterC::teleportToMap)
        .Field("spawnPointName", &TeleporterC::spawnPointName)
        .Field("allowMountEnter", &TeleporterC::allowMountEnter)
        .Method("ChangeMap", &TeleporterC::ChangeMap);
}

std::string TeleporterC::Who() const {
    return gameObject().name() + ".TeleporterC";
}

void TeleporterC::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& player = other.gameObject();
    if (leavingFrame_ == world().time().frameCount || !player.CompareTag("Player")) return;
    if (!allowMountEnter && GameState::Of(world()).freezePlayer) return;
    if (!MapExists(world(), teleportToMap, Who())) return;
    leavingFrame_ = world().time().frameCount;
    NameArrivalPoint(player, spawnPointName, Who());
    ShowTransferInterstitial(world());
    ChangeMap();
}

void TeleporterC::ChangeMap() {
    // Repeated for callers that skip OnTriggerEnter: no mount may be dismissed for a map that does
    // not exist.
    if (!MapExists(world(), teleportToMap, Who())) return;
    for (engine::GameObject* mount : world().FindGameObjectsWithTag("Mount")) mount->SendMessage("DestroySelf");
    world().LoadScene(teleportToMap);
}

}  // namespace game
