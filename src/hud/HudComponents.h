#pragma once
// Registration of the HUD and window components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace game
