#pragma once
// InventoryUiCanvasC: the canvas inventory window, on the root of the inventory canvas that the
// HUD creates for the player. While shown it mirrors the player's InventoryC every frame (bag
// icons with their tints and quantities, the equipment bag, the four worn pieces, the cash) and
// keeps the tooltip panel beside the pointer. Its controls forward to the inventory's
// operations and then refresh the tooltip, so it follows what the slot now holds; the rules
// stay in InventoryC.
//
// Slot i of each icon array shows bag slot i; icons past the end of a bag show the empty record.

#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "items/ItemDataC.h"

namespace game {

class InventoryC;

class InventoryUiCanvasC : public engine::Component {
public:
    engine::ObjectRef player;  // set by the HUD
    engine::Ref<engine::ui::Text> moneyText;
    std::vector<engine::Ref<engine::ui::Image>> itemIcons = std::vector<engine::Ref<engine::ui::Image>>(16);
    std::vector<engine::Ref<engine::ui::Text>> itemQty = std::vector<engine::Ref<engine::ui::Text>>(16);
    std::vector<engine::Ref<engine::ui::Image>> equipmentIcons = std::vector<engine::Ref<engine::ui::Image>>(16);
    engine::Ref<engine::ui::Image> weaponIcons;
    engine::Ref<engine::ui::Image> subWeaponIcons;
    engine::Ref<engine::ui::Image> armorIcons;
    engine::Ref<engine::ui::Image> accIcons;
    engine::ObjectRef tooltip;  // the tooltip panel, shown and hidden whole
    engine::Ref<engine::ui::Image> tooltipIcon;
    engine::Ref<engine::ui::Text> tooltipName;
    engine::Ref<engine::ui::Text> tooltipText1;
    engine::Ref<engine::ui::Text> tooltipText2;
    engine::Ref<engine::ui::Text> tooltipText3;
    engine::ObjectRef usableTab;
    engine::ObjectRef equipmentTab;
    engine::ObjectRef database;
    engine::Ref<ItemDataC> db;  // found on `database` at start

    void UseItem(int itemSlot);
    void EquipItem(int itemSlot);
    /// 0 weapon, 1 armour, 2 accessory; any other type takes the weapon off (id 0 is a weapon).
    void UnEquip(int type);
    void SwapWeapon();
    void ShowItemTooltip(int slot);
    void ShowEquipmentTooltip(int slot);
    /// 0 weapon, 1 armour, 2 accessory, 3 sub weapon; any other type hides the tooltip.
    void ShowOnEquipTooltip(int type);
    void HideTooltip();
    void CloseMenu();
    void OpenUsableTab();
    void OpenEquipmentTab();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<InventoryUiCanvasC>& t);

private:
    InventoryC* Inventory() const;
    void ShowTooltipFor(const Usable* usable, const Equip* piece);
    void Refresh(const InventoryC& inventory);
    void FollowPointer();
};

}  // namespace game
