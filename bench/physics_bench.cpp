// Collision world workloads at the scale of a busy field map.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

using engine::BodyId;
using engine::BodyPose;
using engine::CollisionShape;
using engine::PhysicsWorld;

// Times four collision loads: controller moves, sphere overlaps, raycasts and a whole physics
// step. The first three drive a PhysicsWorld directly, while the last goes through scene objects
// and the Physics subsystem, so it also pays for syncing transforms. Random generators have fixed
// seeds and are used only during setup, so a build meets the same layout on each run and no random
// numbers are drawn on the clock. At makes the poses for the direct cases from a position and a
// turn about the vertical axis in degrees.
BodyPose At(glm::vec3 position, float yawDegrees = 0.0f) {
    BodyPose pose;
    pose.position = position;
    pose.rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return pose;
}

// 1,000 characters on a 100 x 100 field with 100 walls, each taking one 1/60 s motor step
// (walking at 6 units per second, pressed onto the ground by the step offset).
void BM_ControllerMoves(benchmark::State& state) {
    PhysicsWorld world;
    // The box is 1 high and centred at -0.5, so its top is the ground at y = 0. It reaches 60
    // units from the centre, enough for walkers that start at most 49 out and walk 6 more before
    // they turn.
    world.AddCollider(CollisionShape::Box({0, -0.5f, 0}, {120, 1, 120}), At({0, 0, 0}), false, 0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < 100; ++i)
        world.AddCollider(CollisionShape::Box({0, 1.5f, 0}, {4, 3, 0.4f}), At({coord(rng), 0, coord(rng)}, angle(rng)),
                          false, 0);
    struct Walker {
        BodyId id;
        glm::vec3 velocity;
    };
    std::vector<Walker> walkers;
    engine::ControllerShape shape;
    shape.height = 2.0f;
    shape.radius = 0.4f;
    // The centre is half the height up, which puts the pose's origin at the feet.
    shape.center = {0, 1, 0};
    for (int i = 0; i < 1000; ++i) {
        // A grid of 32 to a row, 3.1 apart: i = 33 is column 1, row 1, at x = z = -45.9. The feet
        // start 0.1 above the ground.
        const glm::vec3 feet((i % 32) * 3.1f - 49.0f, 0.1f, (i / 32) * 3.1f - 49.0f);
        const float a = glm::radians(angle(rng));
        walkers.push_back({world.AddController(shape, At(feet), 0), glm::vec3(std::sin(a), 0, std::cos(a)) * 6.0f});
        // Brings the walker down onto the ground before timing starts, so the first measured frame
        // is not spent landing.
        world.Move(walkers.back().id, {0, -0.5f, 0});
    }
    const float dt = 1.0f / 60.0f;
    // Frames 0 to 59 walk forward and 60 to 119 walk back over the same distance.
    long frame = 0;
    for (auto _ : state) {
        // Turn round every second so the crowd stays on the field.
        const float sign = (frame++ / 60) % 2 == 0 ? 1.0f : -1.0f;
        for (const Walker& w : walkers) {
            const glm::vec3 step = w.velocity * (sign * dt);
            // At 6 units per second a step is 0.1 long. The downward part is at least that long
            // and at least the step offset, so a walker keeps contact when the ground drops away
            // by up to the length of its step.
            world.Move(w.id, step - glm::vec3(0, std::max(shape.stepOffset, glm::length(step)), 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ControllerMoves)->Unit(benchmark::kMillisecond);

// A mix of boxes, spheres and capsules scattered over a 100 x 100 field.
void AddScatteredColliders(PhysicsWorld& world, int count, bool boxesOnly) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
    std::uniform_real_distribution<float> height(0.0f, 3.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        const BodyPose pose = At({coord(rng), height(rng), coord(rng)}, angle(rng));
        // Boxes only always takes case 0; otherwise the shapes take turns by index. The last
        // argument of each call cycles through 0 to 3 independently of the shape.
        switch (boxesOnly ? 0 : i % 3) {
            case 0:
                world.AddCollider(CollisionShape::Box({0, 0, 0}, {1, 1, 1}), pose, false, i % 4);
                break;
            case 1:
                world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.5f), pose, false, i % 4);
                break;
            default:
                // Both conditions must meet for the flag to be true: i % 3 == 2 and i % 10 == 0,
                // which is i = 20, 50, 80 and so on, 33 capsules out of 1,000.
                world.AddCollider(CollisionShape::Capsule({0, 0, 0}, 0.4f, 2.0f), pose, i % 10 == 0, i % 4);
        }
    }
    // Fixed steps of a running game let the broadphase settle its trees.
    for (int step = 0; step < 100; ++step) world.UpdateTriggers();
}

void BM_OverlapSphere(benchmark::State& state) {
    PhysicsWorld world;
    AddScatteredColliders(world, 1000, false);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
    std::vector<glm::vec3> centres(256);
    for (auto& c : centres) c = {coord(rng), 1.0f, coord(rng)};
    // One vector serves all queries, so its storage can be reused instead of being allocated for
    // each.
    std::vector<BodyId> found;
    std::size_t i = 0;
    long total = 0;
    for (auto _ : state) {
        world.OverlapSphere(centres[i++ % centres.size()], 15.0f, found);
        total += static_cast<long>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    // The average number of bodies per query, which shows whether a change in time comes from a
    // change in results.
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    PhysicsWorld world;
    AddScatteredColliders(world, 1000, true);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
    // Radians here, a full turn, unlike the degrees used for the poses.
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays(256);
    for (auto& r : rays) {
        const float a = angle(rng);
        // The rays run level at y = 1.5. The boxes are 1 high with centres between 0 and 3, so
        // only those centred between 1 and 2, about a third, can be hit.
        r = {{coord(rng), 1.5f, coord(rng)}, {std::sin(a), 0.0f, std::cos(a)}};
    }
    std::size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        // A hit adds 1 and a miss adds 0, so the counter below is the share of rays that hit.
        hits += world.Raycast(r.origin, r.direction, 20.0f).has_value();
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// One physics step of a world with 1,000 still box colliders and 100 moving trigger spheres:
// the sync of every collider with its transform, then the trigger pairs.
void BM_PhysicsStep(benchmark::State& state) {
    engine::World world;
    engine::Physics& physics = world.AddSubsystem<engine::Physics>(world);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = world.CreateObject("Crate");
        o.transform().SetPosition({coord(rng), 0.5f, coord(rng)});
        o.AddComponent<engine::BoxCollider>();
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& o = world.CreateObject("Bolt");
        o.transform().SetPosition({coord(rng), 0.5f, coord(rng)});
        o.AddComponent<engine::SphereCollider>().isTrigger = true;
        movers.push_back(&o.transform());
    }
    // The shift changes sign each iteration, so the spheres swing by 0.05 and do not drift,
    // however many iterations run.
    float sign = 0.05f;
    for (auto _ : state) {
        for (engine::Transform* t : movers) t->Translate({sign, 0, 0}, engine::Space::World);
        sign = -sign;
        // Called directly rather than through World::Step, so the time covers the moves above and
        // the physics step, not the rest of a frame.
        physics.FixedStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
