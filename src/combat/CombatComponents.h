#pragma once
// Registration of the damage carriers, their companions, the area, ailment and healing skills,
// the attack controller and the skill database and window.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCombatComponents(engine::ComponentRegistry& registry);

}  // namespace game
