// Combat: 1,000 damage carriers resolving their hits on 200 characters in one frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/BulletStatusC.h"
#include "engine/scene/World.h"
#include "game/GameRegistry.h"
#include "status/StatusC.h"

using namespace engine;

namespace {

// Carrier i hits character i % 200, so each character takes 5 hits per frame.
constexpr int kCarriers = 1000;
constexpr int kCharacters = 200;

void BM_ResolveHits1000On200(benchmark::State& state) {
    WorldOptions options;
    options.contentDir = ARPG_CONTENT_DIR;
    World world(options);
    game::RegisterAllComponents(world.registry());
    Prefab swing;
    // Without the template there is nothing to measure: the benchmark is marked as failed and
    // returns before its timed loop.
    if (!world.LoadTemplate("SwordSwing", swing).ok()) {
        state.SkipWithError("SwordSwing template missing");
        return;
    }
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    hero.AddComponent<game::StatusC>();
    std::vector<GameObject*> monsters;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& m = world.CreateObject("Goblin");
        m.SetTag("Enemy");
        // A grid of 20 by 10, one unit apart: monster 45 stands at x = 5, z = 2.
        m.transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        auto& s = m.AddComponent<game::StatusC>();
        s.health = s.maxHealth = 1 << 30;  // every hit lands, nobody dies
        s.def = 3;
        monsters.push_back(&m);
    }
    // An untimed step, so that first-frame work of the new objects stays out of the measurement.
    world.Step(1.0f / 60.0f);
    // Sized once and refilled in each iteration, because the previous carriers went with their
    // hits.
    std::vector<game::BulletStatusC*> carriers(kCarriers);

    for (auto _ : state) {
        // Creating the carriers is preparation, so the clock stands still until they are ready.
        state.PauseTiming();
        for (int i = 0; i < kCarriers; ++i) {
            GameObject* c =
                world.Instantiate(swing, monsters[i % kCharacters]->transform().position(), quat(1, 0, 0, 0));
            carriers[i] = c->GetComponent<game::BulletStatusC>();
            carriers[i]->Setting(30, 0, "Player", &hero);
            carriers[i]->penetrate = false;  // each carrier goes with its hit
        }
        state.ResumeTiming();
        // The frame: every carrier's hit, then the end-of-frame removal of the carriers.
        for (int i = 0; i < kCarriers; ++i) carriers[i]->OnContact(*monsters[i % kCharacters]);
        world.Step(1.0f / 60.0f);
        state.PauseTiming();
        // Untimed, and needed in each iteration: otherwise popups would pile up and make later
        // iterations slower than earlier ones.
        for (int i = 0; i < 2; ++i) world.Step(1.0f / 3.0f);  // the popups expire
        state.ResumeTiming();
    }
    // Reports the rate in hits, 1,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kCarriers);
}
BENCHMARK(BM_ResolveHits1000On200)->Unit(benchmark::kMillisecond);

}  // namespace
