#pragma once
// Registration of the game-flow components: title, spawner, stage start, save menu, game over.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
