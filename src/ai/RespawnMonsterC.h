#pragma once
// RespawnMonsterC: brings a monster back. It sits on a monster's death body: when the body enters
// the scene it picks one of the objects tagged `pointName` at random, waits `delay` seconds,
// spawns a fresh `enemy` there (offset by 0 to `randomPoint` along x and z, never negative) with
// the point's rotation and the template's own name, and removes the body a second later. With no
// spawn point the monster stays gone and the body is removed after `delay` + 1 s, so a death
// body carrying a respawner never lingers.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class RespawnMonsterC : public engine::Component {
public:
    engine::Prefab enemy;
    std::string pointName = "SpawnPoint";  // tag of the spawn points
    float delay = 3.0f;
    float randomPoint = 10.0f;

    engine::Routine Delay();

    void Start() override;

    static void Describe(engine::TypeBuilder<RespawnMonsterC>& t);
};

}  // namespace game
