/*
 * Counts time in Update and releases one carrier whenever the delay is reached, until the planned
 * number is used up and the object destroys itself. Start takes side, shooter and attack from the
 * carrier on the same object, and Spawn hands them on.
 */
#include "combat/BulletMultipleSpawnC.h"

#include "combat/BulletStatusC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void BulletMultipleSpawnC::Describe(engine::TypeBuilder<BulletMultipleSpawnC>& t) {
    t.Field("spawnPrefab", &BulletMultipleSpawnC::spawnPrefab)
        .Field("randomSpawnPoint", &BulletMultipleSpawnC::randomSpawnPoint)
        .Field("continuous", &BulletMultipleSpawnC::continuous)
        .Field("continuousDelay", &BulletMultipleSpawnC::continuousDelay)
        .Field("setRotation", &BulletMultipleSpawnC::setRotation)
        .Field("shooterTag", &BulletMultipleSpawnC::shooterTag)
        .Field("shooter", &BulletMultipleSpawnC::shooter)
        .Field("wait", &BulletMultipleSpawnC::wait)
        .Field("sp", &BulletMultipleSpawnC::sp)
        .Field("playerAttack", &BulletMultipleSpawnC::playerAttack);
}

void BulletMultipleSpawnC::Start() {
    if (setRotation) transform().SetEulerAngles({0, transform().eulerAngles().y, 0});
    // Without a carrier here, the spawner's own field values are used.
    if (auto* carrier = gameObject().GetComponent<BulletStatusC>()) {
        shooterTag = carrier->shooterTag;
        shooter = carrier->shooter;
        playerAttack = carrier->playerAttack;
    }
}

void BulletMultipleSpawnC::Update() {
    // The frame that spawns adds no time: with a delay of 0.5 and frames of 0.125 s, four frames
    // gather 0.5 and the fifth spawns.
    if (wait >= continuousDelay) {
        Spawn();
        wait = 0;
    } else {
        wait += world().time().deltaTime;
    }
}

void BulletMultipleSpawnC::Spawn() {
    const int count = static_cast<int>(randomSpawnPoint.size());
    engine::GameObject* point =
        count > 0 ? randomSpawnPoint[static_cast<std::size_t>(world().random().Range(0, count))].get() : nullptr;
    if (!point) {
        world().log().Error(gameObject().name() + ".BulletMultipleSpawnC: the spawn point is not set");
    } else if (engine::GameObject* copy =
                   world().Instantiate(spawnPrefab, point->transform().position(), point->transform().rotation())) {
        if (auto* carrier = copy->GetComponent<BulletStatusC>())
            carrier->Setting(playerAttack, playerAttack, shooterTag, shooter.get());
        else
            world().log().Error("spawned template \"" + spawnPrefab.name() + "\" has no BulletStatusC");
    }
    // Failed spawns count too, so a spawner without points still ends. A continuous of 0 still
    // makes one attempt.
    sp += 1;
    if (sp >= continuous) world().Destroy(&gameObject());
}

}  // namespace game
