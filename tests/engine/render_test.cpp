/*
 * Tests mesh data, camera projection and image files without a window, then draws real frames and
 * compares chosen pixels with colours worked out by hand. The drawing tests of a suite share one
 * window and one renderer through static pointers, while the camera and the red material are new
 * for each test. Setup begins a frame, the test submits objects, a camera pass draws them, and the
 * test checks pixels read back or the renderer's counters. A test that wants a second picture with
 * other objects begins another frame and submits again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/DrawMaterial.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include "support/TempFolder.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- meshes

struct PrimitiveCase {
    PrimitiveType type;
    // Half sizes, measured from the centre: the capsule's {0.5, 1, 0.5} is 1 unit wide and 2 tall,
    // and the plane's {5, 0, 5} is a flat square of 10 by 10.
    glm::vec3 extents;
};

class PrimitiveMeshes : public ::testing::TestWithParam<PrimitiveCase> {};

// Centre and half size together fix where a shape starts and ends. SubmitBox below relies on this:
// a box of edge 1 around the origin lets its scale factor be read as the edge length.
TEST_P(PrimitiveMeshes, HaveTheConventionalSize) {
    const Bounds bounds = MeshData::Primitive(GetParam().type).ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.center[axis], 0.0f, 1e-5f);
        EXPECT_NEAR(bounds.extents[axis], GetParam().extents[axis], 1e-5f) << "axis " << axis;
    }
}

// The cross product of two edges, taken in index order, must point to the same side as the vertex
// normals. Turning one triangle's order round flips the sign of the dot product and fails that
// triangle.
TEST_P(PrimitiveMeshes, WindEveryTriangleClockwiseAroundItsOutwardNormal) {
    const MeshData mesh = MeshData::Primitive(GetParam().type);
    // Normals and texture coordinates are parallel to the positions and share their indices. These
    // checks are fatal because the loop below indexes normals and reads three indices at a time.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const auto& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Stops the test before an index past the last vertex is used to read the arrays.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // A triangle with two corners in one spot has no area, so its cross product is near zero
        // and says nothing about direction.
        if (glm::length(face) < 1e-7f) continue;  // pole fans
        // Summing is enough, since just the sign of the dot product counts, not the length of the
        // vector.
        const glm::vec3 vertexNormals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(glm::dot(face, vertexNormals), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveMeshes,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}}));

// The JSON holds neither normals nor texture coordinates, so this covers what the parser fills in.
// For the edges (0, 1, 0) and (1, 0, 0) the cross product is (0, 0, -1), which is the normal
// expected at all three corners.
TEST(MeshFiles, ReadPositionsAndTrianglesAndDeriveNormals) {
    const auto result = ParseMesh(nlohmann::json::parse(R"({
        "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
        "triangles": [0, 1, 2] })"),
                                  "tri.json");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.mesh.positions.size(), 3u);
    EXPECT_EQ(result.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // Clockwise seen from -Z, so the front faces -Z.
    for (const auto& n : result.mesh.normals) {
        EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    }
    // Texture coordinates get one entry per vertex even when the input leaves them out, which
    // keeps the arrays the same length.
    EXPECT_EQ(result.mesh.uvs.size(), 3u);
}

struct BadMeshCase {
    const char* json;
    // A part of the message, not the whole of it, so that the wording around it may change. It
    // usually starts with the JSON path of the faulty value, such as /positions/0/1 for the second
    // number of the first position.
    const char* expectedMessage;
};

class BadMeshFiles : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(BadMeshFiles, FailWithTheFileAndJsonPath) {
    const auto result = ParseMesh(nlohmann::json::parse(GetParam().json), "rock.json");
    EXPECT_FALSE(result.ok());
    // The name passed to ParseMesh must come first in the message, followed by a colon, so that a
    // user can tell which file to mend.
    EXPECT_NE(result.error.find("rock.json: "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().expectedMessage), std::string::npos) << result.error;
}

// Each input breaks one rule and is otherwise acceptable up to that point. With a single position
// the only valid index is 0, which is why the index 1 is reported as outside "0 to 0", and an
// empty list of normals falls short of the 1 entry needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshFiles,
    ::testing::Values(
        BadMeshCase{R"([1, 2])", "expected a JSON object"}, BadMeshCase{R"({"triangles": []})", "/positions: missing"},
        BadMeshCase{R"({"positions": [[0, 0]], "triangles": []})", "/positions/0: expected an array of 3"},
        BadMeshCase{R"({"positions": [[0, "a", 0]], "triangles": []})", "/positions/0/1: expected a number"},
        BadMeshCase{R"({"positions": [[0, 0, 0]]})", "/triangles: missing"},
        BadMeshCase{R"({"positions": [[0, 0, 0]], "triangles": [0, 0]})", "three per triangle"},
        BadMeshCase{R"({"positions": [[0, 0, 0]], "triangles": [0, 0, 1]})",
                    "/triangles/2: expected an index from 0 to 0"},
        BadMeshCase{R"({"positions": [[0, 0, 0]], "triangles": [0, 0, -1]})", "/triangles/2"},
        BadMeshCase{R"({"positions": [[0, 0, 0]], "normals": [], "triangles": []})", "/normals: expected 1 entries"}));

// A failed load comes back as a result with an error text, in the same form as a parse error, so
// callers have one path for both.
TEST(MeshFiles, ReportAMissingFileWithoutThrowing) {
    const auto result = LoadMeshFile("/nonexistent/mesh.json");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/nonexistent/mesh.json: cannot be read (no such file)"), std::string::npos)
        << result.error;
}

// ---------------------------------------------------------------- camera maths (no GL)

constexpr glm::ivec2 kScreen{200, 100};

// A default view sits at the origin, looks along +Z with +Y up and fills the whole screen; the
// expectations below depend on these defaults.
CameraView CameraAtOriginLookingForward() {
    return CameraView{};
}

// The z of a viewport point is the distance ahead of the camera in world units, here 10, and not a
// depth value squeezed between 0 and 1.
TEST(CameraProjection, CentreOfViewIsMiddleOfViewportAtItsDistance) {
    const glm::vec3 p = WorldToViewportPoint(CameraAtOriginLookingForward(), kScreen, {0, 0, 10});
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

// The middle of the 200 by 100 screen is (100, 50). Screen y grows upwards, so a point higher in
// the world has the larger y, unlike rows in an image read back from the renderer.
TEST(CameraProjection, RightAndUpInTheWorldAreRightAndUpOnScreen) {
    const CameraView camera = CameraAtOriginLookingForward();
    const glm::vec3 right = WorldToScreenPoint(camera, kScreen, {1, 0, 10});
    const glm::vec3 up = WorldToScreenPoint(camera, kScreen, {0, 1, 10});
    EXPECT_GT(right.x, 100.0f);
    EXPECT_NEAR(right.y, 50.0f, 1e-3f);
    EXPECT_GT(up.y, 50.0f);
}

// A quarter turn about +Y carries +Z to +X. From x = 5, the point at x = 15 is therefore 10 units
// ahead, and the origin lies 5 units behind, which shows as a negative z.
TEST(CameraProjection, TurnedCameraSeesWhatIsInFrontOfIt) {
    CameraView camera;
    camera.position = {5, 0, 0};
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // faces +X
    const glm::vec3 p = WorldToViewportPoint(camera, kScreen, {15, 0, 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
    EXPECT_LT(WorldToViewportPoint(camera, kScreen, {0, 0, 0}).z, 0.0f);
}

// The rectangle is given in fractions of the screen from the bottom left. On 200 by 100 pixels it
// starts at (150, 75) and measures 50 by 25, so its centre is (150 + 25, 75 + 12.5) = (175, 87.5).
TEST(CameraProjection, ScreenPointsOfAViewportCameraLieInsideItsRectangle) {
    CameraView minimap;
    minimap.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    const glm::vec3 p = WorldToScreenPoint(minimap, kScreen, {0, 0, 10});
    EXPECT_NEAR(p.x, 175.0f, 1e-3f);
    EXPECT_NEAR(p.y, 87.5f, 1e-3f);
    const PixelRect rect = CameraPixelRect(minimap, kScreen);
    EXPECT_EQ(rect.x, 150);
    EXPECT_EQ(rect.y, 75);
    EXPECT_EQ(rect.width, 50);
    EXPECT_EQ(rect.height, 25);
}

struct RayCase {
    bool orthographic;
    glm::vec2 viewport;
};

class CameraRays : public ::testing::TestWithParam<RayCase> {};

// Makes the round trip from viewport point to ray and back. The camera is moved and turned about
// two axes so that a mistake in the order of the transforms can't cancel out as it would at the
// origin.
TEST_P(CameraRays, StartOnTheNearPlaneAndProjectBackToTheirViewportPoint) {
    CameraView camera;
    camera.position = {1, 2, 3};
    camera.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    camera.orthographic = GetParam().orthographic;
    const Ray ray = ViewportPointToRay(camera, kScreen, GetParam().viewport);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The z of a projected point is its distance ahead of the camera, so it must equal the near
    // clip distance where the ray begins.
    EXPECT_NEAR(WorldToViewportPoint(camera, kScreen, ray.origin).z, camera.nearClip, 1e-3f);
    // Any point further along the ray has to land on the same spot of the view; 25 units is far
    // enough for a slightly wrong direction to show.
    const glm::vec3 far = WorldToViewportPoint(camera, kScreen, ray.GetPoint(25.0f));
    EXPECT_NEAR(far.x, GetParam().viewport.x, 1e-3f);
    EXPECT_NEAR(far.y, GetParam().viewport.y, 1e-3f);
}

// The points off the centre matter most. A perspective ray leans away from the view axis there,
// whereas an orthographic one stays parallel to it and has its origin moved sideways instead.
INSTANTIATE_TEST_SUITE_P(Cases, CameraRays,
                         ::testing::Values(RayCase{false, {0.5f, 0.5f}}, RayCase{false, {0.1f, 0.9f}},
                                           RayCase{true, {0.5f, 0.5f}}, RayCase{true, {0.8f, 0.2f}}));

// Turning by -90 degrees about +Y carries +Z to -X. The parameterised tests above run under the
// prefix "Cases/", so this plain test forms a separate suite despite the shared name.
TEST(CameraRays, ThroughTheViewCentreGoForward) {
    CameraView camera;
    camera.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));  // faces -X
    const Ray ray = ViewportPointToRay(camera, kScreen, {0.5f, 0.5f});
    EXPECT_NEAR(ray.direction.x, -1.0f, 1e-5f);
}

// The rectangle covers the right half, x from 100 to 200 on a 200 pixel screen. Screen point (150,
// 50) is its centre and must give the same ray as viewport point (0.5, 0.5).
TEST(CameraRays, FromAScreenPointMatchTheViewportPointOfTheCameraRectangle) {
    CameraView minimap;
    minimap.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    const Ray fromScreen = ScreenPointToRay(minimap, kScreen, {150, 50});
    const Ray fromViewport = ViewportPointToRay(minimap, kScreen, {0.5f, 0.5f});
    EXPECT_NEAR(glm::distance(fromScreen.direction, fromViewport.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(fromScreen.origin, fromViewport.origin), 0.0f, 1e-5f);
}

// ---------------------------------------------------------------- offscreen rendering

using Rgba = std::array<int, 4>;

// Googletest builds a new fixture object for each test, so changes to the camera or the red
// material don't carry over. The static window and renderer do, and with them whatever a test
// leaves registered or created there.
class OffscreenRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto created = Window::Create({"render test", 160, 120, false, false});
        // A fatal failure here leaves the function before the renderer is built. The pointer stays
        // null, and SetUp then fails each test before its body can use it.
        ASSERT_TRUE(created.window) << created.error;
        // The suite takes over ownership from the smart pointer; TearDownTestSuite deletes the
        // window.
        window_ = created.window.release();
        renderer_ = new Renderer(*window_);
    }
    static void TearDownTestSuite() {
        // The renderer was built on the window, so it has to go first.
        delete renderer_;
        delete window_;
        // FogModes inherits these statics and runs as a suite of its own, with its own setup.
        // Clearing them keeps a failed setup there from leaving pointers to deleted objects.
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(renderer_);
        // Several tests compare the counters with exact numbers although the renderer is shared,
        // so each one needs a frame of its own.
        renderer_->BeginFrame();
        camera_.position = {0, 0, -5};
        camera_.backgroundColor = {0, 0, 1, 1};
        red_.shader = ShaderKind::Unlit;
        red_.color = {1, 0, 0, 1};
    }

    Renderer& renderer() { return *renderer_; }

    // Pixel at (x, y) in the read-back frame, x from the left, y from the top, as fractions.
    Rgba PixelAt(const Image& frame, float x, float y) {
        // Fractions are scaled to the last valid column and row, so 1.0 stays inside the image.
        // With 160 columns, 0.5 gives int(79.5) = 79.
        const std::uint8_t* p = frame.At(int(x * (frame.width - 1)), int(y * (frame.height - 1)));
        return {p[0], p[1], p[2], p[3]};
    }

    // The matrix scales first and moves afterwards, so the size doesn't shift the position. With
    // the default edge of 2 at the origin, the near face is at z = -1, 4 units from the camera at
    // z = -5.
    void SubmitBox(const DrawMaterial& material, glm::vec3 position, float size = 2.0f, int layer = 0) {
        renderer().Submit(renderer().primitive(PrimitiveType::Box), material,
                          glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(size)), layer);
    }

    // Uses the camera as it stands at the time of the call, so tests must change its fields before
    // this.
    Image Render(const SceneLighting& lighting = {}) {
        renderer().RenderCamera(camera_, lighting);
        return renderer().ReadFrame();
    }

    static Window* window_;
    static Renderer* renderer_;
    CameraView camera_;
    DrawMaterial red_;
};

Window* OffscreenRendering::window_ = nullptr;
Renderer* OffscreenRendering::renderer_ = nullptr;

// Compares red, green and blue only; the alpha in the expected values is not checked. The
// tolerance allows for rounding when fractions become bytes.
void ExpectColor(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << "channel " << c << " of (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
    }
}

TEST_F(OffscreenRendering, DrawsARedBoxBeforeTheBlueClearColour) {
    SubmitBox(red_, {0, 0, 0});
    const Image frame = Render();
    ASSERT_EQ(frame.width, 160);
    ASSERT_EQ(frame.height, 120);
    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {255, 0, 0, 255});
    ExpectColor(PixelAt(frame, 0.02f, 0.02f), {0, 0, 255, 255});
    ExpectColor(PixelAt(frame, 0.98f, 0.98f), {0, 0, 255, 255});
}

// The box reaches from z = -11 to -9 while the camera looks along +Z from -5. The counter shows
// that it was left out before drawing, which the pixel alone could not tell.
TEST_F(OffscreenRendering, DrawsNothingBehindTheCamera) {
    SubmitBox(red_, {0, 0, -10});
    const Image frame = Render();
    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {0, 0, 255, 255});
    EXPECT_EQ(renderer().stats().objectsDrawn, 0);
}

TEST_F(OffscreenRendering, LightsFacesTowardsTheSunAndLeavesOthersAmbient) {
    // The shader keeps its default here, as an unlit material would ignore the sun.
    DrawMaterial white;
    white.color = {1, 1, 1, 1};
    SubmitBox(white, {0, 0, 0});
    SceneLighting lighting;
    lighting.environment.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    lighting.sun = {true, {0, 0, 1}, {1, 0.5f, 0.5f, 1}, 0.5f};  // shines along +Z, onto our face
    // Ambient plus sun colour times intensity: red is 0.2 + 1 * 0.5 = 0.7, or 179 of 255, and
    // green and blue are 0.2 + 0.5 * 0.5 = 0.45, or 115.
    ExpectColor(PixelAt(Render(lighting), 0.5f, 0.5f), {179, 115, 115, 255});

    renderer().BeginFrame();
    SubmitBox(white, {0, 0, 0});
    lighting.sun.direction = {0, 0, -1};  // from behind the box
    // The visible face now points away from the light, so only the ambient 0.2 * 255 = 51 remains.
    ExpectColor(PixelAt(Render(lighting), 0.5f, 0.5f), {51, 51, 51, 255});
}

struct FogCase {
    const char* name;
    FogMode mode;
    float start, end, density;
    float keep;  // fraction of the surface colour left at the box face, 4 units away
};

// The base is already a test fixture, so the parameter comes from the interface class;
// TestWithParam would bring in a second one.
class FogModes : public OffscreenRendering, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogModes, BlendTheSurfaceTowardsTheFogColour) {
    SubmitBox(red_, {0, 0, 0});
    SceneLighting lighting;
    lighting.environment.fog = true;
    lighting.environment.fogColor = {0, 1, 0, 1};
    lighting.environment.fogMode = GetParam().mode;
    lighting.environment.fogStartDistance = GetParam().start;
    lighting.environment.fogEndDistance = GetParam().end;
    lighting.environment.fogDensity = GetParam().density;
    const Image frame = Render(lighting);
    const float k = GetParam().keep;
    // What the surface loses the fog gains: for "Exponential", k is about 0.67, giving 171 red and
    // 84 green. At k = 0.5 both round up to 128, which the tolerance absorbs.
    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {int(std::lround(255 * k)), int(std::lround(255 * (1 - k))), 0, 255});
    // The clear colour is not fogged.
    ExpectColor(PixelAt(frame, 0.02f, 0.02f), {0, 0, 255, 255});
}

// At distance 4, linear fog keeps (end - 4) / (end - start), held between 0 and 1: (8 - 4) / 8 =
// 0.5 halfway. Exponential fog keeps exp(-0.1 * 4), and the squared form exp(-(0.2 * 4)^2) =
// exp(-0.64). The names become part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Modes, FogModes,
                         ::testing::Values(FogCase{"LinearBeforeStart", FogMode::Linear, 5, 10, 0, 1.0f},
                                           FogCase{"LinearHalfway", FogMode::Linear, 0, 8, 0, 0.5f},
                                           FogCase{"LinearPastEnd", FogMode::Linear, 0, 2, 0, 0.0f},
                                           FogCase{"Exponential", FogMode::Exponential, 0, 0, 0.1f, std::exp(-0.4f)},
                                           FogCase{"ExponentialSquared", FogMode::ExponentialSquared, 0, 0, 0.2f,
                                                   std::exp(-0.64f)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(OffscreenRendering, FogSwitchedOffLeavesTheSurfaceColour) {
    SubmitBox(red_, {0, 0, 0});
    SceneLighting lighting;
    lighting.environment.fog = false;
    lighting.environment.fogMode = FogMode::Linear;
    // The box face at 4 units lies well past this end, so fog applied in spite of the switch would
    // show in the pixel.
    lighting.environment.fogEndDistance = 1.0f;
    ExpectColor(PixelAt(Render(lighting), 0.5f, 0.5f), {255, 0, 0, 255});
}

// Both boxes are submitted once and offered to both cameras. The green one, 20 units up, is
// outside the main view, so green can appear only through the second camera.
TEST_F(OffscreenRendering, SecondCameraDrawsIntoItsCornerOverTheMainView) {
    SubmitBox(red_, {0, 0, 0});
    DrawMaterial green;
    green.shader = ShaderKind::Unlit;
    green.color = {0, 1, 0, 1};
    SubmitBox(green, {0, 20, 0}, 2.0f);
    renderer().RenderCamera(camera_, {});

    CameraView minimap;
    minimap.position = {0, 20, -5};  // looks at the green box only
    // Measured from the bottom, this is the top right corner: columns 120 to 159 and the top 30
    // rows of the 160 by 120 frame. PixelAt counts from the top, so the centre is at 1 - 0.875 =
    // 0.125. The second pass must clear only this area, or the main view would be lost.
    minimap.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    minimap.backgroundColor = {1, 1, 1, 1};
    renderer().RenderCamera(minimap, {});
    const Image frame = renderer().ReadFrame();

    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {255, 0, 0, 255});        // main view untouched
    ExpectColor(PixelAt(frame, 0.875f, 0.125f), {0, 255, 0, 255});    // minimap centre (top right)
    ExpectColor(PixelAt(frame, 0.99f, 0.01f), {255, 255, 255, 255});  // minimap background
    ExpectColor(PixelAt(frame, 0.70f, 0.125f), {0, 0, 255, 255});     // just left of the minimap
    ExpectColor(PixelAt(frame, 0.875f, 0.30f), {0, 0, 255, 255});     // just below it
    EXPECT_EQ(renderer().stats().cameraPasses, 2);
}

TEST_F(OffscreenRendering, DepthOnlyCameraKeepsThePictureBelow) {
    // With nothing submitted, this pass just paints the blue background that the next frame has to
    // keep.
    renderer().RenderCamera(camera_, {});
    renderer().BeginFrame();
    SubmitBox(red_, {0, 0, 0}, 0.5f);
    // Set after the first pass, because that one still had to clear the colour. The small box then
    // covers the middle and leaves the corner to the older picture.
    camera_.clearFlags = CameraClearFlags::Depth;
    const Image frame = Render();
    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {255, 0, 0, 255});
    ExpectColor(PixelAt(frame, 0.1f, 0.1f), {0, 0, 255, 255});
}

TEST_F(OffscreenRendering, CameraSkipsLayersOutsideItsCullingMask) {
    SubmitBox(red_, {0, 0, 0}, 2.0f, /*layer=*/3);
    // Bit n of the mask stands for layer n, so this lets through every layer but 3.
    camera_.cullingMask = ~(1u << 3);
    ExpectColor(PixelAt(Render(), 0.5f, 0.5f), {0, 0, 255, 255});
}

TEST_F(OffscreenRendering, NearerObjectsHideFartherOnes) {
    DrawMaterial green = red_;
    green.color = {0, 1, 0, 1};
    SubmitBox(green, {0, 0, 0}, 1.0f);  // submitted first but nearer
    // Its near face is at z = 1.5, 6.5 units from the camera, against 4.5 for the green one. Being
    // larger and submitted later, it would cover the green box if order alone decided.
    SubmitBox(red_, {0, 0, 3}, 3.0f);
    ExpectColor(PixelAt(Render(), 0.5f, 0.5f), {0, 255, 0, 255});
}

TEST_F(OffscreenRendering, TexturesShowUprightAndUnmirrored) {
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    const Image picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    DrawMaterial textured;
    textured.shader = ShaderKind::Unlit;
    textured.texture = renderer().CreateTexture(picture, {false, false});
    EXPECT_EQ(renderer().textureSize(textured.texture), glm::ivec2(2, 2));
    SubmitBox(textured, {0, 0, 0}, 3.0f);
    // The usual blue is also the colour of the bottom left texel; black matches none of the four,
    // so a missing box can't pass.
    camera_.backgroundColor = {0, 0, 0, 1};
    const Image frame = Render();
    ExpectColor(PixelAt(frame, 0.4f, 0.4f), {255, 0, 0, 255});
    ExpectColor(PixelAt(frame, 0.6f, 0.4f), {0, 255, 0, 255});
    ExpectColor(PixelAt(frame, 0.4f, 0.6f), {0, 0, 255, 255});
    ExpectColor(PixelAt(frame, 0.6f, 0.6f), {255, 255, 255, 255});
}

TEST_F(OffscreenRendering, TransparentMaterialsBlendOverTheBackground) {
    DrawMaterial glass = red_;
    glass.color = {1, 0, 0, 0.5f};
    glass.transparent = true;
    SubmitBox(glass, {0, 0, 0});
    // Half red over full blue gives (0.5, 0, 0.5). Only the near face may blend: if the far side
    // of the box were drawn too, red would rise to 0.75.
    ExpectColor(PixelAt(Render(), 0.5f, 0.5f), {128, 0, 128, 255}, 3);
}

TEST_F(OffscreenRendering, TransparentObjectsDrawFarthestFirstWhateverTheOrderGiven) {
    DrawMaterial nearGreen = red_, farRed = red_;
    nearGreen.color = {0, 1, 0, 0.5f};
    farRed.color = {1, 0, 0, 0.5f};
    nearGreen.transparent = farRed.transparent = true;
    // The nearer box is submitted first on purpose. Blended in that order, the result would be
    // (0.5, 0.25, 0.25) instead.
    SubmitBox(nearGreen, {0, 0, -2}, 1.0f);
    SubmitBox(farRed, {0, 0, 1}, 1.0f);
    // Red over blue first, then green over both: (0.25, 0.5, 0.25).
    ExpectColor(PixelAt(Render(), 0.5f, 0.5f), {64, 128, 64, 255}, 3);
}

TEST_F(OffscreenRendering, BatchesObjectsThatShareMeshTextureAndShader) {
    for (int i = 0; i < 100; ++i) {
        DrawMaterial m = red_;
        m.color = {i / 100.0f, 0, 0, 1};  // colours differ: still one batch
        SubmitBox(m, {float(i % 10) - 5, float(i / 10) - 5, 20}, 0.5f);
    }
    renderer().Submit(renderer().primitive(PrimitiveType::Sphere), red_, glm::translate(glm::mat4(1.0f), {0, 0, 10}));
    Render();
    EXPECT_EQ(renderer().stats().objectsSubmitted, 101);
    // One call for the hundred boxes, which differ only in colour and place, and one for the
    // sphere, which has another mesh.
    EXPECT_EQ(renderer().stats().drawCalls, 2);
}

TEST_F(OffscreenRendering, DrawsRoundShapesWithFewerFacetsWhenSmallOnScreen) {
    const MeshHandle sphere = renderer().primitive(PrimitiveType::Sphere);
    renderer().Submit(sphere, red_, glm::scale(glm::mat4(1.0f), glm::vec3(4.0f)));  // fills view
    renderer().Submit(sphere, red_, glm::translate(glm::mat4(1.0f), {0, 0, 60}));   // a few pixels
    const Image frame = Render();
    // Without detail levels both spheres would share one batch and the count would be 1.
    EXPECT_EQ(renderer().stats().drawCalls, 2);  // same key, two detail levels
    ExpectColor(PixelAt(frame, 0.5f, 0.5f), {255, 0, 0, 255});
}

TEST_F(OffscreenRendering, OverlayPassesDrawAfterTheCamerasUntilRemoved) {
    SubmitBox(red_, {0, 0, 0});
    int calls = 0;
    glm::ivec2 seenSize{0};
    const auto id = renderer().AddOverlayPass([&](glm::ivec2 size) {
        ++calls;
        seenSize = size;
    });
    renderer().RenderCamera(camera_, {});
    renderer().RenderOverlays();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSize, glm::ivec2(160, 120));
    // The pass refers to local variables of this test while the renderer lives on for the whole
    // suite, so it has to be removed before the test returns.
    renderer().RemoveOverlayPass(id);
    renderer().RenderOverlays();
    EXPECT_EQ(calls, 1);
}

TEST_F(OffscreenRendering, ScreenshotsSaveTheFrameAsPng) {
    SubmitBox(red_, {0, 0, 0});
    const Image frame = Render();
    const testing_support::TempFolder folder("arpg-render");
    const auto path = folder / "shot.png";
    // An empty string means success; otherwise the text is the error.
    ASSERT_EQ(SavePng(frame, path.string()), "");
    const ImageLoadResult loaded = LoadImageFile(path.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image.width, frame.width);
    EXPECT_EQ(loaded.image.height, frame.height);
    // PNG compression is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(loaded.image.pixels, frame.pixels);
}

TEST(ImageFiles, ReportUnreadableFilesWithTheirName) {
    const ImageLoadResult missing = LoadImageFile("/nonexistent/picture.png");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("/nonexistent/picture.png"), std::string::npos);
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    // Bytes that aren't an image must produce a failed result, as a missing file does, and not an
    // exception.
    EXPECT_FALSE(DecodeImage(garbage, sizeof garbage, "garbage.png").ok());
}

}  // namespace
}  // namespace engine
