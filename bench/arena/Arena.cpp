/*
 * Runs the arena in the build that the configuration asks for and supplies the stage both builds
 * stand on. Positions come from a fixed sequence of points instead of a random generator, so they
 * repeat from run to run. A build sets up its world and actors first and then hands the world to
 * the frame loop, which records one time per frame.
 */
#include "bench/arena/Arena.h"

#include <chrono>
#include <cmath>

#include "bench/arena/ArenaStage.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"

using namespace engine;

namespace arena {

// Point 0 is the centre (0, 0); point 1 is about (-73.5, -129.0).
vec2 R2(int k) {
    constexpr double g = 1.32471795724474602596;
    auto frac = [](double v) { return v - std::floor(v); };
    return {static_cast<float>(-150.0 + 300.0 * frac(0.5 + k / g)),
            static_cast<float>(-150.0 + 300.0 * frac(0.5 + k / (g * g)))};
}

ArenaResult RunArena(const ArenaConfig& config) {
    return config.game ? stage::RunGameArena(config) : stage::RunEngineArena(config);
}

namespace stage {
namespace {

void StaticBox(World& world, vec3 center, vec3 size, const char* name, const char* tag) {
    GameObject& o = world.CreateObject(name);
    if (tag) o.SetTag(tag);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().size = size;
}

}  // namespace

// The ground's top is at y = 0 and the walls stand on it, 36 units apart from -162 to 162 on both
// axes.
void BuildGround(World& world) {
    StaticBox(world, {0, -0.5f, 0}, {400, 1, 400}, "Ground", nullptr);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            StaticBox(world, {-162.0f + 36 * i, 1.5f, -162.0f + 36 * j}, {2, 3, 2}, "Wall", "Wall");
}

vec3 TargetCentre(int i) {
    const vec2 c = R2(i + 1);
    return {c.x, 1, c.y};
}

vec3 CirclePoint(vec3 centre, double angle) {
    return centre + vec3(std::cos(angle) * kCircleRadius, 0, std::sin(angle) * kCircleRadius);
}

// Targets use points 1 to 20, so starting at 101 keeps monsters off the points used for circle
// centres.
vec3 MonsterStart(int i) {
    const vec2 p = R2(i + 101);
    return {p.x, 1, p.y};
}

void RunFrames(World& world, const ArenaConfig& config, ArenaResult& result) {
    world.time().fixedDeltaTime = kDt;  // one fixed step in every frame
    world.Step(0);                      // Starts, and the colliders into the collision world
    result.frameMs.reserve(static_cast<std::size_t>(config.frames));
    for (int f = 1; f <= config.frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        world.Step(kDt);
        result.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (config.afterFrame) config.afterFrame(f);
    }
}

}  // namespace stage
}  // namespace arena
