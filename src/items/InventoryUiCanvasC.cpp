/*
 * Shows the player's InventoryC on a canvas and passes the canvas's controls back to it. Each
 * control acts on the inventory and then refreshes the tooltip for the same slot, since the action
 * may have changed what lies there. Icons, quantities and cash are copied again in each Update, so
 * changes made elsewhere appear without any notification. The item records come from `db`, which
 * Start looks up; until it is set, nothing is drawn and no tooltip is filled.
 */
#include "items/InventoryUiCanvasC.h"

#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"

namespace game {

namespace {

constexpr float kTooltipOffset = 7;  // pixels right of the pointer

/// The record of bag entry `slot`, or the empty record 0 for a slot past the bag.
template <class Record>
const Record* SlotRecord(const std::vector<int>& bag, int slot, const Record* (ItemDataC::*find)(int) const,
                         const ItemDataC& data) {
    // With a 16-slot bag, a seventeenth icon asks for slot 16, gets id 0 and so shows the empty
    // record.
    const int id = slot >= 0 && slot < static_cast<int>(bag.size()) ? bag[slot] : 0;
    const Record* record = (data.*find)(id);
    // An id the database doesn't find is drawn like an empty slot. The result can still be null if
    // record 0 is absent, which Paint allows for.
    return record ? record : (data.*find)(0);
}

template <class Record>
void Paint(const engine::Ref<engine::ui::Image>& image, const Record* record) {
    // Leaves the image as it is when the reference is unset or there is no record at all.
    if (!image || !record) return;
    image->sprite = record->iconSprite;
    image->color = record->spriteColor;
}

}  // namespace

void InventoryUiCanvasC::Describe(engine::TypeBuilder<InventoryUiCanvasC>& t) {
    using C = InventoryUiCanvasC;
    // Besides the references to the canvas elements, this registers the methods that the controls
    // call, with their slot or type numbers as arguments.
    t.Field("player", &C::player)
        .Field("moneyText", &C::moneyText)
        .Field("itemIcons", &C::itemIcons)
        .Field("itemQty", &C::itemQty)
        .Field("equipmentIcons", &C::equipmentIcons)
        .Field("weaponIcons", &C::weaponIcons)
        .Field("subWeaponIcons", &C::subWeaponIcons)
        .Field("armorIcons", &C::armorIcons)
        .Field("accIcons", &C::accIcons)
        .Field("tooltip", &C::tooltip)
        .Field("tooltipIcon", &C::tooltipIcon)
        .Field("tooltipName", &C::tooltipName)
        .Field("tooltipText1", &C::tooltipText1)
        .Field("tooltipText2", &C::tooltipText2)
        .Field("tooltipText3", &C::tooltipText3)
        .Field("usableTab", &C::usableTab)
        .Field("equipmentTab", &C::equipmentTab)
        .Field("database", &C::database)
        .Field("db", &C::db)
        .Method("UseItem", &C::UseItem)
        .Method("EquipItem", &C::EquipItem)
        .Method("UnEquip", &C::UnEquip)
        .Method("SwapWeapon", &C::SwapWeapon)
        .Method("ShowItemTooltip", &C::ShowItemTooltip)
        .Method("ShowEquipmentTooltip", &C::ShowEquipmentTooltip)
        .Method("ShowOnEquipTooltip", &C::ShowOnEquipTooltip)
        .Method("HideTooltip", &C::HideTooltip)
        .Method("CloseMenu", &C::CloseMenu)
        .Method("OpenUsableTab", &C::OpenUsableTab)
        .Method("OpenEquipmentTab", &C::OpenEquipmentTab);
}

void InventoryUiCanvasC::Start() {
    // Looked up once and kept, so a `database` assigned later isn't noticed. Without `db` the
    // controls still act on the inventory, but the tooltips and Refresh do nothing.
    db = database ? database->GetComponent<ItemDataC>() : nullptr;
    if (!db) world().log().Error(gameObject().name() + ".InventoryUiCanvasC: the database object has no ItemDataC");
}

InventoryC* InventoryUiCanvasC::Inventory() const {
    // Looked up on each call, so a changed `player` takes effect at once. Callers have to handle
    // null.
    return player ? player->GetComponent<InventoryC>() : nullptr;
}

// --- the controls ------------------------------------------------------------------------------

void InventoryUiCanvasC::UseItem(int itemSlot) {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    inventory->UseItem(itemSlot);
    // Using the last piece compacts the bag, so the slot may now hold another item. With {3, 5}
    // and one 3 left, using slot 0 moves 5 there and the tooltip shows 5.
    ShowItemTooltip(itemSlot);
}

void InventoryUiCanvasC::EquipItem(int itemSlot) {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    // The check must come before the bag is indexed below. An empty slot passes it and sends id 0,
    // for which the inventory's EquipItem does nothing.
    if (itemSlot < 0 || itemSlot >= static_cast<int>(inventory->equipment.size())) {
        world().log().Warning(gameObject().name() + ".InventoryUiCanvasC: there is no equipment slot " +
                              std::to_string(itemSlot));
        return;
    }
    inventory->EquipItem(inventory->equipment[itemSlot], itemSlot);
    // The bag has closed up by now, so the tooltip shows the piece that moved into this slot, or
    // disappears if the slot is empty.
    ShowEquipmentTooltip(itemSlot);
}

void InventoryUiCanvasC::UnEquip(int type) {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    // Here 0 is the weapon, 1 the armour and 2 the accessory. The number is turned into the worn
    // id because the inventory's UnEquip finds the place through the item's record.
    const int worn = type == 1   ? inventory->armorEquip
                     : type == 2 ? inventory->accessoryEquip
                     : type == 0 ? inventory->weaponEquip
                                 : 0;
    inventory->UnEquip(worn);
    // Hides the tooltip if the piece came off, as the place then holds id 0. If a full bag kept it
    // on, it is shown again.
    ShowOnEquipTooltip(type);
}

void InventoryUiCanvasC::SwapWeapon() {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    inventory->SwapWeapon();
    // Type 3 is the sub weapon, so the tooltip shows the weapon that was in hand before the swap.
    ShowOnEquipTooltip(3);
}

// --- the tooltip -------------------------------------------------------------------------------

void InventoryUiCanvasC::ShowTooltipFor(const Usable* usable, const Equip* piece) {
    // Callers pass at most one record. With neither, the tooltip is hidden, so an empty slot never
    // keeps the text of the previous one.
    if (!usable && !piece) {
        HideTooltip();
        return;
    }
    auto set = [](const engine::Ref<engine::ui::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    if (tooltipIcon) tooltipIcon->sprite = usable ? usable->iconSprite : piece->iconSprite;
    set(tooltipName, usable ? usable->itemName : piece->itemName);
    set(tooltipText1, usable ? usable->description : piece->description);
    set(tooltipText2, usable ? usable->description2 : piece->description2);
    set(tooltipText3, usable ? usable->description3 : piece->description3);
    // Shown only after icon and texts are filled, so it doesn't appear with the previous item's
    // content.
    if (tooltip) tooltip->SetActive(true);
}

void InventoryUiCanvasC::ShowItemTooltip(int slot) {
    InventoryC* inventory = Inventory();
    if (!inventory || !db) return;
    const bool inBag = slot >= 0 && slot < static_cast<int>(inventory->itemSlot.size());
    const int id = inBag ? inventory->itemSlot[slot] : 0;
    // An id below 1 skips the lookup and hides the tooltip. The icons differ here: for an empty
    // slot they draw record 0.
    ShowTooltipFor(id >= 1 ? db->FindUsable(id) : nullptr, nullptr);
}

void InventoryUiCanvasC::ShowEquipmentTooltip(int slot) {
    InventoryC* inventory = Inventory();
    if (!inventory || !db) return;
    const bool inBag = slot >= 0 && slot < static_cast<int>(inventory->equipment.size());
    const int id = inBag ? inventory->equipment[slot] : 0;
    ShowTooltipFor(nullptr, id >= 1 ? db->FindEquip(id) : nullptr);
}

void InventoryUiCanvasC::ShowOnEquipTooltip(int type) {
    InventoryC* inventory = Inventory();
    if (!inventory || !db) return;
    // The order is the numbering of `type`, shared with UnEquip for 0 to 2 and with SwapWeapon for
    // 3. Reordering the list would show the wrong piece.
    const int worn[] = {inventory->weaponEquip, inventory->armorEquip, inventory->accessoryEquip,
                        inventory->subWeaponEquip};
    const int id = type >= 0 && type < 4 ? worn[type] : 0;
    ShowTooltipFor(nullptr, id >= 1 ? db->FindEquip(id) : nullptr);
}

void InventoryUiCanvasC::HideTooltip() {
    if (player && tooltip) tooltip->SetActive(false);
}

// --- the canvas --------------------------------------------------------------------------------

void InventoryUiCanvasC::CloseMenu() {
    ResumeFromWindow(world());
    gameObject().SetActive(false);
}

void InventoryUiCanvasC::OpenUsableTab() {
    // The two tabs exclude each other. Either reference may be unset, and the other is still
    // switched.
    if (usableTab) usableTab->SetActive(true);
    if (equipmentTab) equipmentTab->SetActive(false);
}

void InventoryUiCanvasC::OpenEquipmentTab() {
    if (usableTab) usableTab->SetActive(false);
    if (equipmentTab) equipmentTab->SetActive(true);
}

void InventoryUiCanvasC::Update() {
    // Runs before the inventory check, so a visible tooltip follows the pointer even without a
    // player.
    FollowPointer();
    if (const InventoryC* inventory = Inventory(); inventory && db) Refresh(*inventory);
}

void InventoryUiCanvasC::FollowPointer() {
    // Tests the whole hierarchy, so no work is done for a tooltip whose parent is switched off.
    if (!tooltip || !tooltip->activeInHierarchy()) return;
    const auto* gui = world().Get<engine::Gui>();
    auto* panel = tooltip->GetComponent<engine::ui::UiElement>();
    auto* canvas = tooltip->GetComponentInParent<engine::ui::Canvas>();
    // A pointer at (100, 50) gives the position (107, 50), handed to the canvas above the tooltip.
    // Without a Gui, a UiElement or that canvas, the tooltip stays where it is.
    if (gui && panel && canvas) canvas->MoveTo(*panel, gui->pointer().position + engine::vec2{kTooltipOffset, 0});
}

void InventoryUiCanvasC::Refresh(const InventoryC& inventory) {
    // The reference is taken without a test, so the caller must have checked `db`, as Update does.
    const ItemDataC& data = *db;
    // The loops here run over the canvas's elements, not the bag. Surplus icons show the empty
    // record, and bag slots without an icon aren't drawn.
    for (int i = 0; i < static_cast<int>(itemIcons.size()); ++i)
        Paint(itemIcons[i], SlotRecord(inventory.itemSlot, i, &ItemDataC::FindUsable, data));
    for (int i = 0; i < static_cast<int>(itemQty.size()); ++i) {
        if (!itemQty[i]) continue;
        // A slot past the quantity vector counts as 0, and 0 is written as blank text so that
        // empty slots show no number.
        const int quantity = i < static_cast<int>(inventory.itemQuantity.size()) ? inventory.itemQuantity[i] : 0;
        itemQty[i]->text = quantity > 0 ? std::to_string(quantity) : "";
    }
    for (int i = 0; i < static_cast<int>(equipmentIcons.size()); ++i)
        Paint(equipmentIcons[i], SlotRecord(inventory.equipment, i, &ItemDataC::FindEquip, data));
    // The same fallback as in SlotRecord, for a single worn id: an empty place or an unknown id
    // shows record 0.
    auto worn = [&](int id) {
        const Equip* record = data.FindEquip(id);
        return record ? record : data.FindEquip(0);
    };
    Paint(weaponIcons, worn(inventory.weaponEquip));
    Paint(subWeaponIcons, worn(inventory.subWeaponEquip));
    Paint(armorIcons, worn(inventory.armorEquip));
    Paint(accIcons, worn(inventory.accessoryEquip));
    if (moneyText) moneyText->text = std::to_string(inventory.cash);
}

}  // namespace game
