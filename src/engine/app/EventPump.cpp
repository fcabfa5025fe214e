/*
 * Drains the SDL event queue at the start of a frame and offers each event to the subsystems the
 * world has. The checks in the loop are independent, so one event can reach several of them;
 * Escape, for instance, frees a locked cursor and still goes on to Input. After the loop, Input
 * receives the screen size, and its cursor state is applied to the platform if it differs from
 * what was last applied.
 */
#include "engine/app/EventPump.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/Lifecycle.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Text fields edit with what the platform composes as text, and Backspace with its repeats.
void FeedTyping(Gui& gui, const SDL_Event& event) {
    // Appended, since several text events can arrive in one frame.
    if (event.type == SDL_TEXTINPUT) gui.input().typed += event.text.text;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) ++gui.input().backspaces;
}

bool IsFullscreenToggle(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    // F11 works with any modifiers, Enter only with an Alt key held.
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

Window* WindowOf(World& world) {
    const Graphics* graphics = world.Get<Graphics>();
    return graphics ? graphics->window() : nullptr;
}

}  // namespace

void EventPump::KeepCursor(Input& input, const SDL_Event& event) {
    // Escape and a window losing focus give the pointer back to the desktop; a click into the
    // window while play runs (no window pausing it) takes it again.
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    const bool focusLost = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    // Only a cursor that was locked arms the relock, so a click never captures the pointer of a
    // game that left it free.
    if ((escape || focusLost) && input.cursorLockState() == CursorLockMode::Locked) {
        ReleaseCursor(input);
        relockOnClick_ = true;
    }
    // While the time scale is 0 the flag stays set: clicks in a pausing window leave the pointer
    // free, and the first click after play resumes locks it.
    if (event.type == SDL_MOUSEBUTTONDOWN && relockOnClick_ && world_.time().timeScale != 0) {
        relockOnClick_ = false;
        input.SetCursorLockState(CursorLockMode::Locked);
        input.SetCursorVisible(false);
    }
}

void ReleaseCursor(Input& input) {
    input.SetCursorLockState(CursorLockMode::None);
    input.SetCursorVisible(true);
}

void EventPump::FrameBegin() {
    // SDL_WasInit returns the subset of the asked subsystems that is running, so 0 means video was
    // not started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // no window: nothing to pump
    Input* input = world_.Get<Input>();
    Application* app = world_.Get<Application>();
    SDL_Event event;
    Gui* gui = world_.Get<Gui>();
    Lifecycle* lifecycle = world_.Get<Lifecycle>();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT && app) app->Quit();
        // Key repeats are ignored, or holding the key would flip the mode over and over.
        if (event.type == SDL_KEYDOWN && !event.key.repeat && IsFullscreenToggle(event.key.keysym)) {
            if (Window* window = WindowOf(world_)) window->SetFullscreen(!window->fullscreen());
        }
        if (input) KeepCursor(*input, event);
        // Both background events lead to the same call, so one switch away can call
        // EnterBackground twice.
        if (lifecycle && (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND))
            lifecycle->EnterBackground();
        if (lifecycle && event.type == SDL_APP_DIDENTERFOREGROUND) lifecycle->EnterForeground();
        if (input) HandleInputEvent(*input, event);
        if (gui) FeedTyping(*gui, event);
    }
    if (!input) return;
    // Passed on every frame, not on resize events, so Input follows a new size even when no event
    // came.
    if (const Graphics* graphics = world_.Get<Graphics>()) input->SetScreenSize(graphics->screenSize());
    const int mode = static_cast<int>(input->cursorLockState());
    // The state may have been changed by KeepCursor above or by other code since the last frame;
    // comparing with the stored copy catches both and spares the platform call when nothing
    // changed.
    if (mode != cursorMode_ || input->cursorVisible() != cursorVisible_) {
        cursorMode_ = mode;
        cursorVisible_ = input->cursorVisible();
        ApplyCursorToPlatform(input->cursorLockState(), cursorVisible_);
    }
}

}  // namespace engine
