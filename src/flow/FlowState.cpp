#include "flow/FlowState.h"

#include "engine/scene/World.h"

namespace game {

FlowState& FlowState::Of(engine::World& world) {
    if (FlowState* state = world.Get<FlowState>()) return *state;
    return world.AddSubsystem<FlowState>();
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
