#pragma once
// Registration of the movement, camera and player animation components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterMovementComponents(engine::ComponentRegistry& registry);

}  // namespace game
