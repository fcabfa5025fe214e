// Engine core: spawning and destroying template copies, and the per-frame component pass.

#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// Times three loads on a World: spawning and destroying 10,000 template copies, destroying 10,000
// objects that each own an endless routine, and updating 10,000 components. The small components
// here are the load, and each benchmark builds its own World so that nothing carries over. Timed
// work ends in a Step, so the figures include the frame that follows the spawns and destroys, not
// the calls alone.
class MoverC : public Component {
public:
    float speed = 1;
    float distance = 0;
    void Update() override { distance += speed * world().time().deltaTime; }
    static void Describe(TypeBuilder<MoverC>& t) { t.Field("speed", &MoverC::speed); }
};

class TouchedC : public Component {
public:
    ObjectRef model;
    int hits = 0;
    static void Describe(TypeBuilder<TouchedC>& t) {
        t.Field("model", &TouchedC::model).Field("hits", &TouchedC::hits);
    }
};

/// Runs a routine for as long as its object lives, as a damage popup's rise does.
class TickerC : public Component {
public:
    int ticks = 0;
    void Awake() override { StartRoutine(Tick(), "Tick"); }
    Routine Tick() {
        // The loop has no exit, so the routine does not finish by itself and is still pending when
        // its owner is destroyed.
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    static void Describe(TypeBuilder<TickerC>&) {}
};

/// A template like a monster's: a root with two components and a model child it refers to.
Prefab MakeTemplate(World& world) {
    GameObject& root = world.CreateTemplateObject("Monster");
    root.SetTag("Enemy");
    GameObject& model = world.CreateTemplateObject("Model");
    // Only the root is handed to Prefab below, so the model has to hang under it to belong to the
    // template.
    model.transform().SetParent(&root.transform());
    root.AddComponent<MoverC>();
    root.AddComponent<TouchedC>().model = &model;
    return Prefab(&root, "Monster");
}

void BM_SpawnAndDestroy10k(benchmark::State& state) {
    World world;
    const Prefab prefab = MakeTemplate(world);
    // Sized once outside the loop, so the timing holds no vector growth; each iteration overwrites
    // the pointers left by the last.
    std::vector<GameObject*> spawned(10000);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            spawned[i] = world.Instantiate(prefab, vec3(static_cast<float>(i), 0, 0), quat(1, 0, 0, 0));
        for (GameObject* o : spawned) world.Destroy(o);
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    // The rate flag divides the count by the time and the invert flag turns that into seconds per
    // item: 10,000 pairs in 5 ms give 5e-7, which is 500 ns.
    state.counters["ns_per_spawn_and_destroy"] = benchmark::Counter(
        static_cast<double>(state.iterations() * 10000), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpawnAndDestroy10k)->Unit(benchmark::kMillisecond);

/// 10,000 objects with a running routine each, all destroyed in one frame.
void BM_DestroyRoutineOwners10k(benchmark::State& state) {
    World world;
    std::vector<GameObject*> spawned(10000);
    for (auto _ : state) {
        // Creating the owners is kept off the clock; only the destroys and the Step after them are
        // timed.
        state.PauseTiming();
        for (GameObject*& o : spawned) {
            o = &world.CreateObject("Ticker");
            o->AddComponent<TickerC>();
        }
        state.ResumeTiming();
        for (GameObject* o : spawned) world.Destroy(o);
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DestroyRoutineOwners10k)->Unit(benchmark::kMillisecond);

void BM_Update10kComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("Mover").AddComponent<MoverC>();
    world.Step(1.0f / 60.0f);  // run the Starts
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations() * 10000),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Update10kComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
