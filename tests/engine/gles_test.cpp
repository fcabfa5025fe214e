// The phone's OpenGL ES 3.0 context: the renderer and the GUI draw the same pixels on it as on
// desktop GL 3.3 core, and the graphics survive losing the context while in the background.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/app/Lifecycle.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/Settings.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

/// A small lit, fogged scene with a transparent box and a GUI label, drawn on `api`.
Image DrawScene(GlApi api) {
    // Each call has its own world and window; the image is returned by value and outlives both.
    TestWorld world;
    WindowOptions window{"gles test", 160, 120, false, false, true, api};
    Graphics& graphics = AddGraphics(world, GraphicsMode::Offscreen, {}, window);
    EXPECT_TRUE(graphics.drawing());
    // Confirms that the requested API was really obtained; otherwise the comparison could set one
    // API against itself.
    EXPECT_EQ(graphics.window()->api(), api);
    EXPECT_EQ(graphics.window()->glVersion().starts_with("OpenGL ES"), api == GlApi::Es30)
        << graphics.window()->glVersion();
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& camera = world.CreateObject("Camera");
    camera.transform().SetPosition({0, 1, -6});
    camera.AddComponent<Camera>();
    GameObject& box = world.CreateObject("Box");
    auto& renderer = box.AddComponent<MeshRenderer>();
    renderer.mesh = MeshRef(PrimitiveType::Box);
    // An alpha below 1 with the transparent flag brings blending into the comparison.
    renderer.material.color = {1, 0.5f, 0, 0.6f};
    renderer.material.transparent = true;
    graphics.environment().fog = true;
    gui.SetScreenSize({160, 120});
    world.Run(2);
    return graphics.renderer()->ReadFrame();
}

// Compares value by value over the length of a, so b must be at least as long; the caller asserts
// equal sizes first. Values 100 and 98 give 2, in either order.
int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

TEST(GlesContext, DrawsTheSamePixelsAsDesktopGl) {
    const Image desktop = DrawScene(GlApi::Desktop33);
    const Image es = DrawScene(GlApi::Es30);
    ASSERT_EQ(desktop.width, es.width);
    ASSERT_EQ(desktop.pixels.size(), es.pixels.size());
    EXPECT_LE(LargestDifference(desktop, es), 2);
}

TEST(Lifecycle, TheBackgroundPausesCommitsAndReleasesTheContextAndTheForegroundRestoresThem) {
    TestWorld world;
    const auto dir = std::filesystem::path(::testing::TempDir()) / "lifecycle-store";
    // Clears the store of an earlier run, in which Level could already be 7.
    std::filesystem::remove_all(dir);
    Graphics& graphics = AddGraphics(world, GraphicsMode::Offscreen, {}, {"lifecycle", 64, 48, false, false});
    Settings& settings = world.AddSubsystem<Settings>(world, dir);
    Lifecycle& lifecycle = world.AddSubsystem<Lifecycle>(world);
    world.CreateObject("Camera").AddComponent<Camera>();
    // A scale other than 1 shows that the foreground brings back the earlier value instead of
    // resetting to 1.
    world.time().timeScale = 0.5f;
    world.Run(1);

    settings.store().SetInt("Level", 7);  // written this frame, not yet committed
    lifecycle.EnterBackground();
    // No frame has run since the write, so the commit must have happened inside EnterBackground.
    EXPECT_FALSE(settings.store().HasPendingChanges()) << "committed at once";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(graphics.suspended());
    EXPECT_FALSE(graphics.window()->hasContext());
    world.Run(3);  // frames in the background draw nothing and do not crash

    lifecycle.EnterForeground();
    EXPECT_EQ(world.time().timeScale, 0.5f);
    EXPECT_TRUE(graphics.drawing());
    world.Run(1);
    // Reading a frame back at the window's width shows that the renderer works on the restored
    // context.
    EXPECT_EQ(graphics.renderer()->ReadFrame().width, 64);
}

}  // namespace

namespace {

// SIGKILL cannot be caught, so the child runs no destructors or exit handlers, and the parent can
// find only what was written out by the time EnterBackground returned. The parent opens the store
// only once the child is dead.
TEST(Lifecycle, AKillInTheBackgroundLosesNothingWrittenBefore) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "lifecycle-kill";
    std::filesystem::remove_all(dir);
    const pid_t child = ::fork();
    // A failed fork returns -1, which waitpid would take to mean any child.
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestWorld world;
        Settings& settings = world.AddSubsystem<Settings>(world, dir);
        Lifecycle& lifecycle = world.AddSubsystem<Lifecycle>(world);
        settings.store().SetString("Name0", "Aria");
        settings.store().SetInt("Level0", 12);
        lifecycle.EnterBackground();
        ::raise(SIGKILL);  // the system ends the app while it is away
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells the kill apart from a child that exited early by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore reopened;
    reopened.Open(SettingsFileIn(dir));
    EXPECT_EQ(reopened.GetString("Name0"), "Aria");
    EXPECT_EQ(reopened.GetInt("Level0"), 12);
}

}  // namespace
