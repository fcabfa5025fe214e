#include "common/WindowPause.h"

#include "common/WindowSound.h"
#include "engine/app/Application.h"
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
    WindowSound::Play(world);
}

void ResumeFromWindow(engine::World& world) {
    world.time().timeScale = 1;
    CaptureCursor(world);
    WindowSound::Play(world);
}

void CaptureCursor(engine::World& world) {
    // With the touch controls shown the pointer stays free: on a desktop the mouse stands in for
    // a finger and must still reach them.
    const auto* app = world.Get<engine::Application>();
    const bool touch = app && app->touchControls;
    if (auto* input = world.Get<engine::Input>()) {
        input->SetCursorLockState(touch ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
        input->SetCursorVisible(touch);
    }
}

}  // namespace game
