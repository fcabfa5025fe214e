#pragma once
// ConditionTeleportC: a volume that sends the player to another map once an event variable has
// reached a value; below it, entering does nothing, each time. With `teleportWhenTrigger` cleared
// the volume only records the player and the transfer waits for ChangeMap(). No advert is shown
// and mounts are left alone.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class ConditionTeleportC : public engine::Component {
public:
    std::string teleportToMap = "Level1";
    std::string spawnPointName = "PlayerSpawnPointC";
    int eventId = 2;
    int conditionValue = 5;
    engine::ObjectRef player;
    bool teleportWhenTrigger = true;

    /// Sends the player to `teleportToMap` if the event variable has reached its value.
    void ChangeMap();

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ConditionTeleportC>& t);
};

}  // namespace game
