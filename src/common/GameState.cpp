/*
 * Looks up the world's GameState and adds one on the first request.
 */
#include "common/GameState.h"

#include "engine/scene/World.h"

namespace game {

GameState& GameState::Of(engine::World& world) {
    if (GameState* state = world.Get<GameState>()) return *state;
    return world.AddSubsystem<GameState>();
}

}  // namespace game
