#pragma once
// Registers the item components: the item database, the inventory, pickups, shop and crafting.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterItemsComponents(engine::ComponentRegistry& registry);

}  // namespace game
