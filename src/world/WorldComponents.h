#pragma once
// Registration of the world-event components: event variables, gates and keys, dialogue, quests, map transfers and
// checkpoints.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterWorldComponents(engine::ComponentRegistry& registry);

}  // namespace game
