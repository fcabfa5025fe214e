#pragma once
// BulletMultipleSpawnC: a spawner on a carrier template that releases `continuous` further
// carriers, one every `continuousDelay` seconds (the first one delay after the start), each at a
// random spawn point and set up with the first carrier's shooter, side and attack. The spawner's
// object goes once the last one is out.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class BulletMultipleSpawnC : public engine::Component {
public:
    BulletMultipleSpawnC() : randomSpawnPoint(1) {}

    engine::Prefab spawnPrefab;
    std::vector<engine::ObjectRef> randomSpawnPoint;  // the transforms spawned at
    int continuous = 3;                               // number of spawns
    float continuousDelay = 0.5f;
    bool setRotation = false;  // keep only the rotation about the vertical axis
    std::string shooterTag = "Player";
    engine::ObjectRef shooter;
    float wait = 0;  // time gathered toward the next spawn
    int sp = 0;      // spawns made
    int playerAttack = 5;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<BulletMultipleSpawnC>& t);

private:
    void Spawn();
};

}  // namespace game
