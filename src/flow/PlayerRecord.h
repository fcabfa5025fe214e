#pragma once
// The player's save records: writing them from the player's components and restoring them onto
// a player, with the rules of each reader. Key forms are RecordKeys'.
//
// Every writer here writes its whole record in one call, so the record lands in one frame's
// store commit: a kill at any moment leaves the old record or the new one, never a mix.
//
// Values read back are checked before use: an id that the item, quest or skill database lacks,
// a character or scene index out of range, a negative or oversized array length are refused with
// one log line each (the entry reads as empty, the array keeps its live length), so a store
// edited by hand never crashes the game or makes it allocate without bound.

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "flow/RecordKeys.h"

namespace engine {
class GameObject;
class SettingsStore;
class World;
}  // namespace engine

namespace game {

class InventoryC;
class QuestStatC;
class StatusC;
class SkillWindowC;

/// The components of a player object that the records cover.
struct PlayerParts {
    engine::GameObject* object = nullptr;
    StatusC* status = nullptr;
    InventoryC* inventory = nullptr;
    QuestStatC* quests = nullptr;
    SkillWindowC* skills = nullptr;

    static PlayerParts Of(engine::GameObject* player);
    explicit operator bool() const { return status != nullptr; }
};

/// What one reader restores (the fields it leaves alone keep their values).
struct RestoreRules {
    enum class Vitals {
        TotalsAfterCalculate,  ///< CalculateStatus, then health and mana at their totals
        StoredHealthBaseMana,  ///< the saved current health, mana at the saved base maximum
        BaseMaxima,            ///< health and mana at the saved base maxima
    };
    bool name = false;
    bool characterId = false;
    bool skillPoint = false;
    bool subAndAccessory = false;
    Vitals vitals = Vitals::BaseMaxima;
    /// How many skill shortcuts, from the first; -1 for every one.
    int skillShortcuts = 3;
    bool skillList = false;
    bool eventVars = false;

    static RestoreRules SlotContinue();
    static RestoreRules SlotMenu();
    static RestoreRules Stage();
    static RestoreRules CarriedOver();
};

/// Largest array length a record may claim; anything above is a damaged or edited store.
inline constexpr int kMaxRecordArray = 4096;

void WriteRespawnPoint(engine::SettingsStore& store, engine::vec3 position);
engine::vec3 ReadRespawnPoint(const engine::SettingsStore& store);

/// The slot record of `slot` with the respawn point; logs the scene index, then "Saved".
void WriteSlotRecord(engine::World& world, engine::SettingsStore& store, const PlayerParts& player, int slot);
/// The stage record (its first keys are the respawn point); logs "Saved".
void WriteStageRecord(engine::World& world, engine::SettingsStore& store, const PlayerParts& player);
/// The keys of the carried-over record that follow the status keys StatusC writes itself.
void WriteCarriedOverRest(engine::World& world, engine::SettingsStore& store, const PlayerParts& player);

/// Restores the record of `keys` onto `player` by `rules`: status, vitals, inventory and worn
/// pieces, cursor, quests, skills (then AssignAllSkill) and event variables. Position and map
/// are the caller's.
void RestoreRecord(engine::World& world, const engine::SettingsStore& store, const RecordKeys& keys,
                   const RestoreRules& rules, const PlayerParts& player);

/// A slot's map by build index: the index, or -1 (with a log line) when the build has none.
int ReadSceneIndex(engine::World& world, const engine::SettingsStore& store, int slot);

/// Frees the pointer for a menu / captures it for play.
void FreeCursor(engine::World& world);
void LockCursor(engine::World& world);

/// The settings store of the world, or null (with a log line naming `who`) when it has none.
engine::SettingsStore* StoreOf(engine::World& world, std::string_view who);

}  // namespace game
