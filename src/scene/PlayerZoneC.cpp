#include "scene/PlayerZoneC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace game {

// Off until the player is seen inside: a player who starts there is reported on the first
// physics step, before any frame update of the target would have run.
void PlayerZoneC::Start() {
    Show(false);
}

void PlayerZoneC::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Show(true);
}

void PlayerZoneC::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Show(false);
}

void PlayerZoneC::Show(bool inside) {
    if (engine::GameObject* shown = target.get()) shown->SetActive(inside);
}

}  // namespace game
