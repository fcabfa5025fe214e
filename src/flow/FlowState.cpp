#include "flow/FlowState.h"

#include <algorithm>

#include "ai/AIfriendC.h"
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
    std::vector<engine::GameObject*> retired;
    for (engine::GameObject* other : world_.FindGameObjectsWithTag("Player"))
        if (!other->persistent()) retired.push_back(&other->transform().root().gameObject());
    if (retired.empty()) return;
    HandAlliesOver(retired, *arriving);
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

engine::GameObject* FindPlayer(engine::World& world) {
    engine::GameObject* first = nullptr;
    for (engine::GameObject* player : world.ObjectsWithTag("Player")) {
        if (player->persistent()) return player;
        if (!first) first = player;
    }
    return first;
}

}  // namespace game
