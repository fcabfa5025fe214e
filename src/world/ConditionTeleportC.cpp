/*
 * Ties a scene change to one of the game-wide event variables. Entering stores the player and,
 * with `teleportWhenTrigger` set, runs ChangeMap(), which can also be called by itself. That
 * method checks the id, the value, the player and the map in this order, and touches nothing
 * outside this object until the last check has passed.
 */
#include "world/ConditionTeleportC.h"

#include "common/GameState.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/MapTransfer.h"

namespace game {

void ConditionTeleportC::Describe(engine::TypeBuilder<ConditionTeleportC>& t) {
    t.Field("teleportToMap", &ConditionTeleportC::teleportToMap)
        .Field("spawnPointName", &ConditionTeleportC::spawnPointName)
        .Field("eventId", &ConditionTeleportC::eventId)
        .Field("conditionValue", &ConditionTeleportC::conditionValue)
        .Field("player", &ConditionTeleportC::player)
        .Field("teleportWhenTrigger", &ConditionTeleportC::teleportWhenTrigger)
        .Method("ChangeMap", &ConditionTeleportC::ChangeMap);
}

void ConditionTeleportC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = &other.gameObject();
    if (teleportWhenTrigger) ChangeMap();
}

void ConditionTeleportC::ChangeMap() {
    const std::string who = gameObject().name() + ".ConditionTeleportC";
    if (!GameState::IsEventId(eventId)) {
        world().log().Error(who + ": event id " + std::to_string(eventId) +
                            " is outside the event variables (0 to 19)");
        return;
    }
    // With the defaults, eventVar[2] at 4 returns silently and 5 goes on. The range check has to
    // come first because the id is used as an index.
    if (GameState::Of(world()).eventVar[eventId] < conditionValue) return;
    if (!player) player = world().FindWithTag("Player");
    if (!player) {
        world().log().Error(who + ": no player to send to \"" + teleportToMap + "\"");
        return;
    }
    if (!MapExists(world(), teleportToMap, who)) return;
    // Written before the load, because the new map's spawner takes the name from the player.
    NameArrivalPoint(*player, spawnPointName, who);
    world().LoadScene(teleportToMap);
}

}  // namespace game
