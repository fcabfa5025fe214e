#pragma once
// Registration of the damage carriers, their companions and the area, ailment and healing skills.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCombatComponents(engine::ComponentRegistry& registry);

}  // namespace game
