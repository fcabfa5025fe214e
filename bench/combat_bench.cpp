// Combat: 1,000 damage carriers resolving their hits on 200 characters in one frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/BulletStatusC.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/GameRegistry.h"
#include "status/StatusC.h"

using namespace engine;

namespace {

constexpr int kCarriers = 1000;
constexpr int kCharacters = 200;

/// A field of 200 sturdy monsters (every hit lands, nobody dies) and the player who shoots.
struct Arena {
    explicit Arena(bool withPhysics) : world(Options()) {
        game::RegisterAllComponents(world.registry());
        if (withPhysics) world.AddSubsystem<Physics>(world);
        ok = world.LoadTemplate("SwordSwing", swing).ok();
        hero.SetTag("Player");
        hero.AddComponent<game::StatusC>();
        for (int i = 0; i < kCharacters; ++i) {
            GameObject& m = world.CreateObject("Goblin");
            m.SetTag("Enemy");
            m.transform().SetPosition({3.0f * static_cast<float>(i % 20), 0, 3.0f * static_cast<float>(i / 20)});
            auto& s = m.AddComponent<game::StatusC>();
            s.health = s.maxHealth = 1 << 30;
            s.def = 3;
            if (withPhysics) m.AddComponent<CapsuleCollider>().center = {0, 1, 0};
            monsters.push_back(&m);
        }
        world.Step(1.0f / 60.0f);
    }
    static WorldOptions Options() {
        WorldOptions options;
        options.contentDir = ARPG_CONTENT_DIR;
        return options;
    }
    /// A carrier of the player at monster i's place, set up as an attack does.
    game::BulletStatusC* Shoot(int i) {
        GameObject* c = world.Instantiate(swing, monsters[i % kCharacters]->transform().position(), quat(1, 0, 0, 0));
        auto* carrier = c->GetComponent<game::BulletStatusC>();
        carrier->Setting(30, 0, "Player", &hero);
        carrier->penetrate = false;  // each carrier goes with its hit
        return carrier;
    }
    /// Lets the popups of the last frame expire, outside the measurement.
    void Settle() {
        for (int i = 0; i < 2; ++i) world.Step(1.0f / 3.0f);
    }

    World world;
    Prefab swing;
    bool ok = false;
    GameObject& hero = world.CreateObject("Hero");
    std::vector<GameObject*> monsters;
};

void BM_ResolveHits1000On200(benchmark::State& state) {
    Arena arena(false);
    if (!arena.ok) {
        state.SkipWithError("SwordSwing template missing");
        return;
    }
    World& world = arena.world;
    std::vector<GameObject*>& monsters = arena.monsters;
    std::vector<game::BulletStatusC*> carriers(kCarriers);

    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kCarriers; ++i) carriers[i] = arena.Shoot(i);
        state.ResumeTiming();
        // The frame: every carrier's hit, then the end-of-frame removal of the carriers.
        for (int i = 0; i < kCarriers; ++i) carriers[i]->OnContact(*monsters[i % kCharacters]);
        world.Step(1.0f / 60.0f);
        state.PauseTiming();
        arena.Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCarriers);
}
BENCHMARK(BM_ResolveHits1000On200)->Unit(benchmark::kMillisecond);

/// The same frame with the contacts found by the physics engine: the carriers' trigger volumes
/// enter the collision world, the fixed step reports them touching the monsters' capsules, and
/// the hits resolve from OnTriggerEnter.
void BM_ResolveHits1000On200ThroughTriggers(benchmark::State& state) {
    Arena arena(true);
    if (!arena.ok) {
        state.SkipWithError("SwordSwing template missing");
        return;
    }
    game::StatusC& first = *arena.monsters[0]->GetComponent<game::StatusC>();
    bool allHit = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kCarriers; ++i) arena.Shoot(i);
        const int before = first.health;
        state.ResumeTiming();
        arena.world.Step(arena.world.time().fixedDeltaTime);  // one fixed step: triggers and hits
        state.PauseTiming();
        allHit = allHit && first.health < before;
        arena.Settle();
        state.ResumeTiming();
    }
    if (!allHit) state.SkipWithError("the carriers did not hit");
    state.SetItemsProcessed(state.iterations() * kCarriers);
}
BENCHMARK(BM_ResolveHits1000On200ThroughTriggers)->Unit(benchmark::kMillisecond);

}  // namespace
