#include "movement/MouseOrbitC.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"

namespace game {

namespace {
// The aim stick's step per frame for a full push, so both ways of turning feel alike.
constexpr float kStepPerUnit = 0.02f;
}  // namespace

void MouseOrbitC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    auto* camera = gameObject().GetComponent<ARPGcameraC>();
    if (!input || !camera || world().time().timeScale == 0 ||
        input->cursorLockState() != engine::CursorLockMode::Locked)
        return;
    const float turn = input->GetAxis("Mouse X");
    const float tilt = input->GetAxis("Mouse Y") * (invertY ? -1.0f : 1.0f);
    camera->x += turn * camera->xSpeed * kStepPerUnit * sensitivity;
    camera->y -= tilt * camera->ySpeed * kStepPerUnit * sensitivity;
}

}  // namespace game
