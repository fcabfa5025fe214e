#pragma once
// InventoryC: the player's inventory, the one entry point for giving, taking and checking items
// and cash. A bag of usable items with quantities (`itemSlot` / `itemQuantity`, parallel), a bag
// of equipment pieces (`equipment`), the worn weapon, armour and accessory, a sub weapon kept for
// swapping, and the cash. Occupied slots always come first: whatever empties a slot compacts the
// bag at once, keeping the order of the rest. Usable items stack (one slot per id); equipment
// does not.
//
// Wearing a piece writes its bonuses, resistances and hidden abilities into the player's StatusC,
// and a weapon also replaces the weapon model in the holders, the attack controller's carrier,
// combo, speeds and movement mode, and the movement clips.
//
// Results, as callers check them: AddItem / AddEquipment return true when nothing was added (the
// bag was full, or the request was refused); RemoveItem / RemoveEquipment return true when
// something was taken. Ids outside the item database, non-positive quantities and stacks or
// amounts past the 32-bit range are refused with one log line and change nothing.
//
// It also draws the legacy inventory window (InventoryWindow.cpp), opened by OnOffMenu and, with
// `useLegacyUi`, the key "i".

#include <vector>

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "items/ItemDataC.h"

namespace engine {
class Gui;
}

namespace game {

class InventoryC : public engine::Component {
public:
    bool menu = false;  // the legacy window is open
    bool itemMenu = true;
    bool equipMenu = false;
    std::vector<int> itemSlot = std::vector<int>(16, 0);
    std::vector<int> itemQuantity = std::vector<int>(16, 0);
    std::vector<int> equipment = std::vector<int>(8, 0);
    int weaponEquip = 0;
    bool allowWeaponUnequip = false;
    int subWeaponEquip = 0;
    int armorEquip = 0;
    bool allowArmorUnequip = true;
    int accessoryEquip = 0;
    std::vector<engine::ObjectRef> weapon = std::vector<engine::ObjectRef>(1);  // weapon holders
    engine::ObjectRef database;                                                 // carries the ItemDataC
    engine::Prefab fistPrefab;                                                  // the melee carrier without a weapon
    int cash = 500;
    engine::Asset<engine::GuiSkin> skin;
    engine::Rect windowRect{260, 140, 280, 385};
    bool useLegacyUi = false;
    engine::vec2 nativeSize{640, 480};

    // Giving, taking, checking -------------------------------------------------------------------

    /// Stacks onto the slot holding `id`, else takes the first empty slot; true when the bag was
    /// full (logs "Full") or the request was refused. AddItem(0, …) only reports a full bag.
    bool AddItem(int id, int quantity);
    /// Puts `id` into the first empty equipment slot; true when there was none ("Full") or the id
    /// is refused. AddEquipment(0) changes nothing and only reports whether the bag is full.
    bool AddEquipment(int id);
    /// Takes `amount` from the slot of `id` (emptying and compacting when it runs out); true when
    /// pieces were taken. Taking more than is held empties the slot.
    bool RemoveItem(int id, int amount);
    bool RemoveEquipment(int id);
    /// Kind 0: the first slot of `id` holds at least `quantity`; kind 1: an unworn piece of `id`
    /// is in the equipment bag; any other kind: false.
    bool CheckItem(int id, int kind, int quantity);
    /// The first slot holding `id`; the bag's length + 50 (and "No Item") when none does.
    int FindItemSlot(int id);
    int FindEquipmentSlot(int id);
    void AutoSortItem();
    void AutoSortEquipment();
    /// Adds cash (or takes it, when negative); false, changing nothing, when the result would
    /// leave the 32-bit range or fall below zero.
    bool AddCash(int amount);

    // Using and wearing --------------------------------------------------------------------------

    void UseItem(int slot);
    /// Wears `id` from equipment slot `slot`, or from elsewhere when `slot` lies beyond the bag;
    /// the piece worn before goes back into the bag.
    void EquipItem(int id, int slot);
    /// Takes off the piece worn in the place of `id`'s type; a full bag stops it.
    void UnEquip(int id);
    /// Worn weapon and sub weapon change places; with no sub weapon the player fights bare-handed.
    void SwapWeapon();
    /// Hides every weapon holder.
    void RemoveWeaponMesh();
    /// Writes the worn pieces' bonuses, resistances and hidden abilities into the status.
    void SettingEquipmentStatus();
    void AssignWeaponAnimation(int id);
    void AssignMecanimAnimation(int id);

    // The legacy window --------------------------------------------------------------------------

    void OnOffMenu();
    /// Brings the window back to its default place when it was dragged off screen.
    void ResetPosition();

    /// The database component, or null (with a log line) when `database` carries none.
    const ItemDataC* Database() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<InventoryC>& t);

private:
    /// The record of `id`; null, with a log line, without a database or for an id it lacks.
    const Usable* UsableRecord(int id, const char* operation) const;
    const Equip* EquipRecord(int id, const char* operation) const;
    /// Whether `id` may enter the bag of `kind`: refused with a log line when the database lacks it.
    bool KnownId(int id, ItType kind, const char* operation) const;
    /// The worn id of the place `type` occupies.
    int& WornIn(EqType type);
    /// The record for an empty or unknown place: the database's record 0, else a blank one.
    const Equip& WornRecord(int id) const;
    void ReplaceHolders(const Equip& record);
    void HideHolders();
    /// Takes the worn weapon off without putting it in the bag: fists, holders hidden.
    void DropToFists();
    void DrawItemWindow(engine::Gui& gui);
    void DrawItemPage(engine::Gui& gui);
    void DrawEquipmentPage(engine::Gui& gui);
};

}  // namespace game
