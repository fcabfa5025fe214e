/*
 * Answers the touch controls' shared questions from the world's services, with fixed answers when
 * a service is absent: the controls count as shown, and the screen as 640 by 480.
 */
#include "hud/TouchControls.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace game {

bool TouchControlsShown(const engine::World& world) {
    const auto* app = world.Get<engine::Application>();
    return !app || app->touchControls;
}

engine::vec2 TouchScreenSize(const engine::World& world) {
    const auto* input = world.Get<engine::Input>();
    return input ? engine::vec2(input->screenSize()) : engine::vec2(640, 480);
}

engine::GameObject* FindPlayer(engine::World& world, engine::ObjectRef& player) {
    if (!player) player = world.FindWithTag("Player");
    return player.get();
}

}  // namespace game
