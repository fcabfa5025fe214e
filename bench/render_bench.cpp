#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// One frame of a field with 2,000 mesh renderers of mixed shapes and colours, seen by the main
// camera and a minimap camera in the corner, lit, fogged and presented. Runs on whatever video
// driver SDL picks; with SDL_VIDEODRIVER=offscreen that is Mesa's software renderer.
void BM_RenderFrame2000MeshRenderers(benchmark::State& state) {
    auto created = Window::Create({"render bench", 1280, 720, false, false});
    if (!created.window) {
        state.SkipWithError(created.error.c_str());
        return;
    }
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
        o.material.color = {0.3f + 0.7f * float(i % 7) / 6, 0.3f + 0.7f * float(i % 5) / 4,
                            0.3f + 0.7f * float(i % 3) / 2, 1.0f};
        const glm::vec3 position{float(i % 50) * 2.0f - 49.0f, 0.5f, float(i / 50) * 2.0f};
        o.model =
            glm::rotate(glm::translate(glm::mat4(1.0f), position), float(i), glm::vec3(0, 1, 0));
        objects.push_back(o);
    }
    DrawMaterial ground;
    ground.color = {0.35f, 0.55f, 0.3f, 1.0f};
    const glm::mat4 groundModel =
        glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 40}), glm::vec3(10, 1, 10));

    CameraView main;
    main.position = {0, 18, -22};
    main.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    main.farClip = 200.0f;
    CameraView minimap;
    minimap.position = {0, 60, 40};
    minimap.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    minimap.orthographic = true;
    minimap.orthographicSize = 25.0f;
    minimap.rect = {0.75f, 0.7f, 0.23f, 0.28f};

    SceneLighting lighting;
    lighting.sun = {true, glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)), {1, 0.95f, 0.9f, 1}, 1.0f};
    lighting.environment.fog = true;
    lighting.environment.fogMode = FogMode::Linear;
    lighting.environment.fogStartDistance = 30.0f;
    lighting.environment.fogEndDistance = 150.0f;

    for (auto _ : state) {
        renderer.BeginFrame();
        renderer.Submit(renderer.primitive(PrimitiveType::Plane), ground, groundModel);
        for (const Object& o : objects) renderer.Submit(o.mesh, o.material, o.model);
        renderer.RenderCamera(main, lighting);
        renderer.RenderCamera(minimap, lighting);
        renderer.RenderOverlays();
        window.Present();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["objectsDrawn"] = renderer.stats().objectsDrawn;
    state.SetLabel(window.videoDriver());
}
BENCHMARK(BM_RenderFrame2000MeshRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
