/*
 * Turns one finger's touch into a stick value once per Update. An update first releases a finger
 * that has gone, then looks for a new one, then computes the value from the finger it holds.
 * `finger_` carries the hold from frame to frame, with -1 for none, and `centre_` is fixed when
 * the finger is taken.
 */
#include "engine/input/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("rect", &Joystick::rect)
        .Field("variable", &Joystick::variable)
        .Field("radius", &Joystick::radius)
        .Field("deadZone", &Joystick::deadZone)
        .Field("horizontal", &Joystick::horizontal)
        .Field("vertical", &Joystick::vertical);
}

void Joystick::Update() {
    const Input* input = world().Get<Input>();
    if (!input) return;
    const vec2 screen(input->screenSize());
    const Touch* holding = nullptr;
    for (const Touch& touch : input->touches())
        if (touch.fingerId == finger_) holding = &touch;
    // The held finger lets go first: a finger that lands in the frame another one lifts takes
    // the stick at once instead of being lost.
    if (finger_ >= 0 && (!holding || holding->phase == TouchPhase::Ended || holding->phase == TouchPhase::Canceled)) {
        finger_ = -1;
        holding = nullptr;
        horizontal = vertical = 0;
    }
    if (finger_ < 0) {
        for (const Touch& touch : input->touches()) {
            // Only a touch in its first frame can take the stick, so a finger sliding into `rect`
            // later is ignored. The size tests come before the division by `screen`.
            if (touch.phase == TouchPhase::Began && screen.x > 0 && screen.y > 0 &&
                rect.Contains(touch.position / screen)) {
                finger_ = touch.fingerId;
                // For the fixed centre, the default `rect` on an 800 by 600 screen gives (200,
                // 150).
                centre_ = variable ? touch.position : rect.Center() * screen;
                holding = &touch;
                break;
            }
        }
    }
    // Returns without writing, which is what lets values set by a script survive while no finger
    // is down.
    if (!holding) return;
    // With radius 80, an offset of (120, 160) gives (1.5, 2) of length 2.5, limited below to (0.6,
    // 0.8). A radius of 0 or less reads as zero instead of dividing.
    vec2 value = radius > 0 ? (holding->position - centre_) / radius : vec2(0);
    const float length = glm::length(value);
    if (length > 1) value /= length;
    if (length < deadZone) value = vec2(0);
    horizontal = value.x;
    vertical = value.y;
}

void Joystick::OnDisable() {
    // A finger still down when the component is enabled again does not regain the stick, since its
    // first frame is past.
    finger_ = -1;
    horizontal = vertical = 0;
}

}  // namespace engine
