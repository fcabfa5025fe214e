#pragma once
// Registration of the monster and patrol components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterAiComponents(engine::ComponentRegistry& registry);

}  // namespace game
