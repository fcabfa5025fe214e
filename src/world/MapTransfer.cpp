/*
 * Provides the two steps that come before a map change: testing that the scene file is there, and
 * leaving the arrival point's name on the player. Both log a failure in the caller's name, but
 * only the first also returns it.
 */
#include "world/MapTransfer.h"

#include <filesystem>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

bool MapExists(engine::World& world, const std::string& map, const std::string& who) {
    std::error_code error;
    // The overload that takes `error` returns false on a file system failure instead of throwing.
    if (!map.empty() && std::filesystem::is_regular_file(world.SceneFile(map), error)) return true;
    world.log().Error(who + ": no map named \"" + map + "\" to go to; the player stays");
    return false;
}

void NameArrivalPoint(engine::GameObject& player, const std::string& spawnPointName, const std::string& who) {
    if (StatusC* status = player.GetComponent<StatusC>())
        status->spawnPointName = spawnPointName;
    else
        player.world().log().Error(who + ": " + player.name() + " has no StatusC to carry the arrival point \"" +
                                   spawnPointName + "\"");
}

}  // namespace game
