/*
 * Turns device events and scripted presses into input state that stays constant for a whole frame.
 * The Feed functions only record what happened since the last frame; BeginFrame then latches
 * controls, gamepad axes, mouse motion, named axes and touches, in an order where later steps read
 * the results of earlier ones. The Get functions read the latched values, so queries within one
 * frame agree with each other. Scripted input goes through the same feed and touch functions as
 * real devices, with a list of timed holds that BeginFrame expires first and ages last.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"
#include "engine/input/InputEvents.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Frame times are sums of 1/60 steps; a hold of 2 s must not gain a frame from rounding.
constexpr float kTimeEpsilon = 1e-5f;
// Deflection at which a stick or trigger counts as a held button. It is compared with the merged
// axis value before dead zone and sensitivity.
constexpr float kGamepadHeldThreshold = 0.5f;

// Keeps the sign of the winner: 0.3 and -0.9 give -0.9. On a tie the first argument wins.
float LargerMagnitude(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}

}  // namespace

Input::Input(InputBindings bindings, LogFn log) : log_(std::move(log)) {
    SetBindings(std::move(bindings));
}

// The log callback keeps a reference to the world, so the world must outlive this object.
Input::Input(World& world, InputBindings bindings)
    : Input(std::move(bindings), [&world](const std::string& line) { world.log().Warning(line); }) {
    world_ = &world;
}

// Does nothing without a world; an Input built from bindings alone is advanced by calling
// BeginFrame directly.
void Input::FrameBegin() {
    if (world_) BeginFrame(world_->time().unscaledDeltaTime);
}

Input& InstallInput(World& world) {
    InputBindingsResult loaded = LoadInputBindings((world.assets().contentDir() / "input.json").string());
    // A load error is logged, but the subsystem is still installed with whatever bindings the
    // result carries.
    if (!loaded.ok()) world.log().Error(loaded.error);
    return world.AddSubsystem<Input>(world, std::move(loaded.bindings));
}

// Rebuilds the control table with one extra slot per axis after the physical controls: with 112
// physical controls, axis 0 gets slot 112 and axis 1 slot 113. Those slots are what HoldAxis
// presses. All held state is reset, and pending scripted holds are dropped because their indices
// belong to the old table.
void Input::SetBindings(InputBindings bindings) {
    axes_.clear();
    axisIndex_.clear();
    scriptedHolds_.clear();
    controls_.assign(kPhysicalControlCount + bindings.axes.size(), ControlState{});
    keyAliases_ = std::move(bindings.keys);
    for (auto& binding : bindings.axes) {
        AxisState axis;
        axis.scripted = Control{static_cast<std::uint16_t>(kPhysicalControlCount + axes_.size())};
        // Must run before the move below, which empties the binding's own list.
        for (const auto& analog : binding.analog) axis.analog.push_back({analog});
        axis.binding = std::move(binding);
        axisIndex_.emplace(axis.binding.name, axes_.size());
        axes_.push_back(std::move(axis));
    }
}

InputBindings Input::bindings() const {
    InputBindings out;
    for (const AxisState& a : axes_) out.axes.push_back(a.binding);
    out.keys = keyAliases_;
    return out;
}

// Replaces only the digital controls of existing axes and the control lists of existing aliases.
// Analog sources, sensitivity and held state stay, because the tables are not rebuilt. An unknown
// axis name is warned about and skipped, while an unknown alias key is skipped silently.
void Input::Rebind(const InputBindings& bindings) {
    for (const AxisBinding& b : bindings.axes) {
        if (AxisState* axis = FindAxis(b.name)) {
            axis->binding.positive = b.positive;
            axis->binding.negative = b.negative;
        }
    }
    for (const KeyAlias& k : bindings.keys) {
        auto it =
            std::find_if(keyAliases_.begin(), keyAliases_.end(), [&](const KeyAlias& a) { return a.key == k.key; });
        if (it != keyAliases_.end()) it->controls = k.controls;
    }
}

// The lowest index wins when several controls went down in one frame, so keys come before mouse
// buttons and those before gamepad buttons. Scripted axis slots lie past the loop's end and are
// not reported.
std::optional<Control> Input::PressedControl() const {
    for (int i = 0; i < kPhysicalControlCount; ++i)
        if (controls_[i].pressed) return Control{static_cast<std::uint16_t>(i)};
    return std::nullopt;
}

// --- Frame --------------------------------------------------------------------------------------

void Input::BeginFrame(float unscaledDeltaTime) {
    // Runs before the latch so that a hold which has run out is seen as released in this same
    // frame.
    ExpireScriptedHolds();
    LatchControls();

    // Merges the pads by strongest deflection, starting from zero so that a removed pad leaves
    // nothing behind.
    std::fill(std::begin(gamepadAxes_), std::end(gamepadAxes_), 0.0f);
    for (const auto& pad : gamepads_) {
        for (int a = 0; a < kGamepadAxisCount; ++a) {
            gamepadAxes_[a] = LargerMagnitude(gamepadAxes_[a], pad.axes[a]);
        }
    }
    // Motion events add up between frames and are consumed once here, so several small moves in
    // one frame read as their sum.
    mouseDelta_ = pendingMouseDelta_;
    mouseScroll_ = pendingMouseScroll_;
    pendingMouseDelta_ = glm::vec2(0.0f);
    pendingMouseScroll_ = glm::vec2(0.0f);

    // Needs the latched controls, merged gamepad axes and mouse deltas from the steps above.
    for (auto& axis : axes_) UpdateAxis(axis, unscaledDeltaTime);
    LatchTouches();
    // Comes last so that the frame just latched counts as held time; a slide position set here is
    // seen by the next frame.
    AgeScriptedHolds(unscaledDeltaTime);
}

void Input::LatchControls() {
    for (auto& c : controls_) {
        // Edges are kept apart from the level, so a tap that starts and ends between two frames
        // still reads as pressed and released, with held false.
        c.held = c.down;
        c.pressed = c.wentDown;
        c.released = c.wentUp;
        c.wentDown = c.wentUp = false;
    }
    // Adds the state of the other controls to the aliased key. Because held, pressed and released
    // were just recomputed from the device state, the merge does not stick from frame to frame.
    // Aliases are handled in list order, so one that reads another aliased key sees its merged
    // state only if that key came earlier.
    for (const KeyAlias& alias : keyAliases_) {
        ControlState& key = controls_[Control::Of(alias.key).index];
        for (Control other : alias.controls) {
            const ControlState& c = controls_[other.index];
            key.held = key.held || c.held;
            key.pressed = key.pressed || c.pressed;
            key.released = key.released || c.released;
        }
    }
}

// Mouse sources return this frame's distance times sensitivity, with no dead zone. Gamepad sources
// drop values inside the dead zone and stretch the rest to start from zero, avoiding a jump at its
// edge: with dead = 0.2, a reading of -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, then -0.5 once the
// sign is restored. Of the gamepad axes, only the right stick gets the look settings.
float Input::ReadAnalog(const AnalogBinding& binding) const {
    switch (binding.source) {
        case AnalogSource::MouseX:
            return mouseDelta_.x * binding.sensitivity * look_.mouseSensitivity;
        case AnalogSource::MouseY:
            return mouseDelta_.y * binding.sensitivity * look_.mouseSensitivity * (look_.invertMouse ? -1.0f : 1.0f);
        case AnalogSource::MouseWheel:
            return mouseScroll_.y * binding.sensitivity;
        default:
            break;
    }
    float v = gamepadAxes_[static_cast<int>(GamepadAxisOf(binding.source))];
    float magnitude = std::abs(v);
    if (magnitude < binding.dead) return 0.0f;
    float rescaled = (magnitude - binding.dead) / (1.0f - binding.dead);
    float look = 1.0f;
    if (binding.source == AnalogSource::GamepadRightX) look = look_.stickSensitivity;
    if (binding.source == AnalogSource::GamepadRightY)
        look = look_.stickSensitivity * (look_.invertStick ? -1.0f : 1.0f);
    return std::copysign(rescaled, v) * binding.sensitivity * look;
}

// Combines keys, the scripted slot and analog sources into one axis. The digital part eases toward
// its target over time, while the analog part is taken as it is.
void Input::UpdateAxis(AxisState& axis, float deltaTime) {
    const AxisBinding& b = axis.binding;
    bool positiveHeld = false;
    bool negativeHeld = false;
    axis.held = axis.pressed = axis.released = false;
    auto visit = [&](Control control, bool& directionHeld) {
        const ControlState& s = controls_[control.index];
        directionHeld = directionHeld || s.held;
        axis.pressed = axis.pressed || s.pressed;
        axis.released = axis.released || s.released;
    };
    for (Control c : b.positive) visit(c, positiveHeld);
    for (Control c : b.negative) visit(c, negativeHeld);
    // Opposite directions held together cancel to 0, yet the axis still counts as held as a
    // button.
    float target = float(positiveHeld) - float(negativeHeld);
    bool scriptedHeld = false;
    visit(axis.scripted, scriptedHeld);
    // The scripted value adds to the keys: 0.5 scripted plus a held positive key is clamped to 1.
    if (scriptedHeld) target = std::clamp(target + axis.scriptedValue, -1.0f, 1.0f);
    axis.held = positiveHeld || negativeHeld || scriptedHeld;

    if (target != 0.0f) {
        // A negative product means the axis still leans the other way. With snap, going from 0.8
        // toward -1 restarts at 0 instead of first passing back through the positive values.
        if (b.snap && axis.digital * target < 0.0f) axis.digital = 0.0f;
        axis.digital = MoveTowards(axis.digital, target, b.sensitivity * deltaTime);
    } else {
        axis.digital = MoveTowards(axis.digital, 0.0f, b.gravity * deltaTime);
    }

    float analog = 0.0f;
    for (auto& a : axis.analog) {
        analog = LargerMagnitude(analog, ReadAnalog(a.binding));
        // Mouse motion and wheel contribute a value but do not act as buttons.
        if (!IsGamepadSource(a.binding.source)) continue;
        float raw = gamepadAxes_[static_cast<int>(GamepadAxisOf(a.binding.source))];
        // Tests the magnitude, so either direction of a stick counts. The stored flag from the
        // previous frame gives the edges; a stick thrown from -0.9 to 0.9 between two frames stays
        // held and makes no new press.
        bool held = std::abs(raw) >= kGamepadHeldThreshold;
        axis.pressed = axis.pressed || (held && !a.held);
        axis.released = axis.released || (!held && a.held);
        axis.held = axis.held || held;
        a.held = held;
    }
    // Ties go to the digital side, so an idle stick never hides a key.
    axis.value = std::abs(analog) > std::abs(axis.digital) ? analog : axis.digital;
    // Uses the unsmoothed target, so a key gives its full value on the first frame.
    axis.raw = std::abs(analog) > std::abs(target) ? analog : target;
}

// --- Named axes and buttons ---------------------------------------------------------------------

const Input::AxisState* Input::FindAxis(std::string_view name) const {
    auto it = axisIndex_.find(name);
    if (it == axisIndex_.end()) {
        WarnUnknown("input axis", name);
        return nullptr;
    }
    return &axes_[it->second];
}

Input::AxisState* Input::FindAxis(std::string_view name) {
    // Casting const away is sound because this overload is only reached on a non-const object.
    return const_cast<AxisState*>(std::as_const(*this).FindAxis(name));
}

// Reports a name once, since callers may ask for it every frame. Axes and keys share the set, so a
// name already reported as one is not reported again as the other.
void Input::WarnUnknown(std::string_view what, std::string_view name) const {
    if (warned_.find(name) != warned_.end()) return;
    warned_.emplace(name);
    if (log_) log_("Input: unknown " + std::string(what) + " \"" + std::string(name) + "\"");
}

// Does not warn, unlike the getters, so it can be used to probe for an axis.
bool Input::HasAxis(std::string_view name) const {
    return axisIndex_.contains(name);
}

// An unknown axis reads as 0 after the warning, as if nothing were touched.
float Input::GetAxis(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    return axis ? axis->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    return axis ? axis->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    return axis && axis->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    return axis && axis->pressed;
}

bool Input::GetButtonUp(std::string_view name) const {
    const AxisState* axis = FindAxis(name);
    return axis && axis->released;
}

// --- Keys and mouse -----------------------------------------------------------------------------

const Input::ControlState* Input::FindControl(std::string_view name) const {
    auto control = ControlFromName(name);
    if (!control) {
        WarnUnknown("key", name);
        return nullptr;
    }
    return &controls_[control->index];
}

bool Input::GetKey(std::string_view name) const {
    const ControlState* c = FindControl(name);
    return c && c->held;
}

bool Input::GetKeyDown(std::string_view name) const {
    const ControlState* c = FindControl(name);
    return c && c->pressed;
}

bool Input::GetKeyUp(std::string_view name) const {
    const ControlState* c = FindControl(name);
    return c && c->released;
}

bool Input::GetMouseButton(int button) const {
    // The range check matters because the table is flat: button 5 would land on the first gamepad
    // button.
    return button >= 0 && button < kMouseButtonCount && controls_[Control::OfMouse(button).index].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && controls_[Control::OfMouse(button).index].pressed;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && controls_[Control::OfMouse(button).index].released;
}

// --- Cursor -------------------------------------------------------------------------------------

void Input::SetCursorLockState(CursorLockMode mode) {
    // An unchanged mode returns early, so setting it every frame does not reach the platform each
    // time.
    if (mode == cursorLock_) return;
    cursorLock_ = mode;
    ApplyCursorToPlatform(cursorLock_, cursorVisible_);
}

void Input::SetCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    ApplyCursorToPlatform(cursorLock_, cursorVisible_);
}

// --- Device feed --------------------------------------------------------------------------------

void Input::FeedControl(Control control, bool down) {
    ControlState& c = controls_[control.index];
    if (c.down == down) return;
    c.down = down;
    (down ? c.wentDown : c.wentUp) = true;
    // The left mouse button doubles as a touch. It starts at the last fed mouse position, so
    // motion should be fed before the button.
    if (control == Control::OfMouse(0)) {
        if (down) {
            BeginTouch({TouchSource::Mouse, 0}, mousePosition_);
        } else {
            EndTouch({TouchSource::Mouse, 0}, mousePosition_);
        }
    }
}

void Input::FeedMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtonCount) FeedControl(Control::OfMouse(button), down);
}

void Input::FeedMouseMotion(glm::vec2 position, glm::vec2 delta) {
    mousePosition_ = position;
    pendingMouseDelta_ += delta;
    MoveTouch({TouchSource::Mouse, 0}, position);
}

// Notches add up until the next BeginFrame consumes them.
void Input::FeedMouseWheel(glm::vec2 notches) {
    pendingMouseScroll_ += notches;
}

void Input::FeedFingerDown(std::int64_t finger, glm::vec2 position) {
    BeginTouch({TouchSource::Finger, finger}, position);
}

void Input::FeedFingerMotion(std::int64_t finger, glm::vec2 position) {
    MoveTouch({TouchSource::Finger, finger}, position);
}

void Input::FeedFingerUp(std::int64_t finger, glm::vec2 position) {
    EndTouch({TouchSource::Finger, finger}, position);
}

void Input::FeedGamepadButton(std::int32_t pad, GamepadButton button, bool down) {
    auto it = std::find_if(gamepads_.begin(), gamepads_.end(), [pad](const GamepadState& g) { return g.id == pad; });
    // The first event from a pad creates its entry, so there is no separate connect step.
    if (it == gamepads_.end()) it = gamepads_.insert(gamepads_.end(), GamepadState{pad});
    it->buttons[static_cast<int>(button)] = down;
    // Pads share one control per button, so it goes up only when no pad holds it: if two pads
    // press A and one lets go, A stays held.
    bool anyDown = std::any_of(gamepads_.begin(), gamepads_.end(),
                               [button](const GamepadState& g) { return g.buttons[static_cast<int>(button)]; });
    FeedControl(Control::Of(button), anyDown);
}

void Input::FeedGamepadAxis(std::int32_t pad, GamepadAxis axis, float value) {
    auto it = std::find_if(gamepads_.begin(), gamepads_.end(), [pad](const GamepadState& g) { return g.id == pad; });
    if (it == gamepads_.end()) it = gamepads_.insert(gamepads_.end(), GamepadState{pad});
    it->axes[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::FeedGamepadRemoved(std::int32_t pad) {
    // Releases the buttons before the entry goes, otherwise a button held at removal would stay
    // down. The loop may create an entry for an unknown pad, which the erase below removes again.
    for (int b = 0; b < kGamepadButtonCount; ++b) FeedGamepadButton(pad, GamepadButton(b), false);
    std::erase_if(gamepads_, [pad](const GamepadState& g) { return g.id == pad; });
}

// --- Touches ------------------------------------------------------------------------------------

Input::TouchRecord* Input::FindTouch(TouchSource source) {
    for (auto& r : touchRecords_) {
        if (r.source == source && !r.endPending && !r.finished) return &r;
    }
    return nullptr;
}

// Gives the lowest number not in use: with 0 and 2 taken, the result is 1. A finished touch keeps
// its number until the next latch removes it, so a number is not reused while its Ended phase is
// still visible.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(touchRecords_.begin(), touchRecords_.end(),
                                [id](const TouchRecord& r) { return r.touch.fingerId == id; });
        if (!used) return id;
    }
}

void Input::BeginTouch(TouchSource source, glm::vec2 position) {
    // A second begin from a source whose touch is still active is ignored.
    if (FindTouch(source)) return;
    TouchRecord record;
    record.source = source;
    record.touch.fingerId = FreeFingerId();
    record.touch.position = position;
    record.latest = position;
    touchRecords_.push_back(record);
}

void Input::MoveTouch(TouchSource source, glm::vec2 position) {
    // Only the latest position is stored; the visible position and delta change at the latch.
    if (TouchRecord* r = FindTouch(source)) r->latest = position;
}

void Input::EndTouch(TouchSource source, glm::vec2 position) {
    if (TouchRecord* r = FindTouch(source)) {
        r->latest = position;
        r->endPending = true;
    }
}

// Publishes one phase per touch and frame. A tap that begins and ends before frame 1 shows Began
// in frame 1 and Ended in frame 2, and is removed in frame 3. Finished records are erased at the
// start so that their Ended state lasts a full frame.
void Input::LatchTouches() {
    std::erase_if(touchRecords_, [](const TouchRecord& r) { return r.finished; });
    touches_.clear();
    for (auto& r : touchRecords_) {
        Touch& t = r.touch;
        if (r.beganPending) {
            // A touch that also ended before this frame still shows its Began frame first.
            r.beganPending = false;
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
            // Movement before the first visible frame is folded into the starting position, with a
            // zero delta.
            t.position = r.latest;
        } else {
            t.deltaPosition = r.latest - t.position;
            t.position = r.latest;
            if (r.endPending) {
                t.phase = TouchPhase::Ended;
                r.finished = true;
            } else {
                t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        touches_.push_back(t);
    }
}

// --- Scripted input -----------------------------------------------------------------------------

void Input::PressAfresh(Control control) {
    // A press right after another one (two "press" steps in a row) is a release and a new
    // press within one frame, as fast fingers do.
    FeedControl(control, false);
    FeedControl(control, true);
}

void Input::ScheduleRelease(ScriptedHold hold) {
    // Drops the older timer for this control, which would otherwise cut the new hold short.
    // Touches have their own ids and need no such check.
    if (!hold.isTouch) CancelRelease(hold.control);
    scriptedHolds_.push_back(hold);
}

void Input::CancelRelease(Control control) {
    std::erase_if(scriptedHolds_, [control](const ScriptedHold& h) { return !h.isTouch && h.control == control; });
}

void Input::ExpireScriptedHolds() {
    // The predicate also feeds the releases. This works because neither FeedControl nor EndTouch
    // changes scriptedHolds_ while it is being filtered.
    std::erase_if(scriptedHolds_, [this](const ScriptedHold& h) {
        // Requires at least one latched frame, so a hold of 0 seconds is still seen as held once.
        if (h.framesHeld < 1 || h.secondsLeft > kTimeEpsilon) return false;
        if (h.isTouch) {
            TouchSource source{TouchSource::Script, h.touch};
            if (TouchRecord* r = FindTouch(source)) EndTouch(source, r->latest);
        } else {
            FeedControl(h.control, false);
        }
        return true;
    });
}

void Input::AgeScriptedHolds(float deltaTime) {
    for (auto& h : scriptedHolds_) {
        ++h.framesHeld;
        h.secondsLeft -= deltaTime;
        if (h.isTouch && h.slideTo) {
            // Arrive one frame early, so the last frame held reads the end point.
            const float span = std::max(h.seconds - deltaTime, kTimeEpsilon);
            // For a 0.3 s slide at 0.1 s a frame, span is 0.2: the frames read the start, the
            // halfway point and the end, and the touch ends on the fourth.
            const float done = std::clamp((h.seconds - h.secondsLeft) / span, 0.0f, 1.0f);
            MoveTouch({TouchSource::Script, h.touch}, h.slideFrom + (*h.slideTo - h.slideFrom) * done);
        }
    }
}

// Presses the axis's own scripted slot rather than one of its keys, so it works whatever the axis
// is bound to. The value is clamped to -1..1 and applies while the slot is held.
bool Input::HoldAxis(std::string_view name, float value, float seconds) {
    AxisState* axis = FindAxis(name);
    if (!axis) return false;
    axis->scriptedValue = std::clamp(value, -1.0f, 1.0f);
    PressAfresh(axis->scripted);
    ScheduleRelease(ScriptedHold::OfControl(axis->scripted, seconds));
    return true;
}

// Releases only the scripted slot; keys or sticks that are physically held keep the axis held.
bool Input::ReleaseButton(std::string_view name) {
    AxisState* axis = FindAxis(name);
    if (!axis) return false;
    CancelRelease(axis->scripted);
    FeedControl(axis->scripted, false);
    return true;
}

bool Input::HoldKey(std::string_view name, float seconds) {
    auto control = ControlFromName(name);
    if (!control) {
        WarnUnknown("key", name);
        return false;
    }
    // Uses the same state as the real device, so a device release of that key ends the hold early.
    // Holding "mouse 0" also starts a touch.
    PressAfresh(*control);
    ScheduleRelease(ScriptedHold::OfControl(*control, seconds));
    return true;
}

bool Input::SetKeyHeld(std::string_view name, bool held) {
    auto control = ControlFromName(name);
    if (!control) {
        WarnUnknown("key", name);
        return false;
    }
    // Removes any timed release, so the key stays as set here until another event changes it.
    // Repeating the same state makes no new press.
    CancelRelease(*control);
    FeedControl(*control, held);
    return true;
}

void Input::MovePointer(glm::vec2 position) {
    // The delta is worked out from the old position before the call stores the new one.
    FeedMouseMotion(position, position - mousePosition_);
}

void Input::TouchAt(glm::vec2 position, float seconds, std::optional<glm::vec2> to) {
    // A fresh id per call lets several scripted touches run at once, each with its own timer and
    // path.
    std::int64_t id = nextScriptTouch_++;
    BeginTouch({TouchSource::Script, id}, position);
    ScriptedHold hold = ScriptedHold::OfTouch(id, seconds);
    hold.slideFrom = position;
    // Without an end point the touch stays where it began until its time runs out.
    hold.slideTo = to;
    ScheduleRelease(hold);
}

}  // namespace engine
