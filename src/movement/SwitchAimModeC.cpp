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
    attack_.Bind(&gameObject());
}

void SwitchAimModeC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::P)) SwitchAimMode();
}

void SwitchAimModeC::SwitchAimMode() {
    if (!attack_.aimingType.bound()) attack_.Bind(&gameObject());
    engine::GameObject* cameraObject = attack_.mainCamera.ReadObject();
    ARPGcameraC* camera = cameraObject ? cameraObject->GetComponent<ARPGcameraC>() : nullptr;
    const engine::Json type = attack_.aimingType.ReadJson();
    if (type == "Normal" || type == 0) {
        attack_.aimingType.WriteJson("Raycast");
        if (!camera) return;
        if (engine::GameObject* zoomPoint = attack_.cameraZoomPoint.ReadObject()) camera->target = zoomPoint;
        camera->targetHeight = targetHeightRayCast;
        camera->lockOn = true;
    } else {
        attack_.aimingType.WriteJson("Normal");
        if (!camera) return;
        camera->target = &gameObject();
        camera->targetHeight = targetHeightNormal;
        camera->lockOn = false;
    }
}

}  // namespace game
