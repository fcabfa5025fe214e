#pragma once
// MouseOrbitC: turns the orbit camera on its object with the "Mouse X" and "Mouse Y" axes (the
// mouse, and whatever else the bindings put on them, such as a gamepad's right stick), as the
// on-screen aim stick does on a phone: the same step per unit of input. It acts only while the
// cursor is locked, since an open window unlocks the cursor and the mouse then belongs to the
// window, and not while the game is paused. The camera clamps the pitch itself.

#include "engine/scene/Component.h"

namespace game {

class MouseOrbitC : public engine::Component {
public:
    float sensitivity = 1.0f;  // scales the camera's own xSpeed and ySpeed
    bool invertY = false;      // true: pushing the mouse forward looks down

    void Update() override;

    static void Describe(engine::TypeBuilder<MouseOrbitC>& t) {
        t.Field("sensitivity", &MouseOrbitC::sensitivity).Field("invertY", &MouseOrbitC::invertY);
    }
};

}  // namespace game
