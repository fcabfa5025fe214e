#include "flow/PlayerRecord.h"

#include <algorithm>
#include <optional>

#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "common/GameState.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "status/StatusC.h"

namespace game {

namespace {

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
constexpr StatKey kMaxMp = {"PlayerMaxMP", &StatusC::maxMana};
constexpr StatKey kStp = {"PlayerSTP", &StatusC::statusPoint};
constexpr StatKey kSkp = {"PlayerSKP", &StatusC::skillPoint};

void WriteStat(engine::SettingsStore& store, const RecordKeys& keys, const StatusC& status, const StatKey& stat) {
    store.SetInt(keys.Scalar(stat.base), status.*stat.field);
}

void WriteIntArray(engine::SettingsStore& store, const RecordKeys& keys, const char* base,
                   const std::vector<int>& values, std::size_t count) {
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        store.SetInt(keys.Element(base, static_cast<int>(i)), values[i]);
}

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
    if (id > 0 && (!database || database->Find(id))) return id;
    world.log().Warning(Describe(keys) + ": " + key + " holds skill id " + std::to_string(id) +
                        ", which the skill database lacks; read as no skill");
    return 0;
}

void RestoreSkills(engine::World& world, const engine::SettingsStore& store, const RecordKeys& keys,
                   const RestoreRules& rules, SkillWindowC& skills) {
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
    skills.AssignAllSkill();
}

}  // namespace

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

RestoreRules RestoreRules::SlotMenu() {
    RestoreRules r = SlotContinue();
    r.vitals = Vitals::StoredHealthBaseMana;
    return r;
}

RestoreRules RestoreRules::Stage() {
    return RestoreRules{};
}

RestoreRules RestoreRules::CarriedOver() {
    RestoreRules r;
    r.name = true;
    r.characterId = true;
    r.skillPoint = true;
    r.subAndAccessory = true;
    r.skillList = true;
    return r;
}

PlayerParts PlayerParts::Of(engine::GameObject* player) {
    PlayerParts parts;
    if (!player) return parts;
    parts.object = player;
    parts.status = player->GetComponent<StatusC>();
    parts.skills = player->GetComponent<SkillWindowC>();
    return parts;
}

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
    const engine::vec3 position = player.object->transform().root().position();
    store.SetInt(k.Scalar(keys::kPreviousSave), keys::kMarker);
    store.SetString(k.Scalar("Name"), status.characterName);
    WriteRespawnPoint(store, position);
    store.SetInt(k.Scalar("PlayerID"), status.characterId);
    for (const StatKey& stat : kLevelToMaxHp) WriteStat(store, k, status, stat);
    store.SetInt(k.Scalar("PlayerHP"), status.health);
    WriteStat(store, k, status, kMaxMp);
    WriteStat(store, k, status, kStp);
    WriteStat(store, k, status, kSkp);
    if (player.skills) {
        WriteIntArray(store, k, "Skill", player.skills->skill, player.skills->skill.size());
        WriteIntArray(store, k, "SkillList", player.skills->skillListSlot, player.skills->skillListSlot.size());
    }
    const auto& eventVar = GameState::Of(world).eventVar;
    for (std::size_t i = 0; i < eventVar.size(); ++i)
        store.SetInt(k.Element("GlobalVar", static_cast<int>(i)), eventVar[i]);
    const int scene = world.activeScene().buildIndex;
    store.SetInt(k.Scalar("Scene"), scene);
    world.log().Info(std::to_string(scene));
    store.SetFloat(k.Scalar(keys::kPlayerX), position.x);
    store.SetFloat(k.Scalar(keys::kPlayerY), position.y);
    store.SetFloat(k.Scalar(keys::kPlayerZ), position.z);
    world.log().Info("Saved");
}

void WriteStageRecord(engine::World& world, engine::SettingsStore& store, const PlayerParts& player) {
    const RecordKeys k = RecordKeys::Stage();
    const StatusC& status = *player.status;
    WriteRespawnPoint(store, player.object->transform().root().position());
    for (const StatKey& stat : kLevelToMaxHp) WriteStat(store, k, status, stat);
    WriteStat(store, k, status, kMaxMp);
    WriteStat(store, k, status, kStp);
    // Exactly three shortcuts, whatever the window holds; missing ones are written as empty.
    constexpr int kStageShortcuts = 3;
    for (int i = 0; i < kStageShortcuts; ++i) {
        const bool held = player.skills && i < static_cast<int>(player.skills->skill.size());
        store.SetInt(k.Element("Skill", i), held ? player.skills->skill[i] : 0);
    }
    world.log().Info("Saved");
}

void WriteCarriedOverRest(engine::World& /*world*/, engine::SettingsStore& store, const PlayerParts& player) {
    const RecordKeys k = RecordKeys::CarriedOver();
    if (player.skills) {
        WriteIntArray(store, k, "Skill", player.skills->skill, player.skills->skill.size());
        WriteIntArray(store, k, "SkillList", player.skills->skillListSlot, player.skills->skillListSlot.size());
    }
}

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
    LockCursor(world);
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
    if (index >= 0 && index < count) return index;
    world.log().Warning("slot " + std::to_string(slot) + ": " + key + " holds scene " + std::to_string(index) +
                        ", which the build does not have; the map is not changed");
    return -1;
}

}  // namespace game
