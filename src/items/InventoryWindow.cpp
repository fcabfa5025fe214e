// The legacy inventory window of InventoryC: an item page and an equipment page in one draggable
// window. It only shows the bags and forwards clicks to the inventory's operations.

#include <string>

#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"

namespace game {

namespace {

constexpr int kWindowId = 1;
constexpr engine::Rect kHomeRect{260, 140, 280, 385};
// Coordinates are relative to the window and a row holds four cells: bag index 6 takes column 6 %
// 4 = 2 and row 6 / 4 = 1, so an item is drawn at x 150, y 175.
constexpr float kGridX[] = {30, 90, 150, 210};
constexpr float kItemRowsY[] = {115, 175, 235, 295};
// Equipment starts lower because the worn weapon and armour take the rows at 115 and 175. Two rows
// of four cells are why the equipment loop stops at 8.
constexpr float kEquipRowsY[] = {235, 295};

std::string Tooltip(const std::string& name, const std::string& description) {
    return name + "\n\n" + description;
}

}  // namespace

void InventoryC::Update() {
    if (!useLegacyUi) return;
    const auto* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::I)) OnOffMenu();
}

// Toggles the window. The open case is handled before the GamePaused test, so closing does not
// depend on the pause state; PauseForWindow and ResumeFromWindow must stay paired with the changes
// of `menu`.
void InventoryC::OnOffMenu() {
    if (menu) {
        menu = false;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game
    menu = true;
    PauseForWindow(world());
}

void InventoryC::ResetPosition() {
    const auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    // Sends the window home once too little of it is left on screen to grab. With an 800 by 600
    // screen that means x from 770 or y from 570 upwards, or either at -70 or below.
    if (windowRect.x >= gui->screenWidth() - 30 || windowRect.y >= gui->screenHeight() - 30 || windowRect.x <= -70 ||
        windowRect.y <= -70)
        windowRect = kHomeRect;
}

void InventoryC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    gui->skin = skin.get();
    if (!menu) return;
    // The returned rectangle is stored, which is how a drag carries over to the next pass.
    windowRect = gui->Window(
        kWindowId, windowRect, [&](int) { DrawItemWindow(*gui); }, itemMenu ? "Items" : "Equipment");
    // The page tabs sit outside the window and are placed from windowRect, so they follow it when
    // dragged: at the home x of 260 they start at 210.
    if (gui->Button({windowRect.x - 50, windowRect.y + 105, 50, 100}, "Item")) {
        itemMenu = true;
        equipMenu = false;
    }
    if (gui->Button({windowRect.x - 50, windowRect.y + 225, 50, 100}, "Equip")) {
        itemMenu = false;
        equipMenu = true;
    }
}

void InventoryC::DrawItemWindow(engine::Gui& gui) {
    // The close button runs before the pages, so `menu` may already be false while the rest of
    // this pass is drawn.
    if (gui.Button({250, 2, 30, 30}, "X")) OnOffMenu();
    gui.Label({20, 355, 150, 50}, "$ " + std::to_string(cash));
    if (itemMenu) DrawItemPage(gui);
    if (equipMenu) DrawEquipmentPage(gui);
    gui.Box({20, 30, 240, 60}, gui.tooltip());
    gui.DragWindow();
}

void InventoryC::DrawItemPage(engine::Gui& gui) {
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    if (!data) return;
    for (int i = 0; i < 16 && i < static_cast<int>(itemSlot.size()); ++i) {
        const Usable* record = data->FindUsable(itemSlot[i]);
        if (!record) continue;
        const engine::Rect cell{kGridX[i % 4], kItemRowsY[i / 4], 50, 50};
        const std::string tip = Tooltip(record->itemName, record->description);
        // Button comes first in the condition so that unusable items are still drawn. The test of
        // `menu` ignores a use in the pass that has just closed the window.
        if (gui.Button(cell, engine::GuiContent(record->icon, tip)) && !record->unusable && menu) UseItem(i);
        // Read after UseItem, so the label shows what the click left.
        const int quantity = i < static_cast<int>(itemQuantity.size()) ? itemQuantity[i] : 0;
        if (quantity > 0) gui.Label({cell.x + 40, cell.y + 35, 20, 20}, std::to_string(quantity));
    }
}

void InventoryC::DrawEquipmentPage(engine::Gui& gui) {
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    if (!data) return;
    auto wornButton = [&](const char* label, float y, int id, bool allowed) {
        gui.Label({20, y + 15, 150, 50}, label);
        const Equip* record = data->FindEquip(id);
        if (!record) return;
        const std::string tip = Tooltip(record->itemName, record->description);
        // An empty place has id 0: its record is drawn like the others, but a click on it does
        // nothing.
        if (gui.Button({100, y, 50, 50}, engine::GuiContent(record->icon, tip)) && allowed && id != 0) UnEquip(id);
    };
    wornButton("Weapon", 115, weaponEquip, allowWeaponUnequip);
    wornButton("Armor", 175, armorEquip, allowArmorUnequip);
    for (int i = 0; i < 8 && i < static_cast<int>(equipment.size()); ++i) {
        const Equip* record = data->FindEquip(equipment[i]);
        if (!record) continue;
        const engine::Rect cell{kGridX[i % 4], kEquipRowsY[i / 4], 50, 50};
        const std::string tip = Tooltip(record->itemName, record->description);
        if (gui.Button(cell, engine::GuiContent(record->icon, tip))) EquipItem(equipment[i], i);
    }
}

}  // namespace game
