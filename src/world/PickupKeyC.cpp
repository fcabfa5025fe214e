/*
 * Turns a touched key into one more on its gate's counter, then removes the key object.
 */
#include "world/PickupKeyC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/GateC.h"

namespace game {

void PickupKeyC::Describe(engine::TypeBuilder<PickupKeyC>& t) {
    t.Field("mainGate", &PickupKeyC::mainGate);
}

void PickupKeyC::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.gameObject().CompareTag("Player")) return;
    GateC* gate = mainGate ? mainGate->GetComponent<GateC>() : nullptr;
    // `taken_` is still false here, so a key without a gate stays in place and warns again at the
    // next touch.
    if (!gate) {
        world().log().Warning(gameObject().name() + ": the key's main gate has no GateC");
        return;
    }
    taken_ = true;
    gate->key += 1;
    world().Destroy(&gameObject());
}

}  // namespace game
