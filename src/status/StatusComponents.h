#pragma once
// Registration of the character status components (status, regeneration, experience).

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterStatusComponents(engine::ComponentRegistry& registry);

}  // namespace game
