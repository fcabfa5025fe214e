#pragma once
// Joystick: an on-screen stick that reports a horizontal and a vertical value from −1 to 1.
//
// A touch that begins inside `rect` takes the stick and keeps it until it ends, wherever the
// finger goes. The stick's centre is where that touch began (`variable`) or the middle of `rect`;
// the finger's offset from the centre, divided by `radius` pixels, is the value, limited to
// length 1 and read as zero inside `deadZone`. Without a touch the stick rests at zero.
//
// `horizontal` and `vertical` are plain fields: scripts and tests may set them while no touch
// holds the stick, and they keep that value until a touch takes it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Joystick : public Component {
public:
    /// Where a touch takes the stick, normalised to the screen, origin bottom-left.
    Rect rect{0, 0, 0.5f, 0.5f};
    /// Centre at the first touch point (true) or in the middle of `rect`.
    bool variable = true;
    /// Offset in pixels for a full push.
    float radius = 80.0f;
    /// Pushes shorter than this fraction of a full push read as zero.
    float deadZone = 0.05f;
    float horizontal = 0;
    float vertical = 0;

    float Horizontal() const { return horizontal; }
    float Vertical() const { return vertical; }
    /// True while a touch holds the stick.
    bool held() const { return finger_ >= 0; }

    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Joystick>& t);

private:
    int finger_ = -1;
    vec2 centre_{0};
};

}  // namespace engine
