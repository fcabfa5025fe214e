#pragma once
// MobileJoyStickC: an on-screen joystick made of a thumb picture (the GuiTexture on its object)
// over a background picture. A finger that touches the thumb takes it and drags it within a
// square of the thumb's own size around its rest place; `position` reports the thumb's offset
// from the rest centre, −1..1 on each axis, after the dead zone. As a touch pad the thumb is an
// invisible area instead (faintly shown while held) and `position` is the finger's offset from
// where it came down, over half the area's size.
//
// The player's movement and animation read it like the joystick widget (`joyStick`). Each
// joystick follows its own finger: a second finger elsewhere (an attack button, the
// camera's stick) neither takes it nor resets it, and a finger taken by one joystick is let go
// by every other. Taps within `tapTimeDelta` of each other count up in `tapCount`.
//
// Set-up lays the joystick out for the screen: on screens wider than 900 pixels the thumb moves
// to `LargScreenX` from the left (its background following by the same amount); with
// `alignRightScreen` both are mirrored to the right edge (and raised by a ninth of the screen
// height on wide screens). Like the other touch controls it removes itself (and its background)
// once the player is gone, is hidden (and reads 0) while the touch controls are not shown, and
// survives map loads from the first frame it shows.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/StickInput.h"

namespace engine {
class GuiTexture;
struct Touch;
}  // namespace engine

namespace game {

class MobileJoyStickC;

/// What every joystick of a world shares: the list of them (to hand a finger from one to
/// another) and the tap window.
class MobileJoysticks : public engine::Subsystem {
public:
    std::vector<MobileJoyStickC*> joysticks;
    float tapTimeDelta = 0.3f;  // seconds within which touches count as repeated taps

    static MobileJoysticks& Of(engine::World& world);
};

/// The area in which the thumb's corner may move.
struct Boundary {
    engine::vec2 min{0, 0};
    engine::vec2 max{0, 0};

    static void Describe(engine::TypeBuilder<Boundary>& t) {
        t.Field("min", &Boundary::min).Field("max", &Boundary::max);
    }
};

class MobileJoyStickC : public engine::Component, public StickInput {
public:
    engine::ObjectRef player;  // the object tagged "Player" when not set
    bool touchPad = false;
    engine::Rect touchZone{0, 0, 0, 0};  // a touch pad's area (its picture's rectangle)
    engine::vec2 deadZone{0, 0};
    bool normalize = false;  // rescale values past the dead zone to 0..1
    engine::vec2 position{0, 0};
    int tapCount = 0;
    int lastFingerId = -1;  // the finger holding the joystick; -1 for none
    float tapTimeWindow = 0;
    engine::vec2 fingerDownPos{0, 0};
    engine::Ref<engine::GuiTexture> gui;   // the thumb; its own at setup
    engine::Rect defaultRect{0, 0, 0, 0};  // the thumb's rest rectangle
    Boundary guiBoundary;
    engine::vec2 guiTouchOffset{0, 0};  // half the thumb's size
    engine::vec2 guiCenter{0, 0};       // the thumb's rest centre
    engine::ObjectRef joyBackground;    // the background picture
    bool alignRightScreen = false;
    int LargScreenX = 300;
    int LargScreenVar = 0;

    /// Puts the thumb back and lets go of the finger.
    void ResetJoystick();
    bool IsFingerDown() const { return lastFingerId != -1; }
    /// What the movement reads: `position`.
    engine::vec2 StickPosition() const override { return position; }
    /// Shown while the touch controls are (see TouchControlsShown).
    bool StickShown() const override;
    /// Lets go if this joystick holds `fingerId`.
    void LatchedFinger(int fingerId);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MobileJoyStickC>& t);

private:
    void LayOut(engine::vec2 screen);
    /// Shows or hides the thumb and its background as the touch controls are; false while hidden.
    bool ShowAsSet();
    bool OnThumb(const engine::Touch& touch) const;
    void Latch(const engine::Touch& touch);
    void Follow(const engine::Touch& touch);
    void SetAlpha(float alpha);
    void ApplyDeadZone();
    bool setUp_ = false;
};

}  // namespace game
