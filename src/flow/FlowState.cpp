#include "flow/FlowState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

FlowState& FlowState::Of(engine::World& world) {
    if (FlowState* state = world.Get<FlowState>()) return *state;
    return world.AddSubsystem<FlowState>(world);
}

void FlowState::SceneLoaded() {
    engine::GameObject* arriving = FindPlayer(world_);
    if (!arriving || !arriving->persistent()) return;
    for (engine::GameObject* other : world_.FindGameObjectsWithTag("Player")) {
        if (other->persistent()) continue;
        engine::GameObject& root = other->transform().root().gameObject();
        root.SetActive(false);
        world_.Destroy(&root);
    }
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
