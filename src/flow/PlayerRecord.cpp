/*
 * Flattens a player's status, inventory, quests and skills into integer, float and string keys of
 * the settings store, and rebuilds them from there. Slot, stage and carried-over records share the
 * same helpers: RecordKeys supplies the key form, and RestoreRules tells RestoreRecord which
 * optional parts to read. PlayerParts::Of gathers the components first. The slot and stage writers
 * and RestoreRecord use the status without a null check, so callers must test the parts
 * beforehand, while the other components may be absent. Restoring runs in a fixed order, in which
 * base stats precede vitals and quest progress precedes the quest slots checked against it.
 */
#include "flow/PlayerRecord.h"

#include <algorithm>

#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "common/GameState.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "items/InventoryC.h"
#include "status/StatusC.h"
#include "world/QuestDataC.h"
#include "world/QuestStatC.h"

namespace game {

namespace {

// Ties a key to the StatusC field it holds, so writers and RestoreRecord use the same pairs and
// cannot disagree about which key belongs to which field.
struct StatKey {
    const char* base;
    int StatusC::*field;
};

// The stats every record holds, in the order the records write them (with the record's own
// extras in between, see the writers).
constexpr StatKey kLevelToMaxHp[] = {
    {"PlayerLevel", &StatusC::level},   {"PlayerATK", &StatusC::atk},         {"PlayerDEF", &StatusC::def},
    {"PlayerMATK", &StatusC::matk},     {"PlayerMDEF", &StatusC::mdef},       {"PlayerEXP", &StatusC::exp},
    {"PlayerMaxEXP", &StatusC::maxExp}, {"PlayerMaxHP", &StatusC::maxHealth},
};
// These three stand outside the table because records treat them differently: the slot record puts
// PlayerHP before PlayerMaxMP, and the stage record leaves PlayerSKP out.
constexpr StatKey kMaxMp = {"PlayerMaxMP", &StatusC::maxMana};
constexpr StatKey kStp = {"PlayerSTP", &StatusC::statusPoint};
constexpr StatKey kSkp = {"PlayerSKP", &StatusC::skillPoint};

// `stat.field` binds before `.*`, so the expression reads the StatusC member that the table entry
// points to.
void WriteStat(engine::SettingsStore& store, const RecordKeys& keys, const StatusC& status, const StatKey& stat) {
    store.SetInt(keys.Scalar(stat.base), status.*stat.field);
}

// Writes the first `count` values, or fewer when the array is shorter. No length is written and
// keys past the end are left as they were, so a reader must take its bound from elsewhere: a
// stored size for quests, the live array for the others.
void WriteIntArray(engine::SettingsStore& store, const RecordKeys& keys, const char* base,
                   const std::vector<int>& values, std::size_t count) {
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        store.SetInt(keys.Element(base, static_cast<int>(i)), values[i]);
}

/// Cash, bag and worn pieces; the record's own pieces (the stage record holds no sub weapon or
/// accessory).
void WriteInventory(engine::SettingsStore& store, const RecordKeys& k, const InventoryC& inv, bool subAndAccessory) {
    store.SetInt(k.Scalar("Cash"), inv.cash);
    // The number of slots is not stored; RestoreInventory reads as many as the live inventory has.
    for (std::size_t i = 0; i < inv.itemSlot.size(); ++i) {
        store.SetInt(k.Element("Item", static_cast<int>(i)), inv.itemSlot[i]);
        // A slot with no matching quantity entry is written with 0, which RestoreInventory reads
        // back as an empty slot.
        store.SetInt(k.Element("ItemQty", static_cast<int>(i)), i < inv.itemQuantity.size() ? inv.itemQuantity[i] : 0);
    }
    WriteIntArray(store, k, "Equipm", inv.equipment, inv.equipment.size());
    store.SetInt(k.Scalar("WeaEquip"), inv.weaponEquip);
    if (subAndAccessory) store.SetInt(k.Scalar("SubEquip"), inv.subWeaponEquip);
    store.SetInt(k.Scalar("ArmoEquip"), inv.armorEquip);
    if (subAndAccessory) store.SetInt(k.Scalar("AccEquip"), inv.accessoryEquip);
}

void WriteQuests(engine::SettingsStore& store, const RecordKeys& k, const QuestStatC& quests) {
    // Both lengths are stored because RestoreQuests resizes its arrays to them instead of keeping
    // the live sizes.
    store.SetInt(k.Scalar("QuestSize"), static_cast<int>(quests.questProgress.size()));
    WriteIntArray(store, k, "Questp", quests.questProgress, quests.questProgress.size());
    store.SetInt(k.Scalar("QuestSlotSize"), static_cast<int>(quests.questSlot.size()));
    WriteIntArray(store, k, "Questslot", quests.questSlot, quests.questSlot.size());
}

// Names the record in warnings, for example "slot 2", so a log line tells which record held the
// bad value.
std::string Describe(const RecordKeys& keys) {
    switch (keys.family()) {
        case RecordKeys::Family::Slot:
            return "slot " + std::to_string(keys.slot());
        case RecordKeys::Family::Stage:
            return "stage record";
        case RecordKeys::Family::CarriedOver:
            return "carried-over record";
    }
    return "record";
}

/// A skill id read from a record: 0 (with a log line) when the player's database lacks it.
int CheckedSkillId(engine::World& world, const SkillWindowC& skills, int id, const std::string& key,
                   const RecordKeys& keys) {
    if (id == 0) return 0;
    const SkillDataC* database = skills.database ? skills.database->GetComponent<SkillDataC>() : nullptr;
    // Without a database there is nothing to check against, so a positive id is then accepted as
    // it is. A negative id is refused either way.
    if (id > 0 && (!database || database->Find(id))) return id;
    world.log().Warning(Describe(keys) + ": " + key + " holds skill id " + std::to_string(id) +
                        ", which the skill database lacks; read as no skill");
    return 0;
}

/// An item id read from a record: 0 (with a log line) when the item database lacks it.
int CheckedItemId(engine::World& world, const InventoryC& inv, ItType kind, int id, const std::string& key,
                  const RecordKeys& keys) {
    if (id == 0) return 0;
    const ItemDataC* database = inv.database ? inv.database->GetComponent<ItemDataC>() : nullptr;
    // The kind goes along with the id because bag slots are checked as usable items, and equipment
    // entries and worn pieces as equipment. As with skills, a missing database lets positive ids
    // through.
    if (id > 0 && (!database || database->Holds(id, static_cast<int>(kind)))) return id;
    world.log().Warning(Describe(keys) + ": " + key + " holds item id " + std::to_string(id) +
                        ", which the item database lacks; read as empty");
    return 0;
}

void RestoreInventory(engine::World& world, const engine::SettingsStore& store, const RecordKeys& k,
                      const RestoreRules& rules, InventoryC& inv) {
    inv.cash = store.GetInt(k.Scalar("Cash"));
    if (inv.cash < 0) {
        world.log().Warning(Describe(k) + ": " + k.Scalar("Cash") + " holds " + std::to_string(inv.cash) +
                            "; read as 0");
        inv.cash = 0;
    }
    // The quantities are brought to the slot count first, since the loop writes both arrays by the
    // same index.
    inv.itemQuantity.resize(inv.itemSlot.size());
    for (std::size_t i = 0; i < inv.itemSlot.size(); ++i) {
        const std::string itemKey = k.Element("Item", static_cast<int>(i));
        const std::string qtyKey = k.Element("ItemQty", static_cast<int>(i));
        int id = CheckedItemId(world, inv, ItType::Usable, store.GetInt(itemKey), itemKey, k);
        int quantity = store.GetInt(qtyKey);
        // A slot is sound only as 0 x 0 or as an item with a positive quantity. Item 5 x 0, item 0
        // x 3 and item 5 x -2 are all emptied. An id that CheckedItemId has just turned into 0
        // also ends here when its quantity is not 0, so no quantity stays behind without its item.
        if (quantity < 0 || (id == 0) != (quantity == 0)) {
            if (quantity != 0 || id != 0)
                world.log().Warning(Describe(k) + ": " + itemKey + " / " + qtyKey + " hold item " + std::to_string(id) +
                                    " x " + std::to_string(quantity) + "; read as empty");
            id = 0;
            quantity = 0;
        }
        inv.itemSlot[i] = id;
        inv.itemQuantity[i] = quantity;
    }
    for (std::size_t i = 0; i < inv.equipment.size(); ++i) {
        const std::string key = k.Element("Equipm", static_cast<int>(i));
        inv.equipment[i] = CheckedItemId(world, inv, ItType::Equipment, store.GetInt(key), key, k);
    }
    auto worn = [&](const char* base) {
        const std::string key = k.Scalar(base);
        return CheckedItemId(world, inv, ItType::Equipment, store.GetInt(key), key, k);
    };
    // The weapon goes on through EquipItem from outside the bag (no bag entry is cleared) with
    // nothing worn before it, so no previous weapon comes back into the bag.
    inv.weaponEquip = 0;
    inv.armorEquip = worn("ArmoEquip");
    // The stage record has no keys for these two pieces, so its reader leaves the ones the player
    // wears alone.
    if (rules.subAndAccessory) {
        inv.subWeaponEquip = worn("SubEquip");
        inv.accessoryEquip = worn("AccEquip");
    }
    // The weapon comes last, after the other pieces have been set.
    const int weapon = worn("WeaEquip");
    if (weapon != 0) {
        // The slot number lies past the end of the bag: with 16 equipment entries it is 21, while
        // the last index is 15.
        inv.EquipItem(weapon, static_cast<int>(inv.equipment.size()) + 5);
    } else {
        inv.RemoveWeaponMesh();
        // The restored armour and accessory still count, weapon or not.
        inv.SettingEquipmentStatus();
    }
}

/// A stored array length: the stored one when it is sound, else (with a log line) the live one.
int CheckedLength(engine::World& world, const engine::SettingsStore& store, const std::string& key, int live,
                  const RecordKeys& keys) {
    const int stored = store.GetInt(key);
    // The limit keeps a damaged length from sizing a huge vector: 4096 is accepted, 4097 and -1
    // are not. When the live length is used instead, the caller still reads that many entries from
    // the store.
    if (stored >= 0 && stored <= kMaxRecordArray) return stored;
    world.log().Warning(Describe(keys) + ": " + key + " holds " + std::to_string(stored) +
                        ", not a length; the live length " + std::to_string(live) + " is kept");
    return live;
}

// Fills two local arrays and moves them into the component at the end, so the live quest log
// changes length to match the record. Progress values are taken as stored; only the lengths and
// the ids in the slots are checked.
void RestoreQuests(engine::World& world, const engine::SettingsStore& store, const RecordKeys& k, QuestStatC& quests) {
    const int progressSize =
        CheckedLength(world, store, k.Scalar("QuestSize"), static_cast<int>(quests.questProgress.size()), k);
    std::vector<int> progress(progressSize);
    for (int i = 0; i < progressSize; ++i) progress[i] = store.GetInt(k.Element("Questp", i));
    const int slotSize =
        CheckedLength(world, store, k.Scalar("QuestSlotSize"), static_cast<int>(quests.questSlot.size()), k);
    const QuestDataC* database = quests.questDataBase ? quests.questDataBase->GetComponent<QuestDataC>() : nullptr;
    std::vector<int> slots(slotSize);
    for (int i = 0; i < slotSize; ++i) {
        const std::string key = k.Element("Questslot", i);
        const int id = store.GetInt(key);
        // An id must fall inside the progress array just read: with 20 entries, 19 can be accepted
        // and 20 reads as empty. 0 marks an empty slot and needs no database entry.
        const bool known = id == 0 || (id > 0 && id < progressSize && (!database || database->Find(id)));
        if (!known)
            world.log().Warning(Describe(k) + ": " + key + " holds quest id " + std::to_string(id) +
                                ", which the quest log cannot hold; read as empty");
        slots[i] = known ? id : 0;
    }
    quests.questProgress = std::move(progress);
    quests.questSlot = std::move(slots);
}

void RestoreSkills(engine::World& world, const engine::SettingsStore& store, const RecordKeys& keys,
                   const RestoreRules& rules, SkillWindowC& skills) {
    // A negative rule takes every shortcut the window has. Otherwise the smaller number wins: a
    // rule of 3 on a window with 2 shortcuts reads 2, and on one with 8 it reads 3 and leaves the
    // other 5 as they are.
    const std::size_t shortcuts = rules.skillShortcuts < 0
                                      ? skills.skill.size()
                                      : std::min<std::size_t>(skills.skill.size(), rules.skillShortcuts);
    for (std::size_t i = 0; i < shortcuts; ++i) {
        const std::string key = keys.Element("Skill", static_cast<int>(i));
        skills.skill[i] = CheckedSkillId(world, skills, store.GetInt(key), key, keys);
    }
    if (rules.skillList) {
        for (std::size_t i = 0; i < skills.skillListSlot.size(); ++i) {
            const std::string key = keys.Element("SkillList", static_cast<int>(i));
            skills.skillListSlot[i] = CheckedSkillId(world, skills, store.GetInt(key), key, keys);
        }
    }
    // Called once, after both lists are filled, so that it works from the restored ids and not the
    // former ones.
    skills.AssignAllSkill();
}

}  // namespace

// Turns on everything except characterId. That rule reads the key base "ID", while WriteSlotRecord
// stores the character id under "PlayerID".
RestoreRules RestoreRules::SlotContinue() {
    RestoreRules r;
    r.name = true;
    r.skillPoint = true;
    r.subAndAccessory = true;
    r.vitals = Vitals::TotalsAfterCalculate;
    r.skillShortcuts = -1;
    r.skillList = true;
    r.eventVars = true;
    return r;
}

// Differs from SlotContinue in the vitals alone. A slot saved at 40 health comes back with 40
// here, whereas SlotContinue fills health to its total maximum.
RestoreRules RestoreRules::SlotMenu() {
    RestoreRules r = SlotContinue();
    r.vitals = Vitals::StoredHealthBaseMana;
    return r;
}

// The struct's defaults are the stage rules: three shortcuts, vitals at the base maxima, and none
// of the parts WriteStageRecord omits. Changing a default in the struct changes this reader too.
RestoreRules RestoreRules::Stage() {
    return RestoreRules{};
}

// The shortcut count stays at the default 3, so later shortcuts keep their live values, while the
// skill list is read in full. Vitals go to the base maxima.
RestoreRules RestoreRules::CarriedOver() {
    RestoreRules r;
    r.name = true;
    r.characterId = true;
    r.skillPoint = true;
    r.subAndAccessory = true;
    r.skillList = true;
    return r;
}

// A null player gives empty parts, which test false. A player without a StatusC also tests false
// even when its other components were found.
PlayerParts PlayerParts::Of(engine::GameObject* player) {
    PlayerParts parts;
    if (!player) return parts;
    parts.object = player;
    parts.status = player->GetComponent<StatusC>();
    parts.inventory = player->GetComponent<InventoryC>();
    parts.quests = player->GetComponent<QuestStatC>();
    parts.skills = player->GetComponent<SkillWindowC>();
    return parts;
}

// The pointer leads into the world's Settings object, which keeps ownership, so it must not be
// held longer than that object lives.
engine::SettingsStore* StoreOf(engine::World& world, std::string_view who) {
    if (auto* settings = world.Get<engine::Settings>()) return &settings->store();
    world.log().Warning(std::string(who) + ": no settings store; nothing is saved or loaded");
    return nullptr;
}

void FreeCursor(engine::World& world) {
    if (auto* input = world.Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::None);
        input->SetCursorVisible(true);
    }
}

void LockCursor(engine::World& world) {
    if (auto* input = world.Get<engine::Input>()) {
        input->SetCursorLockState(engine::CursorLockMode::Locked);
        input->SetCursorVisible(false);
    }
}

// These keys carry no slot or record name, so there is one respawn point for all slots and each
// save replaces it.
void WriteRespawnPoint(engine::SettingsStore& store, engine::vec3 position) {
    store.SetFloat(keys::kPlayerX, position.x);
    store.SetFloat(keys::kPlayerY, position.y);
    store.SetFloat(keys::kPlayerZ, position.z);
}

engine::vec3 ReadRespawnPoint(const engine::SettingsStore& store) {
    return {store.GetFloat(keys::kPlayerX), store.GetFloat(keys::kPlayerY), store.GetFloat(keys::kPlayerZ)};
}

void WriteSlotRecord(engine::World& world, engine::SettingsStore& store, const PlayerParts& player, int slot) {
    const RecordKeys k = RecordKeys::Slot(slot);
    const StatusC& status = *player.status;
    // The position is that of the topmost transform, not of the player object itself when it sits
    // under a parent.
    const engine::vec3 position = player.object->transform().root().position();
    store.SetInt(k.Scalar(keys::kPreviousSave), keys::kMarker);
    store.SetString(k.Scalar("Name"), status.characterName);
    WriteRespawnPoint(store, position);
    store.SetInt(k.Scalar("PlayerID"), status.characterId);
    for (const StatKey& stat : kLevelToMaxHp) WriteStat(store, k, status, stat);
    // Current health is stored for the SlotMenu rules. Current mana is not, because every vitals
    // rule sets mana to a maximum.
    store.SetInt(k.Scalar("PlayerHP"), status.health);
    WriteStat(store, k, status, kMaxMp);
    WriteStat(store, k, status, kStp);
    WriteStat(store, k, status, kSkp);
    // A missing component writes nothing, so keys from an earlier save to this slot stay in place.
    if (player.inventory) WriteInventory(store, k, *player.inventory, true);
    if (player.quests) WriteQuests(store, k, *player.quests);
    if (player.skills) {
        WriteIntArray(store, k, "Skill", player.skills->skill, player.skills->skill.size());
        WriteIntArray(store, k, "SkillList", player.skills->skillListSlot, player.skills->skillListSlot.size());
    }
    // Event variables belong to the world's GameState and not to the player. Their number is not
    // stored; RestoreRecord reads as many as the live array holds.
    const auto& eventVar = GameState::Of(world).eventVar;
    for (std::size_t i = 0; i < eventVar.size(); ++i)
        store.SetInt(k.Element("GlobalVar", static_cast<int>(i)), eventVar[i]);
    const int scene = world.activeScene().buildIndex;
    store.SetInt(k.Scalar("Scene"), scene);
    world.log().Info(std::to_string(scene));
    // The position is written a second time under the slot's own keys, because a save to another
    // slot overwrites the shared respawn point.
    store.SetFloat(k.Scalar(keys::kPlayerX), position.x);
    store.SetFloat(k.Scalar(keys::kPlayerY), position.y);
    store.SetFloat(k.Scalar(keys::kPlayerZ), position.z);
    world.log().Info("Saved");
}

// Leaves out the name, character id, current health, skill points, skill list and event variables;
// RestoreRules::Stage asks for none of them. A field added on one side needs its match on the
// other.
void WriteStageRecord(engine::World& world, engine::SettingsStore& store, const PlayerParts& player) {
    const RecordKeys k = RecordKeys::Stage();
    const StatusC& status = *player.status;
    WriteRespawnPoint(store, player.object->transform().root().position());
    for (const StatKey& stat : kLevelToMaxHp) WriteStat(store, k, status, stat);
    WriteStat(store, k, status, kMaxMp);
    WriteStat(store, k, status, kStp);
    if (player.inventory) WriteInventory(store, k, *player.inventory, false);
    if (player.quests) WriteQuests(store, k, *player.quests);
    // Exactly three shortcuts, whatever the window holds; missing ones are written as empty.
    constexpr int kStageShortcuts = 3;
    for (int i = 0; i < kStageShortcuts; ++i) {
        // Writing 0 for a missing shortcut also clears an id left under that key by an earlier
        // save: a window with two shortcuts stores its two ids and then 0.
        const bool held = player.skills && i < static_cast<int>(player.skills->skill.size());
        store.SetInt(k.Element("Skill", i), held ? player.skills->skill[i] : 0);
    }
    world.log().Info("Saved");
}

// Reads no status field, so unlike the other two writers it does not need `player.status` to be
// set.
void WriteCarriedOverRest(engine::World& /*world*/, engine::SettingsStore& store, const PlayerParts& player) {
    const RecordKeys k = RecordKeys::CarriedOver();
    if (player.inventory) WriteInventory(store, k, *player.inventory, true);
    if (player.quests) WriteQuests(store, k, *player.quests);
    if (player.skills) {
        WriteIntArray(store, k, "Skill", player.skills->skill, player.skills->skill.size());
        WriteIntArray(store, k, "SkillList", player.skills->skillListSlot, player.skills->skillListSlot.size());
    }
}

// Overwrites the live components in place and has no way back, so the caller should know the
// record exists before calling. Parts switched off by the rules, and components the player lacks,
// are skipped.
void RestoreRecord(engine::World& world, const engine::SettingsStore& store, const RecordKeys& k,
                   const RestoreRules& rules, const PlayerParts& player) {
    StatusC& status = *player.status;
    if (rules.name) status.characterName = store.GetString(k.Scalar("Name"));
    if (rules.characterId) status.characterId = store.GetInt(k.Scalar("ID"));
    for (const StatKey& stat : kLevelToMaxHp) status.*stat.field = store.GetInt(k.Scalar(stat.base));
    status.*kMaxMp.field = store.GetInt(k.Scalar(kMaxMp.base));
    status.*kStp.field = store.GetInt(k.Scalar(kStp.base));
    if (rules.skillPoint) status.*kSkp.field = store.GetInt(k.Scalar(kSkp.base));
    switch (rules.vitals) {
        case RestoreRules::Vitals::TotalsAfterCalculate:
            // Must come after the base stats are read and before the next two lines, which copy
            // the totals it leaves in the status.
            status.CalculateStatus();
            status.health = status.totalMaxHealth;
            status.mana = status.totalMaxMana;
            break;
        case RestoreRules::Vitals::StoredHealthBaseMana:
            status.health = store.GetInt(k.Scalar("PlayerHP"));
            status.mana = status.maxMana;
            break;
        case RestoreRules::Vitals::BaseMaxima:
            status.health = status.maxHealth;
            status.mana = status.maxMana;
            break;
    }
    if (player.inventory) RestoreInventory(world, store, k, rules, *player.inventory);
    LockCursor(world);
    if (player.quests) RestoreQuests(world, store, k, *player.quests);
    if (player.skills) RestoreSkills(world, store, k, rules, *player.skills);
    if (rules.eventVars) {
        auto& eventVar = GameState::Of(world).eventVar;
        for (std::size_t i = 0; i < eventVar.size(); ++i)
            eventVar[i] = store.GetInt(k.Element("GlobalVar", static_cast<int>(i)));
    }
}

int ReadSceneIndex(engine::World& world, const engine::SettingsStore& store, int slot) {
    const std::string key = RecordKeys::Slot(slot).Scalar("Scene");
    const int index = store.GetInt(key);
    const int count = static_cast<int>(world.buildScenes().size());
    // Valid indices run from 0 to count - 1: a build with 5 scenes takes 0 to 4, and 5 gives -1.
    // The caller must test for -1 before changing the map.
    if (index >= 0 && index < count) return index;
    world.log().Warning("slot " + std::to_string(slot) + ": " + key + " holds scene " + std::to_string(index) +
                        ", which the build does not have; the map is not changed");
    return -1;
}

}  // namespace game
