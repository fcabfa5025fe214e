#include "flow/DontDestroyOnloadC.h"

#include "combat/AttackTriggerC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void DontDestroyOnloadC::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void DontDestroyOnloadC::LateUpdate() {
    // The camera is made in the attack controller's Start (in whichever frame that runs) and may
    // be replaced on a retry, so this looks each frame: one pointer test.
    const auto* attack = gameObject().GetComponent<AttackTriggerC>();
    engine::GameObject* camera = attack ? attack->Maincam.get() : nullptr;
    if (camera && !camera->transform().root().gameObject().persistent())
        world().DontDestroyOnLoad(camera->transform().root().gameObject());
}

}  // namespace game
