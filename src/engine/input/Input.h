#pragma once

// Player input: named axes and buttons, keys, the mouse, touches and the cursor state.
//
// Input is a snapshot per frame. Devices (the window's event loop, see InputEvents.h) and
// scripts feed it at any time; BeginFrame(unscaledDeltaTime), called in the frame-begin phase,
// turns what arrived since the last frame into this frame's state. Everything read during the
// frame is that snapshot, so every component sees the same input.
//
// Semantics, as players of such games expect:
// - Held / pressed / released: a control is held while it is down at the frame begin;
//   pressed (Down) and released (Up) are true for exactly the one frame in which it went down or
//   up. A tap that goes down and up between two frames reads pressed and released in the same
//   frame, and not held.
// - Named axes (InputBindings.h): the digital target is +1 while a positive control is held,
//   -1 while a negative one is, 0 when neither or both are. GetAxis moves toward a non-zero target
//   at `sensitivity` units per second and back toward 0 at `gravity` units per second; with
//   `snap`, pressing the opposite direction first jumps the value to 0. GetAxisRaw is the
//   unsmoothed target (-1, 0 or 1; a scripted hold's own value). Analog sources are not smoothed: a mouse source is the
//   frame's mouse delta times its sensitivity, a gamepad source the stick value past its dead
//   zone (rescaled to 0..1) times its sensitivity. When both give a value, the larger in
//   magnitude wins (in GetAxis and GetAxisRaw alike).
// - Named buttons: GetButton is true while any control of the entry is held (either direction),
//   or a gamepad source of the entry is pushed at least half way; Down / Up when any of them
//   went down / up this frame.
// - Smoothing uses the frame's unscaled delta time, so menus work while time is paused.
// - Screen positions (mouse, touches) are in window pixels with the origin at the bottom-left
//   corner, y up. The mouse also acts as one touch while its left button is held, so touch
//   controls work with a mouse on the desktop. (Mouse events that the platform synthesises from
//   real touches are ignored, so a finger is never counted twice.)
// - Keys: a key reads held / pressed / released also through the other controls that the
//   bindings' `keys` table gives it (a gamepad button standing in for "e").
// - Unknown axis, button or key names read as 0 / false and write one log line per name.
//
// Scripted input (tests, the script runner) goes through the same paths as devices: a scripted
// hold of "Vertical" behaves like holding a key bound to it, with the same smoothing and the same
// pressed/released frames. Scripted holds last whole frames: at least one, then until `seconds`
// of unscaled frame time have passed. A timed hold or press of something still held by the
// script releases and presses it again, so two presses in a row count as two.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Subsystem.h"
#include "engine/input/Controls.h"
#include "engine/input/InputBindings.h"

namespace engine {

class World;

/// How the look axes turn, as the player sets it: a multiplier on the mouse and on the
/// gamepad's right stick, and whether each reads its vertical motion upside down.
struct LookTuning {
    float mouseSensitivity = 1.0f;
    float stickSensitivity = 1.0f;
    bool invertMouse = false;
    bool invertStick = false;
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    /// Small number, stable for the life of the touch; the lowest free one is given out.
    int fingerId = 0;
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode : std::uint8_t {
    None,      ///< free cursor
    Locked,    ///< held in the window and hidden from motion (relative motion only)
    Confined,  ///< kept inside the window
};

class Input : public Subsystem {
public:
    /// Where unknown-name warnings go (the world's log).
    using LogFn = std::function<void(const std::string&)>;

    /// A free-standing input state; the owner calls BeginFrame.
    explicit Input(InputBindings bindings = {}, LogFn log = {});
    /// The input subsystem of `world`: logs there and latches in FrameBegin with the frame's
    /// unscaled delta time.
    Input(World& world, InputBindings bindings);

    void FrameBegin() override;

    /// Replaces the table of named axes; their state starts from rest.
    void SetBindings(InputBindings bindings);

    /// The table in use (with any rebinding applied).
    InputBindings bindings() const;
    /// Swaps in other controls for the named entries and keys of `bindings` while keeping
    /// what is held and the axes' values: the player rebinding in the middle of a session.
    /// Entries or keys `bindings` does not name keep their controls.
    void Rebind(const InputBindings& bindings);

    void SetLookTuning(const LookTuning& tuning) { look_ = tuning; }
    const LookTuning& lookTuning() const { return look_; }

    /// The first physical control (key, mouse button, gamepad button) that went down this
    /// frame, for "press the new key".
    std::optional<Control> PressedControl() const;

    /// Latches everything fed since the last call into this frame's state.
    void BeginFrame(float unscaledDeltaTime);

    // --- Named axes and buttons ---------------------------------------------------------------
    bool HasAxis(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // --- Keys (also any digital control by name: "mouse 0", "gamepad a") -------------------
    bool GetKey(Key key) const { return controls_[Control::Of(key).index].held; }
    bool GetKeyDown(Key key) const { return controls_[Control::Of(key).index].pressed; }
    bool GetKeyUp(Key key) const { return controls_[Control::Of(key).index].released; }
    bool GetKey(std::string_view name) const;
    /// Any physical control went down this frame.
    bool GetControlDown(Control c) const { return c.index < controls_.size() && controls_[c.index].pressed; }
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // --- Mouse ----------------------------------------------------------------------------------
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// Motion during the last frame (right and up positive), also while the cursor is locked.
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    /// Wheel notches during the last frame (y: away from the player positive).
    glm::vec2 mouseScrollDelta() const { return mouseScroll_; }
    /// 0 left, 1 right, 2 middle, 3 and 4 the side buttons; other numbers read false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // --- Touches ----------------------------------------------------------------------------
    /// Touches of this frame, in the order they began; an ended touch is reported for one
    /// frame with phase Ended and then disappears.
    std::span<const Touch> touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The i-th touch of this frame; i must be below touchCount().
    const Touch& GetTouch(int i) const { return touches_[i]; }

    // --- Cursor ----------------------------------------------------------------------------
    CursorLockMode cursorLockState() const { return cursorLock_; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorLockState(CursorLockMode mode);
    void SetCursorVisible(bool visible);

    // --- Screen ------------------------------------------------------------------------------
    /// Window size in pixels; needed to place touches reported in window fractions.
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
    glm::ivec2 screenSize() const { return screenSize_; }

    // --- Device feed (the platform layer; scripted input uses the same calls) ---------------
    /// Any digital control; the left mouse button also drives the mouse touch.
    void FeedControl(Control control, bool down);
    void FeedKey(Key key, bool down) { FeedControl(Control::Of(key), down); }
    /// Mouse buttons 0..4; other numbers are ignored.
    void FeedMouseButton(int button, bool down);
    /// New pointer position (bottom-left origin) and the motion that led there.
    void FeedMouseMotion(glm::vec2 position, glm::vec2 delta);
    void FeedMouseWheel(glm::vec2 notches);
    /// Fingers by the platform's id; positions in pixels, bottom-left origin.
    void FeedFingerDown(std::int64_t finger, glm::vec2 position);
    void FeedFingerMotion(std::int64_t finger, glm::vec2 position);
    void FeedFingerUp(std::int64_t finger, glm::vec2 position);
    /// Gamepads by the platform's instance id; several pads are merged (any button, the
    /// strongest axis).
    void FeedGamepadButton(std::int32_t pad, GamepadButton button, bool down);
    void FeedGamepadAxis(std::int32_t pad, GamepadAxis axis, float value);
    void FeedGamepadRemoved(std::int32_t pad);

    // --- Scripted input ------------------------------------------------------------------------
    // Each returns false (and logs) for an unknown name.

    /// Holds the named axis or button at `value` (-1..1) for `seconds` (at least one frame),
    /// as if a control bound to it were held: smoothed, pressed on the first frame, released
    /// after the last. A new hold of the same axis replaces the old one (pressing it afresh).
    bool HoldAxis(std::string_view name, float value, float seconds);
    /// Presses the named button for exactly one frame.
    bool PressButton(std::string_view name) { return HoldAxis(name, 1.0f, 0.0f); }
    /// Holds the named button until ReleaseButton.
    bool HoldButton(std::string_view name) { return HoldAxis(name, 1.0f, std::numeric_limits<float>::infinity()); }
    bool ReleaseButton(std::string_view name);
    /// Holds a key or other digital control ("e", "left shift", "mouse 1") for `seconds` (at
    /// least one frame).
    bool HoldKey(std::string_view name, float seconds);
    /// Presses a key or other digital control for exactly one frame.
    bool PressKey(std::string_view name) { return HoldKey(name, 0.0f); }
    /// Holds or releases a key or other digital control until changed again.
    bool SetKeyHeld(std::string_view name, bool held);
    /// Moves the mouse pointer (bottom-left origin); the motion counts as mouse delta.
    void MovePointer(glm::vec2 position);
    /// A finger on `position` for `seconds` (at least one frame), then lifted; with `to`, the
    /// finger slides there at an even pace, arriving in the frame before it lifts.
    void TouchAt(glm::vec2 position, float seconds, std::optional<glm::vec2> to = {});

private:
    struct ControlState {
        bool down = false;      // current device state
        bool wentDown = false;  // since the last frame begin
        bool wentUp = false;
        bool held = false;  // this frame
        bool pressed = false;
        bool released = false;
    };

    struct AnalogState {
        AnalogBinding binding;
        bool held = false;  // gamepad source pushed at least half way, this frame
    };

    struct AxisState {
        AxisBinding binding;
        std::vector<AnalogState> analog;
        Control scripted;  // a virtual control only scripts press, one per axis
        float scriptedValue = 0.0f;
        float digital = 0.0f;  // smoothed value of the digital controls
        float value = 0.0f;
        float raw = 0.0f;
        bool held = false;
        bool pressed = false;
        bool released = false;
    };

    /// Where a touch comes from: a platform finger, the mouse, or a script.
    struct TouchSource {
        enum Kind : std::uint8_t { Finger, Mouse, Script } kind = Finger;
        std::int64_t id = 0;
        friend bool operator==(const TouchSource&, const TouchSource&) = default;
    };

    struct TouchRecord {
        TouchSource source;
        Touch touch;
        glm::vec2 latest{0.0f};  // position fed since the frame begin
        bool beganPending = true;
        bool endPending = false;
        bool finished = false;  // Ended was reported; dropped at the next frame begin
    };

    /// A scripted control or touch held for a time, released at a later frame begin.
    struct ScriptedHold {
        bool isTouch = false;
        Control control;         // when not a touch
        std::int64_t touch = 0;  // script touch id, when a touch
        float secondsLeft = 0.0f;
        int framesHeld = 0;
        // A sliding touch: from where to where, over how long.
        std::optional<glm::vec2> slideTo;
        glm::vec2 slideFrom{0.0f};
        float seconds = 0.0f;

        static ScriptedHold OfControl(Control c, float seconds) {
            ScriptedHold h;
            h.control = c;
            h.secondsLeft = seconds;
            return h;
        }
        static ScriptedHold OfTouch(std::int64_t id, float seconds) {
            ScriptedHold h;
            h.isTouch = true;
            h.touch = id;
            h.secondsLeft = seconds;
            h.seconds = seconds;
            return h;
        }
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    const AxisState* FindAxis(std::string_view name) const;
    AxisState* FindAxis(std::string_view name);
    const ControlState* FindControl(std::string_view name) const;
    void WarnUnknown(std::string_view what, std::string_view name) const;

    void ExpireScriptedHolds();
    void AgeScriptedHolds(float deltaTime);
    void PressAfresh(Control control);
    void ScheduleRelease(ScriptedHold hold);
    void CancelRelease(Control control);
    void LatchControls();
    void UpdateAxis(AxisState& axis, float deltaTime);
    float ReadAnalog(const AnalogBinding& binding) const;
    void LatchTouches();

    void BeginTouch(TouchSource source, glm::vec2 position);
    void MoveTouch(TouchSource source, glm::vec2 position);
    void EndTouch(TouchSource source, glm::vec2 position);
    TouchRecord* FindTouch(TouchSource source);
    int FreeFingerId() const;

    World* world_ = nullptr;
    LogFn log_;
    std::vector<AxisState> axes_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> axisIndex_;
    std::vector<ControlState> controls_;  // physical controls, then one virtual per axis
    std::vector<KeyAlias> keyAliases_;
    mutable std::unordered_set<std::string, NameHash, std::equal_to<>> warned_;

    struct GamepadState {
        std::int32_t id = 0;
        bool buttons[kGamepadButtonCount] = {};
        float axes[kGamepadAxisCount] = {};
    };
    std::vector<GamepadState> gamepads_;
    float gamepadAxes_[kGamepadAxisCount] = {};  // merged, this frame

    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 mouseScroll_{0.0f};
    glm::vec2 pendingMouseDelta_{0.0f};
    glm::vec2 pendingMouseScroll_{0.0f};

    std::vector<TouchRecord> touchRecords_;
    std::vector<Touch> touches_;
    std::int64_t nextScriptTouch_ = 0;

    std::vector<ScriptedHold> scriptedHolds_;

    LookTuning look_;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    glm::ivec2 screenSize_{640, 480};
};

/// Adds the Input subsystem to `world` with the bindings of <content>/input.json. A bindings
/// file that cannot be read is logged as an error and leaves no named axes.
Input& InstallInput(World& world);

}  // namespace engine
