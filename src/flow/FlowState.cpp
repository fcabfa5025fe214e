#include "flow/FlowState.h"

#include <algorithm>

#include "ai/AIfriendC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerInputControllerC.h"

namespace game {

FlowState& FlowState::Of(engine::World& world) {
    if (FlowState* state = world.Get<FlowState>()) return *state;
    return world.AddSubsystem<FlowState>(world);
}

void FlowState::SceneLoaded() {
    engine::GameObject* arriving = FindPlayer(world_);
    if (!arriving || !arriving->persistent()) return;
    std::vector<engine::GameObject*> retired;
    for (engine::GameObject* other : world_.FindGameObjectsWithTag("Player"))
        if (!other->persistent()) retired.push_back(&other->transform().root().gameObject());
    if (retired.empty()) return;
    HandAlliesOver(retired, *arriving);
    HandTouchSticksOver(*retired.front(), *arriving);
    for (engine::GameObject* root : retired) {
        root->SetActive(false);
        world_.Destroy(root);
    }
}

void FlowState::HandAlliesOver(const std::vector<engine::GameObject*>& retired, engine::GameObject& arriving) {
    // An ally the map gave its own player (a pet waiting to be unlocked, say) would otherwise
    // die the moment it starts, its master gone.
    world_.ForEachObject([&](engine::GameObject& object) {
        auto* ally = object.GetComponent<AIfriendC>();
        if (ally && std::find(retired.begin(), retired.end(), ally->master.get()) != retired.end())
            ally->master = &arriving;
    });
}

void FlowState::HandTouchSticksOver(engine::GameObject& retired, engine::GameObject& arriving) {
    // The on-screen sticks belong to the map; the hero made on the title has none of its own.
    const auto* sceneInput = retired.GetComponent<PlayerInputControllerC>();
    if (auto* input = arriving.GetComponent<PlayerInputControllerC>(); input && sceneInput) {
        input->joyStick = sceneInput->joyStick;
        input->joyStick_Aim = sceneInput->joyStick_Aim;
    }
    const auto* sceneAnimation = retired.GetComponent<PlayerAnimationC>();
    if (auto* animation = arriving.GetComponent<PlayerAnimationC>(); animation && sceneAnimation)
        animation->joyStick = sceneAnimation->joyStick;
}

engine::GameObject* FindPlayer(engine::World& world) {
    engine::GameObject* first = nullptr;
    for (engine::GameObject* player : world.ObjectsWithTag("Player")) {
        if (player->persistent()) return player;
        if (!first) first = player;
    }
    return first;
}

}  // namespace game
