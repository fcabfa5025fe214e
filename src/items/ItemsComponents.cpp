/*
 * Hands the item component classes to the engine's registry, one Register call per class; a new
 * item component needs its own line here, and both pickup classes come from the one Pickups
 * header.
 */
#include "items/ItemsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "items/CraftingC.h"
#include "items/CraftingDataC.h"
#include "items/InventoryC.h"
#include "items/InventoryUiCanvasC.h"
#include "items/ItemDataC.h"
#include "items/Pickups.h"
#include "items/ShopC.h"

namespace game {

void RegisterItemsComponents(engine::ComponentRegistry& registry) {
    registry.Register<ItemDataC>();
    registry.Register<InventoryC>();
    registry.Register<AddItemC>();
    registry.Register<AddCashC>();
    registry.Register<ShopC>();
    registry.Register<CraftingDataC>();
    registry.Register<CraftingC>();
    registry.Register<InventoryUiCanvasC>();
}

}  // namespace game
