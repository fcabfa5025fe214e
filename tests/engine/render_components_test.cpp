// Rendering as scenes use it: mesh renderers, materials, cameras, lights and render settings,
// with and without a window, and the screenshot script step.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/script/ScriptRunner.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A content folder of its own per test, with a texture, a mesh file and two materials.
class RenderContent : public ::testing::Test {
protected:
    // Writes the content before any world exists, since world() builds one only on first use.
    // Broken.json names a texture that is never written, which does no harm until a scene refers
    // to that material.
    RenderContent() : dir_(folder_.path()) {
        for (const char* sub : {"textures", "meshes", "materials", "scenes"}) {
            std::filesystem::create_directories(dir_ / sub);
        }
        // Four RGBA pixels, 16 bytes in all: red, green, blue and white, each with full alpha.
        const Image checker{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
        EXPECT_EQ(SavePng(checker, (dir_ / "textures" / "Checker.png").string()), "");
        Write("meshes/Tri.json", R"({ "positions": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2] })");
        Write("materials/Water.json", R"({ "shader": "Unlit", "color": [0, 0.4, 0.7, 0.6],
            "transparent": true, "texture": { "asset": "Checker" },
            "parameters": [ { "name": "_WaveSpeed", "value": [2, 0, 0, 0] } ] })");
        Write("materials/Broken.json", R"({ "texture": { "asset": "Missing" } })");
    }

    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns. The folder in the relative path must already exist, because opening a stream
    // does not create it.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }

    // Takes the objects as comma-separated JSON without the surrounding brackets. Each call
    // overwrites the same Test.json, so a returned path stands for the latest scene only, and the
    // load errors checked below start from that file name.
    std::string Scene(const std::string& objects) {
        const auto file = dir_ / "scenes" / "Test.json";
        std::ofstream(file) << R"({ "objects": [)" << objects << "] }";
        return file.string();
    }

    // Created on the first call and kept for the rest of the test, so later calls reach the same
    // objects, log and graphics.
    TestWorld& world() {
        if (!world_) world_ = std::make_unique<TestWorld>(testing_support::TestOptions(dir_));
        return *world_;
    }

    // The order of these members matters: dir_ is initialised from folder_, and destruction runs
    // in reverse, so the world goes before the folder whose files it loads.
    testing_support::TempFolder folder_{"arpg-render-content"};
    std::filesystem::path dir_;
    std::unique_ptr<TestWorld> world_;
};

TEST_F(RenderContent, MeshRenderersReadShapesMeshFilesAndEveryMaterialForm) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "Ball", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "material": [1, 0, 0] } ] },
        { "name": "Tri", "components": [ { "type": "MeshRenderer", "mesh": { "asset": "Tri" },
            "material": { "shader": "Unlit", "texture": { "asset": "Checker" }, "mainTextureScale": [2, 2] } } ] },
        { "name": "Pond", "components": [ { "type": "MeshRenderer", "mesh": "Plane", "material": { "asset": "Water" } } ] }
    )"))
                    .ok());
    const auto* ball = world().Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh.primitive(), PrimitiveType::Sphere);
    EXPECT_EQ(ball->material.shader, ShaderKind::Lit);
    // The scene gives three numbers; alpha is filled in as 1.
    EXPECT_EQ(ball->material.color, (Color{1, 0, 0, 1}));

    const auto* tri = world().Find("Tri")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(tri->mesh.asset());
    EXPECT_EQ(tri->mesh.asset()->data().positions.size(), 3u);
    EXPECT_EQ(tri->mesh.name(), "Tri");
    EXPECT_EQ(tri->material.shader, ShaderKind::Unlit);
    ASSERT_TRUE(tri->material.texture);
    EXPECT_EQ(tri->material.texture->width(), 2);
    // Scale fills x and y, offset fills z and w. The scene sets only the scale [2, 2], so the
    // offset stays at zero.
    EXPECT_EQ(tri->material.GetVector("_MainTex_ST"), vec4(2, 2, 0, 0));

    const auto* pond = world().Find("Pond")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(pond->material.transparent);
    // The file stores the parameter as the vector [2, 0, 0, 0], and reading it as a float gives
    // the first component.
    EXPECT_EQ(pond->material.GetFloat("_WaveSpeed"), 2.0f);
    EXPECT_NEAR(pond->material.color.a, 0.6f, 1e-6f);
}

// Both objects name the same material asset, whose blue is 0.7. Painting A red sets its own blue
// to 0; if the two shared one material, B would read 0 as well.
TEST_F(RenderContent, RenderersOwnTheirCopyOfASharedMaterial) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Box", "material": { "asset": "Water" } } ] },
        { "name": "B", "components": [ { "type": "MeshRenderer", "mesh": "Box", "material": { "asset": "Water" } } ] }
    )"))
                    .ok());
    auto* a = world().Find("A")->GetComponent<MeshRenderer>();
    a->material.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_NEAR(world().Find("B")->GetComponent<MeshRenderer>()->material.color.b, 0.7f, 1e-6f);
}

// One component's JSON, and a piece of text that the load error has to contain.
struct BadContentCase {
    const char* components;
    const char* expected;
};

class BadRenderContent : public RenderContent, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadRenderContent, FailsTheLoadNamingFileAndPath) {
    // The case's component is wrapped as the only component of the only object, which is why each
    // expected path begins with /objects/0/components/0/. What follows that prefix differs by case
    // and is covered by the second search.
    const LoadResult r =
        world().LoadSceneNow(Scene(std::string(R"({ "name": "X", "components": [ )") + GetParam().components + "] }"));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("Test.json: /objects/0/components/0/"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
}

// The Broken case fails one level down: the scene's reference resolves, but the material file it
// leads to does not load. Its error must then carry both places, the path in Test.json and the
// /texture path in Broken.json.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderContent,
    ::testing::Values(
        BadContentCase{R"({ "type": "MeshRenderer", "mesh": "Teapot" })", "mesh: unknown shape \"Teapot\""},
        BadContentCase{R"({ "type": "MeshRenderer", "mesh": { "asset": "Nope" } })", "no meshes asset \"Nope\""},
        BadContentCase{R"({ "type": "MeshRenderer", "material": { "colour": [1, 0, 0] } })",
                       "material/colour: unknown field"},
        BadContentCase{R"({ "type": "MeshRenderer", "material": { "asset": "Nope" } })", "no materials asset"},
        BadContentCase{R"({ "type": "MeshRenderer", "material": { "asset": "Broken" } })",
                       "Broken.json: /texture: no textures asset \"Missing\""},
        BadContentCase{R"({ "type": "MeshRenderer", "material": [1, 0] })", "a colour"},
        BadContentCase{R"({ "type": "Camera", "clearFlags": "Sky" })", "clearFlags"},
        BadContentCase{R"({ "type": "RenderSettings", "fogMode": "Thick" })", "fogMode"}));

// ---------------------------------------------------------------- materials

TEST(MaterialParameters, BuiltInNamesAreViewsOfTheFields) {
    Material m;
    m.SetColor("_Color", {0, 0.4f, 0.7f, 0.6f});
    EXPECT_EQ(m.color, (Color{0, 0.4f, 0.7f, 0.6f}));
    // One vector write lands in two fields: (2, 3) becomes the scale and (0.5, 0.25) the offset.
    // ToDraw packs them back into a single vector in the same order.
    m.SetVector("_MainTex_ST", {2, 3, 0.5f, 0.25f});
    EXPECT_EQ(m.mainTextureScale, vec2(2, 3));
    EXPECT_EQ(m.mainTextureOffset, vec2(0.5f, 0.25f));
    // The other direction: the field is written directly and the getter sees it, so the built-in
    // names hold no second copy that could go stale.
    m.emissionColor = {1, 1, 0, 1};
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{1, 1, 0, 1}));
    const DrawMaterial draw = m.ToDraw({});
    EXPECT_EQ(draw.color, vec4(0, 0.4f, 0.7f, 0.6f));
    EXPECT_EQ(draw.textureScaleOffset, vec4(2, 3, 0.5f, 0.25f));
}

TEST(MaterialParameters, OtherNamesAreKeptAndMissingOnesReported) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_WaveSpeed"));
    m.SetFloat("_WaveSpeed", 2.5f);
    // Setting a name again replaces its value; a second entry would make the size 2.
    m.SetFloat("_WaveSpeed", 3.0f);
    EXPECT_EQ(m.GetFloat("_WaveSpeed"), 3.0f);
    EXPECT_EQ(m.parameters.size(), 1u);
}

// ---------------------------------------------------------------- without a window

class GraphicsWithoutWindow : public RenderContent {
protected:
    // Graphics joins the world before a test loads its scene. The pointer is borrowed and is never
    // deleted here.
    void SetUp() override { graphics = &AddGraphics(world(), GraphicsMode::None); }
    Graphics* graphics = nullptr;
};

// Each rival camera misses one condition: Off has the tag but is disabled, and Minimap is enabled
// but has no tag. Off comes first in the scene, so taking the first tagged camera would give the
// wrong answer.
TEST_F(GraphicsWithoutWindow, MainCameraIsTheEnabledCameraTaggedMainCamera) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "Off", "tag": "MainCamera", "components": [ { "type": "Camera", "enabled": false } ] },
        { "name": "Minimap", "components": [ { "type": "Camera", "depth": 1 } ] },
        { "name": "Main", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] }
    )"))
                    .ok());
    Camera* main = Camera::main(world());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->gameObject().name(), "Main");
    EXPECT_FALSE(graphics->drawing());
    // Projections work on the stand-in screen.
    const vec3 p = main->WorldToScreenPoint({0, 0, 0});
    // The camera stands at z = -10 and looks along +z, so the origin falls in the middle of the
    // screen, and p.z is its distance of 10.
    EXPECT_NEAR(p.x, Graphics::kDefaultScreenSize.x / 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, Graphics::kDefaultScreenSize.y / 2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    const Ray ray = main->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // Drawing order: depth, lowest first.
    ASSERT_EQ(graphics->cameras().size(), 2u);
    // The disabled camera is left out of the list. Main comes first although Minimap precedes it
    // in the scene, because Minimap's depth of 1 sorts it later.
    EXPECT_EQ(graphics->cameras().front()->gameObject().name(), "Main");
}

// Lamp comes first but is a point light, so it is passed over. Sun and Moon give no lightType and
// count as directional by default.
TEST_F(GraphicsWithoutWindow, SunIsTheFirstEnabledDirectionalLight) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "Lamp", "components": [ { "type": "Light", "lightType": "Point" } ] },
        { "name": "Sun", "components": [ { "type": "Light", "intensity": 0.8 } ] },
        { "name": "Moon", "components": [ { "type": "Light", "intensity": 0.2 } ] }
    )"))
                    .ok());
    ASSERT_TRUE(graphics->sun());
    EXPECT_EQ(graphics->sun()->gameObject().name(), "Sun");
    // No frame is stepped before the next query, so sun() must reflect the deactivation at once.
    world().Find("Sun")->SetActive(false);
    EXPECT_EQ(graphics->sun()->gameObject().name(), "Moon");
}

TEST_F(GraphicsWithoutWindow, SceneRenderSettingsApplyUntilASceneWithoutThemLoads) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "Env", "components": [ { "type": "RenderSettings", "fog": true, "fogMode": "Linear",
          "fogColor": [0, 0.4, 0.7], "fogEndDistance": 50 } ] }
    )"))
                    .ok());
    EXPECT_TRUE(graphics->environment().fog);
    EXPECT_EQ(graphics->environment().fogMode, FogMode::Linear);
    EXPECT_EQ(graphics->environment().fogEndDistance, 50.0f);

    graphics->environment().fogDensity = 0.04f;  // water changes it at run time
    // Stepping frames shows that the scene's settings are not applied again each frame, which
    // would undo the run-time change.
    world().Run(2);
    EXPECT_EQ(graphics->environment().fogDensity, 0.04f);

    // The new scene has no RenderSettings, so both the loaded fog and the density changed at run
    // time return to the defaults.
    ASSERT_TRUE(world().LoadSceneNow(Scene(R"({ "name": "Empty" })")).ok());
    EXPECT_FALSE(graphics->environment().fog);
    EXPECT_EQ(graphics->environment().fogDensity, Environment{}.fogDensity);
}

TEST_F(GraphicsWithoutWindow, ScreenshotsAreLoggedAsNotSaved) {
    graphics->RequestScreenshot(dir_ / "shot.png");
    // The request alone is not enough to check: a frame is stepped first, then the log must hold
    // the message and the folder must hold no picture.
    world().Run(1);
    EXPECT_TRUE(world().log().Contains("Screenshot not saved: no graphics"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png"));
}

// ---------------------------------------------------------------- offscreen

class GraphicsOffscreen : public RenderContent {
protected:
    // Screenshots are directed into dir_, where Frame() looks for them. If drawing is not
    // available, the fatal assertion keeps the test body from running and prints the last log
    // line.
    void SetUp() override {
        GraphicsOptions options;
        options.screenshotDir = dir_;
        graphics = &AddGraphics(world(), GraphicsMode::Offscreen, options, {"test", 160, 120, false, false});
        ASSERT_TRUE(graphics->drawing()) << world().log().Lines().back().text;
    }

    /// Steps one frame and returns it as saved to a PNG.
    Image Frame() {
        // The request must come before the step that serves it. The same file is overwritten on
        // each call, so the caller gets the newest frame.
        graphics->RequestScreenshot("frame.png");
        world().Run(1);
        const ImageLoadResult loaded = LoadImageFile((dir_ / "frame.png").string());
        EXPECT_TRUE(loaded.ok()) << loaded.error;
        return loaded.image;
    }

    // Takes fractions of the image, with y counted from the top, and drops alpha. Scaling by size
    // minus one keeps 1.0 inside the image: in a width of 160, 0.5 gives int(79.5) = 79 and 1.0
    // gives 159.
    static std::array<int, 3> At(const Image& image, float x, float y) {
        const std::uint8_t* p = image.At(int(x * (image.width - 1)), int(y * (image.height - 1)));
        return {p[0], p[1], p[2]};
    }

    Graphics* graphics = nullptr;
};

// Two separate views in one scene: each camera stands 5 units in front of its own box, and the
// second pair is 20 units higher up. Unlit materials let the tests compare exact colours whatever
// the light does. The minimap's rect starts at 0.75 in both directions, measured from the bottom
// left, so it covers the top right corner.
constexpr const char* kMinimapScene = R"(
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
      "components": [ { "type": "Camera", "backgroundColor": [0, 0, 1] } ] },
    { "name": "Minimap Camera", "position": [0, 20, -5],
      "components": [ { "type": "Camera", "depth": 1, "rect": [0.75, 0.75, 0.25, 0.25], "backgroundColor": [1, 1, 1] } ] },
    { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light" } ] },
    { "name": "Red Box", "scale": [2, 2, 2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "material": { "shader": "Unlit", "color": [1, 0, 0] } } ] },
    { "name": "Green Box", "position": [0, 20, 0], "scale": [2, 2, 2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "material": { "shader": "Unlit", "color": [0, 1, 0] } } ] }
)";

TEST_F(GraphicsOffscreen, DrawsEveryCameraInDepthOrderIntoItsRectangle) {
    ASSERT_TRUE(world().LoadSceneNow(Scene(kMinimapScene)).ok());
    const Image frame = Frame();
    ASSERT_EQ(frame.width, 160);
    EXPECT_EQ(At(frame, 0.5f, 0.5f), (std::array{255, 0, 0}));      // red box, main view
    EXPECT_EQ(At(frame, 0.02f, 0.02f), (std::array{0, 0, 255}));    // main background
    EXPECT_EQ(At(frame, 0.875f, 0.125f), (std::array{0, 255, 0}));  // minimap, top right
    // Still inside the minimap's rectangle but beside the green box, so its white background
    // shows. On a 160 by 120 frame this is pixel (157, 1).
    EXPECT_EQ(At(frame, 0.99f, 0.01f), (std::array{255, 255, 255}));
    EXPECT_TRUE(world().log().Contains("Screenshot saved: "));
}

TEST_F(GraphicsOffscreen, StopsDrawingRenderersThatAreDisabledOrDestroyed) {
    ASSERT_TRUE(world().LoadSceneNow(Scene(kMinimapScene)).ok());
    // With the box gone, the main camera's blue background shows at the centre; enabling it again
    // must bring the red back.
    world().Find("Red Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (std::array{0, 0, 255}));
    world().Find("Red Box")->GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (std::array{255, 0, 0}));
    world().Destroy(world().Find("Red Box"));
    // A full frame passes between Destroy and the capture, so the test does not settle whether the
    // box is still drawn in the frame right after Destroy.
    world().Run(1);
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (std::array{0, 0, 255}));
}

TEST_F(GraphicsOffscreen, FogFromTheEnvironmentTintsTheScene) {
    ASSERT_TRUE(world().LoadSceneNow(Scene(kMinimapScene)).ok());
    // The environment is changed after the load, because loading a scene without RenderSettings
    // puts the defaults back. Linear fog from 0 to 1 is at full strength at the box, which is
    // several units away, so its red turns entirely into the fog colour, even with an Unlit
    // material.
    Environment& environment = graphics->environment();
    environment.fog = true;
    environment.fogMode = FogMode::Linear;
    environment.fogColor = {0, 1, 0, 1};
    environment.fogStartDistance = 0;
    environment.fogEndDistance = 1;
    EXPECT_EQ(At(Frame(), 0.5f, 0.5f), (std::array{0, 255, 0}));
}

TEST_F(GraphicsOffscreen, TexturedMaterialsUploadTheirTextureOnce) {
    ASSERT_TRUE(world()
                    .LoadSceneNow(Scene(R"(
        { "name": "Cam", "position": [0, 0, -5], "components": [ { "type": "Camera" } ] },
        { "name": "A", "position": [-1, 0, 0], "components": [ { "type": "MeshRenderer", "mesh": "Box",
          "material": { "shader": "Unlit", "texture": { "asset": "Checker" } } } ] },
        { "name": "B", "position": [1, 0, 0], "components": [ { "type": "MeshRenderer", "mesh": "Box",
          "material": { "shader": "Unlit", "texture": { "asset": "Checker" } } } ] }
    )"))
                    .ok());
    // The statistics describe a drawn frame, so one has to run first. Both boxes name the same
    // asset, and they can share a batch only if it resolves to one texture for both.
    world().Run(1);
    EXPECT_EQ(graphics->renderer()->stats().drawCalls, 1);  // one texture, one mesh: one batch
    const auto& texture = world().Find("A")->GetComponent<MeshRenderer>()->material.texture;
    EXPECT_NE(graphics->NativeTextureId(texture.shared()), 0u);
}

TEST_F(GraphicsOffscreen, OverlayPassesRunAfterTheCamerasEveryFrame) {
    ASSERT_TRUE(world().LoadSceneNow(Scene(kMinimapScene)).ok());
    int passes = 0;
    // Starts at -1 so that a pass that never ran cannot be mistaken for one that saw no cameras.
    int camerasBefore = -1;
    // The pass captures locals by reference and stays registered, so no frame may be stepped once
    // this test body has ended.
    graphics->renderer()->AddOverlayPass([&](glm::ivec2 size) {
        ++passes;
        camerasBefore = graphics->renderer()->stats().cameraPasses;
        EXPECT_EQ(size, glm::ivec2(160, 120));
    });
    world().Run(3);
    EXPECT_EQ(passes, 3);
    // Both cameras are already counted when the overlay runs. The value is still 2 in the third
    // frame, not 6, so the count starts afresh each frame.
    EXPECT_EQ(camerasBefore, 2);
}

TEST_F(GraphicsOffscreen, ScreenshotStepSavesTheFrameInTheScreenshotFolder) {
    ASSERT_TRUE(world().LoadSceneNow(Scene(kMinimapScene)).ok());
    ScriptRunner runner;
    // The screenshot step has to be registered with the runner before the steps are run.
    AddGraphicsSteps(runner);
    const ScriptOutcome outcome = runner.RunSteps(world(), Json::parse(R"([ { "screenshot": "step.png" } ])"), dir_);
    EXPECT_TRUE(outcome.passed) << outcome.message;
    // No further frame is stepped here: the picture must be on disk by the time RunSteps returns.
    const ImageLoadResult loaded = LoadImageFile((dir_ / "step.png").string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(At(loaded.image, 0.5f, 0.5f), (std::array{255, 0, 0}));
}

// The second step is wrong on purpose, with a number where a file name belongs. A failure that
// names step 2, counted from 1, shows that the first step passed although nothing could be drawn.
TEST(GraphicsScriptSteps, ScreenshotStepPassesWithoutGraphics) {
    TestWorld world;
    AddGraphics(world, GraphicsMode::None);
    ScriptRunner runner;
    AddGraphicsSteps(runner);
    const ScriptOutcome outcome =
        runner.RunSteps(world, Json::parse(R"([ { "screenshot": "x.png" }, { "screenshot": 3 } ])"), ".");
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(outcome.message.find("step 2"), std::string::npos) << outcome.message;
    EXPECT_TRUE(world.log().Contains("Screenshot not saved"));
}

}  // namespace
