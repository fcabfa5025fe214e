// Monster AI: a frame of a crowd of monsters searching for, chasing and circling one player.

#include <benchmark/benchmark.h>

#include "ai/AIsetC.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/GameRegistry.h"
#include "status/StatusC.h"

using namespace engine;

namespace {

void BM_MonsterCrowdFrame(benchmark::State& state) {
    World world;
    game::RegisterAllComponents(world.registry());
    world.AddSubsystem<Physics>(world);
    GameObject& player = world.CreateObject("Hero");
    player.SetTag("Player");
    player.AddComponent<CharacterController>();
    const int monsters = static_cast<int>(state.range(0));
    for (int k = 0; k < monsters; ++k) {
        GameObject& m = world.CreateObject("Goblin");
        // A ring of monsters, some near enough to chase, most searching in vain.
        const float angle = 6.2831853f * k / monsters, radius = 5.0f + 40.0f * (k % 7) / 6.0f;
        m.transform().SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
        m.AddComponent<CharacterController>();
        m.AddComponent<game::StatusC>();
        m.AddComponent<game::AIsetC>().attackCast = 1e6f;  // searching and walking, not spawning
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * monsters);
}
BENCHMARK(BM_MonsterCrowdFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
