#include "movement/WaterZoneC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "movement/UnderwaterC.h"

namespace game {

// A player who starts inside is reported on the first physics step, before the water's first
// frame update.
void WaterZoneC::Start() {
    SwitchOffWhenFree();
}

void WaterZoneC::Update() {
    SwitchOffWhenFree();
}

void WaterZoneC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    playerInside_ = true;
    if (engine::GameObject* pond = water.get()) pond->SetActive(true);
}

void WaterZoneC::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) playerInside_ = false;
}

void WaterZoneC::SwitchOffWhenFree() {
    engine::GameObject* pond = water.get();
    if (playerInside_ || !pond || !pond->activeSelf()) return;
    const UnderwaterC* body = pond->GetComponent<UnderwaterC>();
    if (body && (body->onEnter || body->onUnderwater)) return;
    pond->SetActive(false);
}

}  // namespace game
