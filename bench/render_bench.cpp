/*
 * Times a frame of a 2,000-object field in two ways: by submitting meshes straight to a Renderer,
 * and by stepping a World whose components describe nearly the same scene. Shapes, colours,
 * positions, cameras and fog match, so the gap between the two results is roughly the price of the
 * scene layer. Both build everything before the loop and leave early with an error when they have
 * nothing to draw on. Both report wall time, since a frame may wait on the driver or on other
 * threads.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// One frame of a field with 2,000 mesh renderers of mixed shapes and colours, seen by the main
// camera and a minimap camera in the corner, lit, fogged and presented. Runs on whatever video
// driver SDL picks; with SDL_VIDEODRIVER=offscreen that is Mesa's software renderer.
void BM_RenderFrame2000MeshRenderers(benchmark::State& state) {
    auto created = Window::Create({"render bench", 1280, 720, false, false});
    if (!created.window) {
        state.SkipWithError(created.error.c_str());
        // The return is needed as well as the error, because the code below dereferences the
        // window.
        return;
    }
    // The creation result is declared before the renderer, so it is destroyed after the renderer
    // that was built on its window.
    Window& window = *created.window;
    Renderer renderer(window);

    constexpr int kObjects = 2000;
    constexpr std::array kShapes{PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                 PrimitiveType::Cylinder};
    struct Object {
        MeshHandle mesh;
        DrawMaterial material;
        glm::mat4 model;
    };
    std::vector<Object> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        Object o;
        o.mesh = renderer.primitive(kShapes[i % kShapes.size()]);
        // The channels run from 0.3 to 1.0 in 7, 5 and 3 steps: i = 3 gives 0.65, 0.825 and 0.3.
        // The mix repeats only after 105 objects.
        o.material.color = {0.3f + 0.7f * float(i % 7) / 6, 0.3f + 0.7f * float(i % 5) / 4,
                            0.3f + 0.7f * float(i % 3) / 2, 1.0f};
        // Fifty to a row, 2 units apart, in 40 rows: i = 51 stands at x = -47, z = 2. The field
        // spans x from -49 to 49 and z from 0 to 78.
        const glm::vec3 position{float(i % 50) * 2.0f - 49.0f, 0.5f, float(i / 50) * 2.0f};
        // The turn is applied to the mesh before the move, so each object spins about its own axis
        // by i radians; the other order would swing it round the origin.
        o.model = glm::rotate(glm::translate(glm::mat4(1.0f), position), float(i), glm::vec3(0, 1, 0));
        objects.push_back(o);
    }
    DrawMaterial ground;
    ground.color = {0.35f, 0.55f, 0.3f, 1.0f};
    const glm::mat4 groundModel = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 40}), glm::vec3(10, 1, 10));

    CameraView main;
    main.position = {0, 18, -22};
    main.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    main.farClip = 200.0f;
    CameraView minimap;
    minimap.position = {0, 60, 40};
    // A quarter turn about x points the camera straight down at the middle of the field.
    minimap.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    minimap.orthographic = true;
    minimap.orthographicSize = 25.0f;
    // Fractions of the screen: the view ends at 0.98 both ways, leaving a 2% margin, and covers
    // about 294 x 202 pixels of 1280 x 720.
    minimap.rect = {0.75f, 0.7f, 0.23f, 0.28f};

    SceneLighting lighting;
    lighting.sun = {true, glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)), {1, 0.95f, 0.9f, 1}, 1.0f};
    lighting.environment.fog = true;
    lighting.environment.fogMode = FogMode::Linear;
    // Linear fog from 30 to 150 is half strength at a distance of 90.
    lighting.environment.fogStartDistance = 30.0f;
    lighting.environment.fogEndDistance = 150.0f;

    for (auto _ : state) {
        renderer.BeginFrame();
        // Everything is submitted once per frame, and both cameras then draw from that one list.
        renderer.Submit(renderer.primitive(PrimitiveType::Plane), ground, groundModel);
        for (const Object& o : objects) renderer.Submit(o.mesh, o.material, o.model);
        renderer.RenderCamera(main, lighting);
        // Drawn after the main view, because its rectangle lies on top of it.
        renderer.RenderCamera(minimap, lighting);
        renderer.RenderOverlays();
        window.Present();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["objectsDrawn"] = renderer.stats().objectsDrawn;
    // Names the video driver in the result, as times from a software renderer and a real GPU
    // cannot be compared.
    state.SetLabel(window.videoDriver());
}
BENCHMARK(BM_RenderFrame2000MeshRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same field as scene objects: 2,000 MeshRenderer components, a main and a minimap camera
// and a sun, drawn by World::Step through the graphics subsystem.
void BM_WorldFrame2000MeshRenderers(benchmark::State& state) {
    World world;
    Graphics& graphics = AddGraphics(world, GraphicsMode::Offscreen, {}, {"render bench", 1280, 720, false, false});
    // The check also covers the end of the function, where the renderer pointer is dereferenced.
    if (!graphics.drawing()) {
        state.SkipWithError("no offscreen graphics");
        return;
    }
    constexpr std::array kShapes{PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                 PrimitiveType::Cylinder};
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = world.CreateObject("Thing");
        o.transform().SetLocalPosition({float(i % 50) * 2.0f - 49.0f, 0.5f, float(i / 50) * 2.0f});
        // 57 degrees is close to one radian, so the turns come near those of the direct benchmark.
        // The remainder keeps them under 360: i = 7 gives 399, so 39.
        o.transform().SetLocalEulerAngles({0, float(i * 57 % 360), 0});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = kShapes[i % kShapes.size()];
        r.material.color = {0.3f + 0.7f * float(i % 7) / 6, 0.3f + 0.7f * float(i % 5) / 4,
                            0.3f + 0.7f * float(i % 3) / 2, 1.0f};
    }
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, 0, 40});
    ground.transform().SetLocalScale({10, 1, 10});
    ground.AddComponent<MeshRenderer>().mesh = PrimitiveType::Plane;

    GameObject& main = world.CreateObject("Main Camera");
    main.transform().SetLocalPosition({0, 18, -22});
    main.transform().SetLocalEulerAngles({30, 0, 0});
    main.AddComponent<Camera>().farClipPlane = 200.0f;
    GameObject& minimap = world.CreateObject("Minimap Camera");
    minimap.transform().SetLocalPosition({0, 60, 40});
    minimap.transform().SetLocalEulerAngles({90, 0, 0});
    auto& minimapCamera = minimap.AddComponent<Camera>();
    minimapCamera.orthographic = true;
    minimapCamera.orthographicSize = 25.0f;
    minimapCamera.rect = {0.75f, 0.7f, 0.23f, 0.28f};
    // Sets the drawing order against the main camera, whose depth is left at its default.
    minimapCamera.depth = 1;
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    graphics.environment().fog = true;
    graphics.environment().fogMode = FogMode::Linear;
    graphics.environment().fogStartDistance = 30.0f;
    graphics.environment().fogEndDistance = 150.0f;

    // Nothing is submitted by hand here; the Step both updates the components and draws the frame.
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["drawCalls"] = graphics.renderer()->stats().drawCalls;
    state.counters["objectsDrawn"] = graphics.renderer()->stats().objectsDrawn;
}
BENCHMARK(BM_WorldFrame2000MeshRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
