/*
 * Sends made-up SDL events through the real event pump and checks whether the pointer is locked
 * and hidden. Each test starts as in play, locked and invisible; Escape or focus loss frees the
 * pointer, and a click locks it again only while time runs. Push queues one event and pumps at
 * once, so a check straight after it sees the result.
 */
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/app/EventPump.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// The platform's events through the event pump, with SDL's video running offscreen.
class CursorThroughEvents : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        // Drops events raised by starting video, so they cannot mix with the pushed ones.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input.SetCursorLockState(CursorLockMode::Locked);
        input.SetCursorVisible(false);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        pump.FrameBegin();
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        return e;
    }
    static SDL_Event Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        return e;
    }
    static SDL_Event Click() {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        return e;
    }

    testing_support::TestWorld world;
    // Declaration order matters: the world comes first, and Input is in it before the pump is
    // built.
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    EventPump pump{world};
};

TEST_F(CursorThroughEvents, EscapeAndFocusLossFreeThePointerAndAClickDuringPlayTakesItBack) {
    // Each round ends locked again, which is the state the next release needs.
    for (const SDL_Event& release : {Key(SDLK_ESCAPE), Window(SDL_WINDOWEVENT_FOCUS_LOST)}) {
        Push(release);
        EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
        EXPECT_TRUE(input.cursorVisible());
        Push(Click());
        EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
        EXPECT_FALSE(input.cursorVisible());
    }
}

TEST_F(CursorThroughEvents, AClickWhileAWindowPausesTheGameLeavesThePointerFree) {
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    world.time().timeScale = 0;
    Push(Click());
    EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
    world.time().timeScale = 1;
}

TEST_F(CursorThroughEvents, AWindowThatFreedThePointerKeepsItFreeUntilPlayResumes) {
    input.SetCursorLockState(CursorLockMode::None);  // a pausing window freed it
    world.time().timeScale = 0;
    // The pointer is already free here, so Escape must not make the following click lock it.
    Push(Key(SDLK_ESCAPE));
    Push(Click());
    EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
    world.time().timeScale = 1;
}

}  // namespace
}  // namespace engine
