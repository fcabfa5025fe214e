/*
 * Locks and hides the cursor once, in Start; without an input service it does nothing.
 */
#include "scene/LockMouseC.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void LockMouseC::Start() {
    if (engine::Input* input = world().Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::Locked);
        input->SetCursorVisible(false);
    }
}

}  // namespace game
