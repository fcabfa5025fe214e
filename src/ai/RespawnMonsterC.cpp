/*
 * Runs a respawn as one coroutine on the dead monster's body: choose a point, wait, spawn, then
 * remove the body. A missing point or template costs only the spawn, because the removal at the
 * end still runs.
 */
#include "ai/RespawnMonsterC.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

constexpr float kBodyLinger = 1.0f;  // seconds the body stays after its work is done

}  // namespace

void RespawnMonsterC::Describe(engine::TypeBuilder<RespawnMonsterC>& t) {
    using C = RespawnMonsterC;
    t.Field("enemy", &C::enemy)
        .Field("pointName", &C::pointName)
        .Field("delay", &C::delay)
        .Field("randomPoint", &C::randomPoint)
        .Method("Delay", &C::Delay);
}

void RespawnMonsterC::Start() {
    StartRoutine(Delay(), "Delay");
}

engine::Routine RespawnMonsterC::Delay() {
    const std::vector<engine::GameObject*> points = world().FindGameObjectsWithTag(pointName);
    if (points.empty()) {
        // The delay is added here because this path skips the wait. With the default 3 seconds the
        // body goes after 4, just as on the normal path.
        world().Destroy(&gameObject(), delay + kBodyLinger);
        co_return;
    }
    // Held as a reference and not a raw pointer, because the point may be destroyed during the
    // wait; the test after the wait relies on this.
    engine::ObjectRef point = points[world().random().Range(0, static_cast<int>(points.size()))];
    co_await engine::WaitSeconds(delay);
    if (!point) {
        world().log().Warning(gameObject().name() +
                              ".RespawnMonsterC: the spawn point is gone; the monster stays away");
    } else if (!enemy) {
        world().log().Warning(gameObject().name() + ".RespawnMonsterC: no enemy template to bring back");
    } else {
        engine::Random& random = world().random();
        // Separate rolls for x and z spread spawns over a square with the point at its lowest
        // corner.
        const float a = random.Range(0.0f, randomPoint);
        const float b = random.Range(0.0f, randomPoint);
        engine::Transform& place = point->transform();
        if (engine::GameObject* monster =
                world().Instantiate(enemy, place.position() + engine::vec3{a, 0, b}, place.rotation()))
            monster->SetName(enemy.source()->name());
    }
    // Scheduled only now, since the code after the wait still uses the body's world and name.
    world().Destroy(&gameObject(), kBodyLinger);
}

}  // namespace game
