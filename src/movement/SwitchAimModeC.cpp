/*
 * Toggles the aiming mode held by the attack controller and adjusts the main camera to match. The
 * current mode is read back from that controller on each call, so there is no second flag here to
 * keep in step.
 */
#include "movement/SwitchAimModeC.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"

namespace game {

void SwitchAimModeC::Describe(engine::TypeBuilder<SwitchAimModeC>& t) {
    t.Field("targetHeightNormal", &SwitchAimModeC::targetHeightNormal)
        .Field("targetHeightRayCast", &SwitchAimModeC::targetHeightRayCast)
        .Method("SwitchAimMode", &SwitchAimModeC::SwitchAimMode);
}

void SwitchAimModeC::Start() {
    attack_ = gameObject().GetComponent<AttackState>();
}

void SwitchAimModeC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::P)) SwitchAimMode();
}

void SwitchAimModeC::SwitchAimMode() {
    // Covers an attack controller that was not there yet when Start ran.
    if (!attack_) attack_ = gameObject().GetComponent<AttackState>();
    AttackState* attack = attack_.get();
    if (!attack) return;
    engine::GameObject* cameraObject = attack->MainCamera();
    ARPGcameraC* camera = cameraObject ? cameraObject->GetComponent<ARPGcameraC>() : nullptr;
    if (!attack->RaycastAiming()) {
        attack->SetRaycastAiming(true);
        // The aiming mode has already changed by now, so a missing camera loses only the camera
        // adjustment.
        if (!camera) return;
        // Without a zoom point the camera keeps its current target, but its height and lock still
        // change.
        if (engine::GameObject* zoomPoint = attack->CameraZoomPoint()) camera->target = zoomPoint;
        camera->targetHeight = targetHeightRayCast;
        camera->lockOn = true;
    } else {
        attack->SetRaycastAiming(false);
        if (!camera) return;
        camera->target = &gameObject();
        camera->targetHeight = targetHeightNormal;
        camera->lockOn = false;
    }
}

}  // namespace game
