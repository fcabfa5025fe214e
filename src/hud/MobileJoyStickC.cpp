/*
 * Turns touches into a stick position from -1 to 1 on each axis, either as a thumb picture that
 * follows the finger or as a touch pad measured from where the finger came down. Start lays out
 * the pictures once; Update then latches a finger, follows it and applies the dead zone. Enabled
 * joysticks share a list in the world, through which a stick that latches a finger makes the
 * others let go of it.
 */
#include "hud/MobileJoyStickC.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/TouchControls.h"

namespace game {
namespace {

constexpr float kWideScreen = 900;
constexpr float kPadAlphaIdle = 0.025f;
constexpr float kPadAlphaHeld = 0.15f;

bool Lifted(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}

}  // namespace

MobileJoysticks& MobileJoysticks::Of(engine::World& world) {
    // The shared list is created on first request, so it does not matter which joystick is enabled
    // first.
    if (auto* shared = world.Get<MobileJoysticks>()) return *shared;
    return world.AddSubsystem<MobileJoysticks>();
}

void MobileJoyStickC::Describe(engine::TypeBuilder<MobileJoyStickC>& t) {
    using C = MobileJoyStickC;
    t.Field("player", &C::player)
        .Field("touchPad", &C::touchPad)
        .Field("touchZone", &C::touchZone)
        .Field("deadZone", &C::deadZone)
        .Field("normalize", &C::normalize)
        .Field("position", &C::position)
        .Field("tapCount", &C::tapCount)
        .Field("lastFingerId", &C::lastFingerId)
        .Field("tapTimeWindow", &C::tapTimeWindow)
        .Field("fingerDownPos", &C::fingerDownPos)
        .Field("gui", &C::gui)
        .Field("defaultRect", &C::defaultRect)
        .Field("guiBoundary", &C::guiBoundary)
        .Field("guiTouchOffset", &C::guiTouchOffset)
        .Field("guiCenter", &C::guiCenter)
        .Field("joyBackground", &C::joyBackground)
        .Field("alignRightScreen", &C::alignRightScreen)
        .Field("LargScreenX", &C::LargScreenX)
        .Field("LargScreenVar", &C::LargScreenVar)
        .Method("ResetJoystick", &C::ResetJoystick)
        .Method("IsFingerDown", &C::IsFingerDown)
        .Method("LatchedFinger", &C::LatchedFinger);
}

void MobileJoyStickC::OnEnable() {
    auto& list = MobileJoysticks::Of(world()).joysticks;
    // The check keeps a joystick from being listed twice when it is enabled again.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MobileJoyStickC::OnDisable() {
    // The list holds plain pointers, so a joystick has to leave it before it is destroyed, or
    // Latch would call into a dead object.
    std::erase(MobileJoysticks::Of(world()).joysticks, this);
}

void MobileJoyStickC::Start() {
    FindPlayer(world(), player);
    if (!gui) gui = gameObject().GetComponent<engine::GuiTexture>();
    if (!gui) {
        world().log().Error(gameObject().name() + ": a joystick needs a GuiTexture");
        return;
    }
    // LayOut has to come before ResetJoystick, which copies defaultRect into the picture. Without
    // a GuiTexture setUp_ stays false, and Update does no touch handling.
    LayOut(TouchScreenSize(world()));
    setUp_ = true;
    ResetJoystick();
}

// Shifts the rectangles in place, so it may run only once; a second call would move or mirror them
// again. With alignRightScreen the x is a distance from the right edge: on a screen 800 wide, x 60
// and width 100 become 640.
void MobileJoyStickC::LayOut(engine::vec2 screen) {
    const bool wide = screen.x > kWideScreen;
    const float raise = std::floor(screen.y / 9);
    engine::Rect& thumb = gui->pixelInset;
    if (wide) {
        // Has to be taken before thumb.x is overwritten. With LargScreenX 150 and x 60 it is 90,
        // the same shift the background gets below.
        LargScreenVar = LargScreenX - static_cast<int>(thumb.x);
        thumb.x = static_cast<float>(LargScreenX);
    }
    if (alignRightScreen) {
        thumb.x = screen.x - thumb.x - thumb.width;
        if (wide) thumb.y += raise;
    }
    gameObject().transform().SetParent(nullptr);
    if (engine::GameObject* background = joyBackground.get()) {
        if (auto* picture = background->GetComponent<engine::GuiTexture>()) {
            engine::Rect& r = picture->pixelInset;
            if (wide) r.x += static_cast<float>(LargScreenVar);
            if (alignRightScreen) {
                r.x = screen.x - r.x - r.width;
                if (wide) r.y += raise;
            }
        }
        background->transform().SetParent(nullptr);
    }
    defaultRect = thumb;
    if (!touchPad) {
        guiTouchOffset = {thumb.width * 0.5f, thumb.height * 0.5f};
        const engine::vec2 corner{thumb.x, thumb.y};
        guiCenter = corner + guiTouchOffset;
        // Lets the thumb's corner travel half its size each way: corner (60, 40) and size 100 give
        // a centre of (110, 90) and corner limits from (10, -10) to (110, 90).
        guiBoundary = {corner - guiTouchOffset, corner + guiTouchOffset};
    } else if (gui->texture) {
        touchZone = defaultRect;
    }
}

bool MobileJoyStickC::StickShown() const {
    return gui && gui->enabled() && gameObject().activeInHierarchy();
}

bool MobileJoyStickC::ShowAsSet() {
    // The player's setting may show or hide the touch controls at any time.
    const bool shown = TouchControlsShown(world());
    if (gui->enabled() != shown) {
        gui->SetEnabled(shown);
        if (auto* picture = joyBackground ? joyBackground->GetComponent<engine::GuiTexture>() : nullptr)
            picture->SetEnabled(shown);
        // Drops a latched finger on every switch, so a stick hidden in mid-drag does not keep its
        // last position.
        ResetJoystick();
    }
    // Kept across map loads once shown (with its background); never shown, it leaves with its map.
    if (shown && !gameObject().persistent()) {
        world().DontDestroyOnLoad(gameObject());
        if (joyBackground) world().DontDestroyOnLoad(*joyBackground);
    }
    return shown;
}

void MobileJoyStickC::SetAlpha(float alpha) {
    if (gui) gui->color.a = alpha;
}

// Returns the stick to rest. The tap count and its time window are left alone, so a second tap
// soon after lifting still counts as a double tap.
void MobileJoyStickC::ResetJoystick() {
    if (gui) gui->pixelInset = defaultRect;
    lastFingerId = -1;
    position = {0, 0};
    fingerDownPos = {0, 0};
    if (touchPad) SetAlpha(kPadAlphaIdle);
}

void MobileJoyStickC::LatchedFinger(int fingerId) {
    if (lastFingerId == fingerId) ResetJoystick();
}

bool MobileJoyStickC::OnThumb(const engine::Touch& touch) const {
    // Uses gui without a test; Update has returned by then if there is none.
    return touchPad ? touchZone.Contains(touch.position) : gui->HitTest(touch.position);
}

void MobileJoyStickC::Latch(const engine::Touch& touch) {
    if (touchPad) {
        SetAlpha(kPadAlphaHeld);
        fingerDownPos = touch.position;
    }
    lastFingerId = touch.fingerId;
    MobileJoysticks& shared = MobileJoysticks::Of(world());
    // The first press sets the count to 1 and opens the window; a press inside it raises the count
    // to 2 but does not extend the time.
    if (tapTimeWindow > 0) {
        ++tapCount;
    } else {
        tapCount = 1;
        tapTimeWindow = shared.tapTimeDelta;
    }
    for (MobileJoyStickC* other : shared.joysticks)
        if (other != this) other->LatchedFinger(touch.fingerId);
}

void MobileJoyStickC::Follow(const engine::Touch& touch) {
    if (touchPad) {
        const engine::vec2 half{touchZone.width * 0.5f, touchZone.height * 0.5f};
        const engine::vec2 offset = touch.position - fingerDownPos;
        // On a zone 200 wide, a drag of 50 pixels gives 0.5 and one of 150 is clamped to 1. A zone
        // without size gives 0 rather than a division by zero.
        position = {half.x > 0 ? std::clamp(offset.x / half.x, -1.0f, 1.0f) : 0.0f,
                    half.y > 0 ? std::clamp(offset.y / half.y, -1.0f, 1.0f) : 0.0f};
    } else {
        // Subtracting half the size centres the thumb under the finger, within the limits set by
        // LayOut.
        const engine::vec2 corner = glm::clamp(touch.position - guiTouchOffset, guiBoundary.min, guiBoundary.max);
        gui->pixelInset.x = corner.x;
        gui->pixelInset.y = corner.y;
    }
    if (Lifted(touch)) {
        ResetJoystick();
        world().log().Info("Joystick Reset.");
    }
}

// With a dead zone of 0.2 and normalize on, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes
// -0.5, so the value grows smoothly from 0. Without normalize 0.6 stays, and the output jumps from
// 0 to 0.2 at the edge. The test for dead below 1 prevents a division by zero.
void MobileJoyStickC::ApplyDeadZone() {
    for (int axis = 0; axis < 2; ++axis) {
        float& v = position[axis];
        const float dead = deadZone[axis];
        if (std::abs(v) < dead)
            v = 0;
        else if (normalize && dead < 1)
            v = std::copysign((std::abs(v) - dead) / (1 - dead), v);
    }
}

void MobileJoyStickC::Update() {
    if (!player) {
        // LayOut made the background a separate root object, so destroying this object would leave
        // it behind.
        if (joyBackground) world().Destroy(joyBackground.get());
        world().Destroy(&gameObject());
        return;
    }
    const engine::Input* input = world().Get<engine::Input>();
    if (!setUp_ || !gui || !input) return;
    // Comes before the touches are read, so hidden controls latch no finger.
    if (!ShowAsSet()) return;
    const float halfWidth = std::floor(TouchScreenSize(world()).x / 2);
    const auto touches = input->touches();
    // A finger coming down on the right half skips a frame: the first frame of a press there
    // belongs to the buttons and the camera.
    for (const engine::Touch& t : touches)
        if (t.position.x > halfWidth && t.phase == engine::TouchPhase::Began) return;

    if (tapTimeWindow > 0)
        tapTimeWindow -= world().time().deltaTime;
    else
        tapCount = 0;

    if (touches.empty()) {
        ResetJoystick();
    } else {
        // A finger already latched is passed over, so a single finger resting on the stick counts
        // as one tap. Latching does not ask for a new press: a finger that slides onto the thumb
        // takes it too.
        for (const engine::Touch& t : touches)
            if (lastFingerId != t.fingerId && OnThumb(t)) Latch(t);
        const auto held = std::find_if(touches.begin(), touches.end(),
                                       [&](const engine::Touch& t) { return t.fingerId == lastFingerId; });
        if (held != touches.end())
            Follow(*held);
        else if (IsFingerDown())
            ResetJoystick();  // the finger is gone without a last frame
    }
    // The thumb's value is read back from where Follow or ResetJoystick left the picture: corner
    // 85, offset 50 and centre 110 give 0.5, and the resting place gives 0. A touch pad already
    // has its position from Follow.
    if (!touchPad) {
        const auto axis = [](float corner, float offset, float centre) {
            return offset > 0 ? (corner + offset - centre) / offset : 0.0f;  // a thumb without size
        };
        position = {axis(gui->pixelInset.x, guiTouchOffset.x, guiCenter.x),
                    axis(gui->pixelInset.y, guiTouchOffset.y, guiCenter.y)};
    }
    // Last, because it works on the position computed in this frame.
    ApplyDeadZone();
}

}  // namespace game
