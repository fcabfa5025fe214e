#include "engine/app/EventPump.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/Lifecycle.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Graphics.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Text fields edit with what the platform composes as text, and Backspace with its repeats.
void FeedTyping(Gui& gui, const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) gui.input().typed += event.text.text;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) ++gui.input().backspaces;
}

}  // namespace

void EventPump::FrameBegin() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // no window: nothing to pump
    Input* input = world_.Get<Input>();
    Application* app = world_.Get<Application>();
    SDL_Event event;
    Gui* gui = world_.Get<Gui>();
    Lifecycle* lifecycle = world_.Get<Lifecycle>();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT && app) app->Quit();
        if (lifecycle && (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND))
            lifecycle->EnterBackground();
        if (lifecycle && event.type == SDL_APP_DIDENTERFOREGROUND) lifecycle->EnterForeground();
        if (input) HandleInputEvent(*input, event);
        if (gui) FeedTyping(*gui, event);
    }
    if (!input) return;
    if (const Graphics* graphics = world_.Get<Graphics>()) input->SetScreenSize(graphics->screenSize());
    const int mode = static_cast<int>(input->cursorLockState());
    if (mode != cursorMode_ || input->cursorVisible() != cursorVisible_) {
        cursorMode_ = mode;
        cursorVisible_ = input->cursorVisible();
        ApplyCursorToPlatform(input->cursorLockState(), cursorVisible_);
    }
}

}  // namespace engine
