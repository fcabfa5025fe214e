/*
 * Keeps the player's bags, worn pieces and cash consistent, and passes each change on to the
 * components that act on it. New ids are checked against the item database before they enter a bag
 * or a worn place, and whatever empties a slot ends in the shared Compact step, because AddItem
 * relies on a bag without gaps. Wearing updates the worn id first and then calls
 * SettingEquipmentStatus, which recomputes the bonuses from the worn ids alone. Id 0 marks an
 * empty slot or an empty place, so giving, taking and wearing handle it before any database
 * lookup.
 */
#include "items/InventoryC.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "combat/AttackTriggerC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "status/StatusC.h"

namespace game {

namespace {

// A 16-slot bag answers 66 for a missing id. Callers in this class detect a miss by comparing the
// answer with the bag's length, so the offset must not be negative.
constexpr int kMissingSlotOffset = 50;  // FindItemSlot's answer for a missing id: length + 50
constexpr int kSwapSlotOffset = 10;     // SwapWeapon wears the sub weapon "from beyond the bag"
// The animation layer AssignWeaponAnimation gives to the clips of a weapon's combo.
constexpr int kSwingLayer = 15;

int Size(const std::vector<int>& bag) {
    return static_cast<int>(bag.size());
}

/// A sum of bonuses that saturates rather than wrapping around.
int Saturate(std::int64_t sum) {
    // Clamping happens in 64 bits, before the cast: 2147483600 plus a bonus of 100 gives
    // 2147483647 instead of a negative number.
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Moves every occupied slot forward over the empty ones, keeping their order.
template <class MoveSlot>
void Compact(std::vector<int>& ids, MoveSlot move) {
    // For {0, 5, 0, 7}, slot 0 takes the 5 and slot 1, empty by then, takes the 7, which leaves
    // {5, 7, 0, 0}. Taking the nearest occupied slot each time is what keeps the order.
    const int n = Size(ids);
    for (int i = 0; i < n; ++i) {
        if (ids[i] != 0) continue;
        for (int j = i + 1; j < n; ++j)
            if (ids[j] >= 1) {
                // The callback must clear slot j as well as fill slot i; otherwise the same entry
                // would be found again for the next empty slot and be duplicated.
                move(i, j);
                break;
            }
    }
}

}  // namespace

void InventoryC::Describe(engine::TypeBuilder<InventoryC>& t) {
    using C = InventoryC;
    // The strings are separate from the C++ names, so renaming a member leaves its registered name
    // as it was until the string is changed too.
    t.Field("menu", &C::menu)
        .Field("itemMenu", &C::itemMenu)
        .Field("equipMenu", &C::equipMenu)
        .Field("itemSlot", &C::itemSlot)
        .Field("itemQuantity", &C::itemQuantity)
        .Field("equipment", &C::equipment)
        .Field("weaponEquip", &C::weaponEquip)
        .Field("allowWeaponUnequip", &C::allowWeaponUnequip)
        .Field("subWeaponEquip", &C::subWeaponEquip)
        .Field("armorEquip", &C::armorEquip)
        .Field("allowArmorUnequip", &C::allowArmorUnequip)
        .Field("accessoryEquip", &C::accessoryEquip)
        .Field("weapon", &C::weapon)
        .Field("database", &C::database)
        .Field("fistPrefab", &C::fistPrefab)
        .Field("cash", &C::cash)
        .Field("skin", &C::skin)
        .Field("windowRect", &C::windowRect)
        .Field("useLegacyUi", &C::useLegacyUi)
        .Field("nativeSize", &C::nativeSize)
        .Method("AddItem", &C::AddItem)
        .Method("AddEquipment", &C::AddEquipment)
        .Method("RemoveItem", &C::RemoveItem)
        .Method("RemoveEquipment", &C::RemoveEquipment)
        .Method("CheckItem", &C::CheckItem)
        .Method("FindItemSlot", &C::FindItemSlot)
        .Method("FindEquipmentSlot", &C::FindEquipmentSlot)
        .Method("AutoSortItem", &C::AutoSortItem)
        .Method("AutoSortEquipment", &C::AutoSortEquipment)
        .Method("AddCash", &C::AddCash)
        .Method("UseItem", &C::UseItem)
        .Method("EquipItem", &C::EquipItem)
        .Method("UnEquip", &C::UnEquip)
        .Method("SwapWeapon", &C::SwapWeapon)
        .Method("RemoveWeaponMesh", &C::RemoveWeaponMesh)
        .Method("SettingEquipmentStatus", &C::SettingEquipmentStatus)
        .Method("AssignWeaponAnimation", &C::AssignWeaponAnimation)
        .Method("AssignMecanimAnimation", &C::AssignMecanimAnimation)
        .Method("OnOffMenu", &C::OnOffMenu)
        .Method("ResetPosition", &C::ResetPosition);
}

// --- the database ------------------------------------------------------------------------------

const ItemDataC* InventoryC::Database() const {
    const auto* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    if (!data) world().log().Error(gameObject().name() + ".InventoryC: the database object has no ItemDataC");
    return data;
}

bool InventoryC::KnownId(int id, ItType kind, const char* operation) const {
    // Without a database nothing can be read out of range, so only negative ids are refused.
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    // With a database its Holds decides, in the list that `kind` selects. The same id can
    // therefore be accepted as equipment and refused as a usable item.
    if (data ? data->Holds(id, static_cast<int>(kind)) : id >= 0) return true;
    const int count =
        data ? static_cast<int>(kind == ItType::Usable ? data->usableItem.size() : data->equipment.size()) : 0;
    world().log().Error(gameObject().name() + ".InventoryC." + operation + ": item id " + std::to_string(id) +
                        " is not in the item database (ids 0 to " + std::to_string(count - 1) + ")");
    return false;
}

const Usable* InventoryC::UsableRecord(int id, const char* operation) const {
    const ItemDataC* data = Database();
    // Database() has already logged a missing database, so the early exit keeps it to one line and
    // KnownId only runs here with a database present.
    if (!data || !KnownId(id, ItType::Usable, operation)) return nullptr;
    return data->FindUsable(id);
}

const Equip* InventoryC::EquipRecord(int id, const char* operation) const {
    const ItemDataC* data = Database();
    // Same order as in UsableRecord, against the equipment list: database first, then the id, and
    // the record is fetched only for an id that passed both.
    if (!data || !KnownId(id, ItType::Equipment, operation)) return nullptr;
    return data->FindEquip(id);
}

const Equip& InventoryC::WornRecord(int id) const {
    // Built once and kept for the whole run, so a reference to it can be returned. The attack is
    // zeroed explicitly so that an empty place adds no attack, whatever an Equip starts with.
    static const Equip kNothing = [] {
        Equip e;
        e.attack = 0;
        return e;
    }();
    // Looks the component up directly rather than through Database(), so a missing database logs
    // nothing here and every worn place counts as kNothing.
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    const Equip* record = data ? data->FindEquip(id) : nullptr;
    if (!record && data) {
        // A worn id the database lacks (old save data) counts as nothing worn there.
        world().log().Error(gameObject().name() + ".InventoryC: the worn item id " + std::to_string(id) +
                            " is not in the item database; it counts for nothing");
        // Record 0 stands in for the unknown piece. If the database has no record 0 either, the
        // pointer stays null and the return falls back to kNothing.
        record = data->FindEquip(0);
    }
    return record ? *record : kNothing;
}

// --- giving, taking, checking ------------------------------------------------------------------

bool InventoryC::AddItem(int id, int quantity) {
    // Id 0 can't be stored because it marks an empty slot, so it serves as a query for a free slot
    // and the quantity is ignored.
    if (id == 0) return std::find(itemSlot.begin(), itemSlot.end(), 0) == itemSlot.end();
    if (quantity < 1) {
        world().log().Warning(gameObject().name() + ".InventoryC.AddItem: quantity " + std::to_string(quantity) +
                              " refused (at least 1)");
        return true;
    }
    if (!KnownId(id, ItType::Usable, "AddItem")) return true;
    // The two vectors can be set to different lengths, so only slots that exist in both are used.
    const int n = std::min(Size(itemSlot), Size(itemQuantity));
    // One pass is enough because occupied slots come first: once an empty slot is reached, no
    // later slot can hold `id`. With a gap in the bag, an item could end up in two stacks.
    for (int i = 0; i < n; ++i) {
        if (itemSlot[i] == id) {
            // Subtracting on the right side avoids an overflow in the test itself. For a stack of
            // 2147483600 and a quantity of 100 the limit is 2147483547, so the request is refused
            // and the stack stays as it is.
            if (itemQuantity[i] > std::numeric_limits<int>::max() - quantity) {
                world().log().Warning(gameObject().name() + ".InventoryC.AddItem: the stack of item " +
                                      std::to_string(id) + " cannot hold " + std::to_string(quantity) + " more");
                return true;
            }
            itemQuantity[i] += quantity;
            return false;
        }
        if (itemSlot[i] == 0) {
            itemSlot[i] = id;
            itemQuantity[i] = quantity;
            return false;
        }
    }
    world().log().Info("Full");
    return true;
}

bool InventoryC::AddEquipment(int id) {
    const auto empty = std::find(equipment.begin(), equipment.end(), 0);
    if (id == 0) return empty == equipment.end();
    // The id is checked before the lack of room, so an unknown id is reported as such even when
    // the bag is full.
    if (!KnownId(id, ItType::Equipment, "AddEquipment")) return true;
    if (empty == equipment.end()) {
        world().log().Info("Full");
        return true;
    }
    *empty = id;
    return false;
}

// Searching for id 0 gives the first empty slot, since empty slots hold 0. RemoveItem therefore
// turns id 0 away before it calls this.
int InventoryC::FindItemSlot(int id) {
    const auto found = std::find(itemSlot.begin(), itemSlot.end(), id);
    if (found != itemSlot.end()) return static_cast<int>(found - itemSlot.begin());
    world().log().Info("No Item");
    return Size(itemSlot) + kMissingSlotOffset;
}

int InventoryC::FindEquipmentSlot(int id) {
    const auto found = std::find(equipment.begin(), equipment.end(), id);
    if (found != equipment.end()) return static_cast<int>(found - equipment.begin());
    world().log().Info("No Item");
    return Size(equipment) + kMissingSlotOffset;
}

bool InventoryC::RemoveItem(int id, int amount) {
    if (id == 0) return false;
    if (amount < 1) {
        world().log().Warning(gameObject().name() + ".InventoryC.RemoveItem: amount " + std::to_string(amount) +
                              " refused (at least 1)");
        return false;
    }
    const int slot = FindItemSlot(id);
    // A miss lands here, as 66 >= 16 for a 16-slot bag. The second test covers a slot that has no
    // matching quantity entry.
    if (slot >= Size(itemSlot) || slot >= Size(itemQuantity)) return false;
    const bool taken = itemQuantity[slot] >= 1;
    // Takes no more than is held: with 3 in the slot and an amount of 5, 3 are taken, the result
    // is true, and the slot is emptied below.
    if (taken) itemQuantity[slot] -= std::min(amount, itemQuantity[slot]);
    // This also clears a slot that held an id with no quantity. The bag then changes although the
    // result is false, because nothing was taken.
    if (itemQuantity[slot] < 1) {
        itemSlot[slot] = 0;
        itemQuantity[slot] = 0;
        AutoSortItem();
    }
    return taken;
}

bool InventoryC::RemoveEquipment(int id) {
    if (id == 0) return false;
    const int slot = FindEquipmentSlot(id);
    if (slot >= Size(equipment)) return false;
    // Only the first matching piece goes. Equipment doesn't stack, so further pieces with the same
    // id stay in their own slots.
    equipment[slot] = 0;
    AutoSortEquipment();
    return true;
}

bool InventoryC::CheckItem(int id, int kind, int quantity) {
    if (id == 0) return false;
    if (kind == static_cast<int>(ItType::Usable)) {
        // Searches directly instead of calling FindItemSlot, so a plain check that fails writes no
        // "No Item" line to the log.
        const auto found = std::find(itemSlot.begin(), itemSlot.end(), id);
        const auto slot = found - itemSlot.begin();
        return found != itemSlot.end() && slot < static_cast<std::ptrdiff_t>(itemQuantity.size()) &&
               itemQuantity[slot] >= quantity;
    }
    // `quantity` plays no part for equipment: one matching piece in the bag is enough. Worn pieces
    // don't count, as they have left the bag.
    if (kind == static_cast<int>(ItType::Equipment))
        return std::find(equipment.begin(), equipment.end(), id) != equipment.end();
    return false;
}

void InventoryC::AutoSortItem() {
    // The move below writes quantities at the same indices as ids, so the quantity vector must be
    // at least as long. Added entries start at 0.
    if (itemQuantity.size() < itemSlot.size()) itemQuantity.resize(itemSlot.size(), 0);
    // Id and quantity move in the same step; moving one without the other would give an item its
    // neighbour's amount.
    Compact(itemSlot, [&](int to, int from) {
        itemSlot[to] = itemSlot[from];
        itemQuantity[to] = itemQuantity[from];
        itemSlot[from] = 0;
        itemQuantity[from] = 0;
    });
}

void InventoryC::AutoSortEquipment() {
    Compact(equipment, [&](int to, int from) {
        equipment[to] = equipment[from];
        equipment[from] = 0;
    });
}

bool InventoryC::AddCash(int amount) {
    // The sum is formed in 64 bits so that it can't wrap before the range test. With cash 500,
    // -600 gives -100 and is refused, while -500 gives 0 and is accepted.
    const std::int64_t total = std::int64_t{cash} + amount;
    if (total < 0 || total > std::numeric_limits<int>::max()) {
        world().log().Warning(gameObject().name() + ".InventoryC: cash " + std::to_string(cash) + " cannot change by " +
                              std::to_string(amount));
        return false;
    }
    cash = static_cast<int>(total);
    return true;
}

// --- using -------------------------------------------------------------------------------------

void InventoryC::UseItem(int slot) {
    if (slot < 0 || slot >= Size(itemSlot) || slot >= Size(itemQuantity)) {
        world().log().Warning(gameObject().name() + ".InventoryC.UseItem: there is no bag slot " +
                              std::to_string(slot));
        return;
    }
    const int id = itemSlot[slot];
    if (id == 0 || itemQuantity[slot] < 1) return;  // an empty slot has nothing to use
    const Usable* found = UsableRecord(id, "UseItem");
    if (!found) return;
    const Usable& record = *found;
    // An item marked unusable returns before any effect, so it isn't used up.
    if (record.unusable) return;
    if (auto* status = gameObject().GetComponent<StatusC>()) {
        status->Heal(record.hpRecover, record.mpRecover);
        // These bonuses go into the base values, while SettingEquipmentStatus assigns separate
        // fields such as weaponAtk, so a later change of equipment doesn't overwrite them there.
        status->atk = Saturate(std::int64_t{status->atk} + record.atkPlus);
        status->def = Saturate(std::int64_t{status->def} + record.defPlus);
        status->matk = Saturate(std::int64_t{status->matk} + record.matkPlus);
        status->mdef = Saturate(std::int64_t{status->mdef} + record.mdefPlus);
    } else {
        world().log().Error(gameObject().name() + ".InventoryC: using items needs the player's StatusC");
    }
    if (!record.sendMsg.empty()) gameObject().SendMessage(record.sendMsg);
    // Takes from the slot that was used rather than searching by id. When the last piece goes, the
    // id must be cleared too, or the slot would look occupied to Compact.
    itemQuantity[slot] -= 1;
    if (itemQuantity[slot] < 1) {
        itemSlot[slot] = 0;
        itemQuantity[slot] = 0;
    }
    AutoSortItem();
}

// --- wearing -----------------------------------------------------------------------------------

int& InventoryC::WornIn(EqType type) {
    // Returns a reference so that callers can both read and set the worn id. Any type other than
    // weapon and armour shares the accessory place.
    switch (type) {
        case EqType::Weapon:
            return weaponEquip;
        case EqType::Armor:
            return armorEquip;
        default:
            return accessoryEquip;
    }
}

void InventoryC::EquipItem(int id, int slot) {
    if (id == 0) return;
    const Equip* record = EquipRecord(id, "EquipItem");
    if (!record) return;
    // A slot outside the bag, on either side, means the piece comes from elsewhere. SwapWeapon
    // uses this: with 8 equipment slots it passes 18.
    const bool fromBag = slot >= 0 && slot < Size(equipment);
    if (fromBag && equipment[slot] != id) {
        // Wearing a piece the slot does not hold would lose the one it does.
        world().log().Warning(gameObject().name() + ".InventoryC.EquipItem: equipment slot " + std::to_string(slot) +
                              " holds " + std::to_string(equipment[slot]) + ", not " + std::to_string(id));
        return;
    }
    int& worn = WornIn(record->EquipmentType);
    // `worn` is a reference, so the previous id must be copied before the new one is assigned, or
    // it couldn't go back into the bag.
    const int old = worn;
    // AddEquipment(0) only asks whether the bag is full. A piece from the bag needs no such check,
    // because its own slot becomes free for the old one.
    if (!fromBag && old != 0 && AddEquipment(0)) {
        // A piece from elsewhere would push the worn one out of a full bag and lose it.
        world().log().Info("Full");
        return;
    }
    worn = id;
    if (record->EquipmentType == EqType::Weapon) {
        auto* attack = gameObject().GetComponent<AttackTriggerC>();
        // A weapon without a carrier of its own keeps the one already set on the attack
        // controller.
        if (attack && record->attackPrefab) attack->attackPrefab = record->attackPrefab;
        if (record->model && !weapon.empty() && weapon.front()) ReplaceHolders(*record);
    }
    // The slot is freed and the bag compacted before the old piece is added, so that it goes
    // behind the rest. Wearing 5 from {3, 5, 6, 0} while 9 is worn gives {3, 0, 6, 0}, then {3, 6,
    // 0, 0}, then {3, 6, 9, 0}. With nothing worn before, the final AddEquipment(0) changes
    // nothing.
    if (fromBag) equipment[slot] = 0;
    AssignWeaponAnimation(id);
    SettingEquipmentStatus();
    AutoSortEquipment();
    AddEquipment(old);
}

void InventoryC::ReplaceHolders(const Equip& record) {
    for (std::size_t i = 0; i < weapon.size(); ++i) {
        engine::GameObject* holder = weapon[i].get();
        // The first empty reference ends the list, so holders listed after a gap are neither
        // replaced nor hidden.
        if (!holder) break;
        // Only the first holder gets the model unless the record asks for all of them, as for a
        // weapon held in both hands.
        if (i > 0 && !record.assignAllWeapon) {
            holder->SetActive(false);
            continue;
        }
        // Position, rotation and parent are read from the old holder, so the copy must be made
        // before that holder is destroyed.
        engine::Transform& place = holder->transform();
        engine::GameObject* copy =
            world().Instantiate(record.model, place.position(), place.rotation(), place.parent());
        if (!copy) break;
        world().Destroy(holder);
        // The copy becomes the holder, so the next weapon change takes its place from it and
        // HideHolders reaches it.
        weapon[i] = copy;
    }
}

void InventoryC::HideHolders() {
    if (weapon.empty() || !weapon.front()) return;
    for (const engine::ObjectRef& holder : weapon) {
        if (!holder) break;
        holder->SetActive(false);
    }
}

void InventoryC::RemoveWeaponMesh() {
    HideHolders();
}

void InventoryC::DropToFists() {
    // Cleared before SettingEquipmentStatus runs, since that reads weaponEquip and would otherwise
    // keep counting the weapon's bonuses. The caller must already have stored the old id, as
    // SwapWeapon and UnEquip do.
    weaponEquip = 0;
    if (auto* attack = gameObject().GetComponent<AttackTriggerC>()) attack->attackPrefab = fistPrefab;
    HideHolders();
    SettingEquipmentStatus();
}

void InventoryC::UnEquip(int id) {
    const Equip* record = EquipRecord(id, "UnEquip");
    if (!record) return;
    // `id` only selects the place. The piece that comes off is whatever is worn there, even if its
    // id differs.
    int& worn = WornIn(record->EquipmentType);
    if (AddEquipment(worn)) return;  // a full bag keeps the piece on
    if (record->EquipmentType == EqType::Weapon) {
        DropToFists();
        return;
    }
    worn = 0;
    SettingEquipmentStatus();
}

void InventoryC::SwapWeapon() {
    const int worn = weaponEquip;
    const int sub = subWeaponEquip;
    // Emptying the place first means EquipItem finds no old weapon, so it neither needs a free bag
    // slot nor puts the weapon into the bag. With weapon 4 and sub weapon 7, the result is weapon
    // 7 and sub weapon 4; with no sub weapon, it is fists and sub weapon 4.
    weaponEquip = 0;
    if (sub == 0)
        DropToFists();
    else
        EquipItem(sub, Size(equipment) + kSwapSlotOffset);
    subWeaponEquip = worn;
}

void InventoryC::SettingEquipmentStatus() {
    auto* status = gameObject().GetComponent<StatusC>();
    if (!status) {
        world().log().Error(gameObject().name() + ".InventoryC: the equipment needs the player's StatusC");
        return;
    }
    // The sub weapon isn't in this list, so it gives no bonuses until it is swapped in.
    const Equip* worn[] = {&WornRecord(weaponEquip), &WornRecord(armorEquip), &WornRecord(accessoryEquip)};
    // Adds one member over the three worn records, in 64 bits until Saturate. The results are
    // assigned rather than added to the status, so repeated calls don't pile up bonuses.
    auto sum = [&](auto field) {
        std::int64_t total = 0;
        for (const Equip* e : worn) total += e->*field;
        return Saturate(total);
    };
    auto sumResist = [&](int Resist::*field) {
        std::int64_t total = 0;
        for (const Equip* e : worn) total += e->statusResist.*field;
        return Saturate(total);
    };
    status->weaponAtk = sum(&Equip::attack);
    status->addDef = sum(&Equip::defense);
    status->weaponMatk = sum(&Equip::magicAttack);
    status->addMdef = sum(&Equip::magicDefense);
    status->addHP = sum(&Equip::hpBonus);
    status->addMP = sum(&Equip::mpBonus);
    status->eqResist.poisonResist = sumResist(&Resist::poisonResist);
    status->eqResist.silenceResist = sumResist(&Resist::silenceResist);
    status->eqResist.webResist = sumResist(&Resist::webResist);
    status->eqResist.stunResist = sumResist(&Resist::stunResist);
    // An ability rather than an amount, so one worn piece that has it is enough.
    status->hiddenStatus.doubleJump =
        std::any_of(std::begin(worn), std::end(worn), [](const Equip* e) { return e->canDoubleJump; });
    status->hiddenStatus.autoGuard = sum(&Equip::autoGuard);
    status->hiddenStatus.drainTouch = sum(&Equip::drainTouch);
    status->hiddenStatus.mpReduce = sum(&Equip::mpReduce);
    // Comes last so that the recalculation runs with all the fields above already up to date.
    status->CalculateStatus();
}

// --- animations --------------------------------------------------------------------------------

void InventoryC::AssignWeaponAnimation(int id) {
    const Equip* record = EquipRecord(id, "AssignWeaponAnimation");
    if (!record) return;
    // A PlayerAnimationC selects the clip-based path below; without one the same id goes to the
    // Mecanim path.
    auto* animation = gameObject().GetComponent<PlayerAnimationC>();
    if (!animation) {
        AssignMecanimAnimation(id);
        return;
    }
    auto* attack = gameObject().GetComponent<AttackTriggerC>();
    // Attack settings change only for a weapon whose combo starts with a set clip. Otherwise
    // combo, speed, delay and movement mode all stay as they were, while the movement clips below
    // can still change, even for armour.
    if (attack && record->EquipmentType == EqType::Weapon && !record->attackCombo.empty() &&
        record->attackCombo.front()) {
        attack->attackCombo = record->attackCombo;
        for (const Clip& clip : attack->attackCombo) SetClipLayer(attack->mainModel.get(), clip, kSwingLayer);
        attack->WhileAttackSet(static_cast<int>(record->whileAttack));
        attack->attackSpeed = record->attackSpeed;
        attack->atkDelay1 = record->attackDelay;
    }
    // A clip the record leaves unset keeps the current one, so a piece can replace just some of
    // the movements.
    auto take = [](Clip& into, const Clip& from) {
        if (from) into = from;
    };
    take(animation->idle, record->idleAnimation);
    take(animation->run, record->runAnimation);
    take(animation->right, record->rightAnimation);
    take(animation->left, record->leftAnimation);
    take(animation->back, record->backAnimation);
    take(animation->jump, record->jumpAnimation);
    take(animation->jumpUp, record->jumpUpAnimation);
    // Runs after the clips are replaced, so that it works on the new set.
    animation->AnimationSpeedSet();
}

void InventoryC::AssignMecanimAnimation(int id) {
    const Equip* record = EquipRecord(id, "AssignMecanimAnimation");
    // Unlike the clip-based path, this one ignores armour and accessories completely.
    if (!record || record->EquipmentType != EqType::Weapon) return;
    auto* attack = gameObject().GetComponent<AttackTriggerC>();
    if (attack) {
        attack->WhileAttackSet(static_cast<int>(record->whileAttack));
        attack->attackSpeed = record->attackSpeed;
        attack->atkDelay1 = record->attackDelay;
    }
    if (auto* mecanim = gameObject().GetComponent<PlayerMecanimAnimationC>())
        mecanim->SetWeaponType(record->weaponType, record->idleAnimation.name());
    // The combo is copied even when it is empty, where the clip-based path would keep the old one.
    if (attack) attack->attackCombo = record->attackCombo;
}

// --- lifecycle ---------------------------------------------------------------------------------

void InventoryC::Start() {
    if (!gameObject().GetComponent<StatusC>() || !gameObject().GetComponent<AttackTriggerC>() ||
        !(gameObject().GetComponent<PlayerAnimationC>() || gameObject().GetComponent<PlayerMecanimAnimationC>()))
        world().log().Warning(gameObject().name() +
                              ".InventoryC: the player needs a StatusC, an AttackTriggerC and a player animation "
                              "component for equipment to take effect");
    // Counts the pieces already worn at the start. Only the status is written here; holders,
    // carrier and clips stay as they were set up.
    SettingEquipmentStatus();
}

}  // namespace game
