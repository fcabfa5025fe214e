/*
 * Translates SDL events into the Input feed calls, and sends the game's cursor state the other
 * way, to SDL. HandleInputEvent takes one event at a time, maps SDL's key, button and axis numbers
 * to the engine's own and drops those without a counterpart. Positions are turned from SDL's
 * top-left origin to the bottom-left one with the screen size stored in Input. Window size events
 * update that size, so they have to be handled in order with the pointer and finger events that
 * follow them.
 */
#include "engine/input/InputEvents.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

// In the order of Key.
// clang-format off
constexpr std::array<SDL_Scancode, kKeyCount> kKeyScancodes = {
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F,
    SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
    SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R,
    SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X,
    SDL_SCANCODE_Y, SDL_SCANCODE_Z,
    SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
    SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9,
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10,
    SDL_SCANCODE_F11, SDL_SCANCODE_F12,
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_TAB,
    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_DELETE, SDL_SCANCODE_INSERT, SDL_SCANCODE_HOME,
    SDL_SCANCODE_END, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN,
    SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_CAPSLOCK,
    SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_SLASH, SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_GRAVE,
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_ENTER,
};
// clang-format on

// Scan code -> key, or -1 for keys the game has no name for.
const std::array<int, SDL_NUM_SCANCODES>& KeysByScancode() {
    // Built on the first call by inverting kKeyScancodes, then reused. The filler is -1 because 0
    // is a real key index, that of the first entry, SDL_SCANCODE_A.
    static const auto table = [] {
        std::array<int, SDL_NUM_SCANCODES> t;
        t.fill(-1);
        for (int k = 0; k < kKeyCount; ++k) t[kKeyScancodes[k]] = k;
        return t;
    }();
    return table;
}

// SDL numbers mouse buttons from 1 (left, middle, right, X1, X2).
int MouseButtonIndex(Uint8 sdlButton) {
    // Subtracting 1 would not do: SDL has middle as 2 and right as 3, while Input has right as 1
    // and middle as 2.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

glm::vec2 FromWindow(const Input& input, float x, float y) {
    // In a window 480 high, y = 100 from the top becomes 380 from the bottom.
    return {x, static_cast<float>(input.screenSize().y) - y};
}

glm::vec2 FromTouchFraction(const Input& input, float x, float y) {
    glm::vec2 size(input.screenSize());
    // SDL gives fingers as fractions of the window, so in 640x480 the point (0.25, 0.25) becomes
    // (160, 360).
    return {x * size.x, (1.0f - y) * size.y};
}

void HandleControllerAxis(Input& input, const SDL_ControllerAxisEvent& e) {
    // Input keeps kGamepadAxisCount values per pad, so a higher number has no slot. The cast below
    // needs GamepadAxis to follow SDL's numbering.
    if (e.axis >= kGamepadAxisCount) return;
    auto axis = static_cast<GamepadAxis>(e.axis);
    float value = static_cast<float>(e.value) / 32767.0f;
    // SDL reports sticks with down positive; the game reads up as positive.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) value = -value;
    input.FeedGamepadAxis(e.which, axis, value);
}

}  // namespace

void HandleInputEvent(Input& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-down events while a key stays down; only the real
            // change is fed.
            if (event.key.repeat) return;
            // Scan codes name the physical key, so bindings keep their place on the keyboard
            // whatever the layout.
            int key = KeysByScancode()[event.key.keysym.scancode];
            if (key >= 0) input.FeedKey(Key(key), event.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.FeedMouseMotion(FromWindow(input, float(event.motion.x), float(event.motion.y)),
                                  {float(event.motion.xrel), -float(event.motion.yrel)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int button = MouseButtonIndex(event.button.button);
            if (button < 0) return;
            // The position goes first so that a touch started by the left button begins where the
            // click happened. The zero delta keeps the click from counting as motion.
            input.FeedMouseMotion(FromWindow(input, float(event.button.x), float(event.button.y)), glm::vec2(0.0f));
            input.FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With a flipped wheel SDL reports the opposite sign, and multiplying by -1 restores
            // the usual direction.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.FeedMouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            return;
        }
        case SDL_FINGERDOWN:
            input.FeedFingerDown(event.tfinger.fingerId, FromTouchFraction(input, event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            input.FeedFingerMotion(event.tfinger.fingerId, FromTouchFraction(input, event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERUP:
            input.FeedFingerUp(event.tfinger.fingerId, FromTouchFraction(input, event.tfinger.x, event.tfinger.y));
            return;
        // `which` is a device index in this event only; the other controller events carry the
        // instance id, under which Input keeps the pad.
        case SDL_CONTROLLERDEVICEADDED:
            // Opening is what makes SDL deliver the pad's events; SDL closes it on shutdown.
            SDL_GameControllerOpen(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The lookup gives null for a pad that is not open, so the close is conditional, but
            // Input is told of the removal either way.
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
                SDL_GameControllerClose(pad);
            }
            input.FeedGamepadRemoved(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button >= kGamepadButtonCount) return;
            input.FeedGamepadButton(event.cbutton.which, GamepadButton(event.cbutton.button),
                                    event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerAxis(input, event.caxis);
            return;
        case SDL_WINDOWEVENT:
            // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, whereas
            // RESIZED leaves out the latter.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input.SetScreenSize({event.window.data1, event.window.data2});
            }
            return;
        default:
            return;
    }
}

void ApplyCursorToPlatform(CursorLockMode mode, bool visible) {
    // Without the video subsystem, as in a run with no window, there is no cursor to change.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    // The grab belongs to a window, so it is set on the one under the pointer, and any mode but
    // Confined releases it. There may be no such window, hence the null test.
    if (SDL_Window* window = SDL_GetMouseFocus()) {
        SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
