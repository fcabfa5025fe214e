// Character motors at the scale of a busy field map: the player and the walking monsters all
// run their motor steps in the fixed step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/GameRegistry.h"
#include "movement/CharacterMotorC.h"

namespace {

// N characters walking in circles on a floor, one 1/60 s frame per iteration.
void BM_MotorFrame(benchmark::State& state) {
    engine::WorldOptions options;
    options.contentDir = ARPG_CONTENT_DIR;
    engine::World world(options);
    game::RegisterAllComponents(world.registry());
    world.AddSubsystem<engine::Physics>(world);
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
    const int count = static_cast<int>(state.range(0));
    std::vector<game::CharacterMotorC*> motors;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = world.CreateObject("Walker" + std::to_string(i));
        o.AddComponent<engine::CharacterController>().center = {0, 1, 0};
        o.transform().SetPosition({(i % 20) * 4.0f - 40, 0.1f, (i / 20) * 4.0f - 40});
        motors.push_back(&o.AddComponent<game::CharacterMotorC>());
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        for (game::CharacterMotorC* m : motors) m->inputMoveDirection = {std::cos(angle), 0, std::sin(angle)};
        world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MotorFrame)->Arg(1)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
