// The phone's application events as SDL sends them (on Android from the activity's pause and
// resume), through the event pump to the lifecycle.

#include <SDL2/SDL.h>

#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/app/EventPump.h"
#include "engine/app/Lifecycle.h"
#include "engine/store/Settings.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class LifecycleEvents : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Sends the events as one batch, the way SDL queues a pair, and runs the pump once.
    void Send(std::initializer_list<Uint32> types) {
        for (Uint32 type : types) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        }
        pump.FrameBegin();
    }

    testing_support::TempFolder folder{"arpg-lifecycle-events"};
    testing_support::TestWorld world;
    Settings& settings = world.AddSubsystem<Settings>(world, folder.path());
    Lifecycle& lifecycle = world.AddSubsystem<Lifecycle>(world);
    EventPump pump{world};
};

TEST_F(LifecycleEvents, TheBackgroundPairPausesAndCommitsOnceAndTheForegroundResumes) {
    world.time().timeScale = 0.5f;
    settings.store().SetInt("Level", 7);  // written this frame, not yet committed

    Send({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    EXPECT_TRUE(lifecycle.inBackground());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_FALSE(settings.store().HasPendingChanges()) << "committed before the system may end the app";

    Send({SDL_APP_WILLENTERFOREGROUND});
    EXPECT_TRUE(lifecycle.inBackground()) << "only the arrival in the foreground resumes";

    Send({SDL_APP_DIDENTERFOREGROUND});
    EXPECT_FALSE(lifecycle.inBackground());
    EXPECT_EQ(world.time().timeScale, 0.5f) << "the scale the game had, not the paused one";
}

}  // namespace
}  // namespace engine
