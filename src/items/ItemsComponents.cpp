#include "items/ItemsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "items/InventoryC.h"
#include "items/ItemDataC.h"
#include "items/Pickups.h"

namespace game {

void RegisterItemsComponents(engine::ComponentRegistry& registry) {
    registry.Register<ItemDataC>();
    registry.Register<InventoryC>();
    registry.Register<AddItemC>();
    registry.Register<AddCashC>();
}

}  // namespace game
