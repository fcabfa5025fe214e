#pragma once
// TeleporterC: a volume that sends the player to another map. The player's StatusC learns the
// arrival point (`spawnPointName`), where the new map's spawner places the persistent player; an
// interstitial advert is shown on the way; mounts nobody rides are sent "DestroySelf" (the ridden
// one ignores it and travels along). With `allowMountEnter` cleared a riding player is ignored.
// A map that does not exist is reported and changes nothing.

#include <string>

#include "engine/scene/Component.h"

namespace game {

class TeleporterC : public engine::Component {
public:
    std::string teleportToMap = "Level1";
    std::string spawnPointName = "PlayerSpawn1";
    bool allowMountEnter = true;

    /// Removes the mounts nobody rides and loads `teleportToMap`.
    void ChangeMap();

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<TeleporterC>& t);

private:
    std::string Who() const;
    /// The frame a transfer started in: a second collider of the player touching in the same
    /// frame starts nothing new (a map that then fails to load leaves the teleporter working).
    long leavingFrame_ = -1;
};

}  // namespace game
