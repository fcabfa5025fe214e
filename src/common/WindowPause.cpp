#include "common/WindowPause.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace game {

bool GamePaused(const engine::World& world) {
    return world.time().timeScale == 0;
}

void PauseForWindow(engine::World& world) {
    world.time().timeScale = 0;
    if (auto* input = world.Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::None);
        input->SetCursorVisible(true);
    }
}

void ResumeFromWindow(engine::World& world) {
    world.time().timeScale = 1;
    CaptureCursor(world);
}

void CaptureCursor(engine::World& world) {
    if (auto* input = world.Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::Locked);
        input->SetCursorVisible(false);
    }
}

}  // namespace game
