// A real slot save killed at random moments: every reopened store holds one whole record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/GameState.h"
#include "flow/FlowRig.h"
#include "flow/RecordKeys.h"
#include "flow/SaveLoadC.h"
#include "support/KillRounds.h"

namespace {

using testing_support::FlowWorld;
using testing_support::ScratchDir;

constexpr int kSlot = 2;

/// The integer keys of the slot record that the writer below sets to the generation.
std::vector<std::string> GenerationKeys() {
    // The keys are built for the slot that the menu is told to save to, so writer and checker
    // always look at the same record.
    const game::RecordKeys k = game::RecordKeys::Slot(kSlot);
    std::vector<std::string> keys;
    for (const char* base :
         {"PlayerID", "PlayerLevel", "PlayerATK", "PlayerDEF", "PlayerMATK", "PlayerMDEF", "PlayerEXP", "PlayerMaxEXP",
          "PlayerMaxHP", "PlayerHP", "PlayerMaxMP", "PlayerSTP", "PlayerSKP"})
        keys.push_back(k.Scalar(base));
    // Three shortcuts are checked because SetGeneration gives the player exactly three.
    for (int i = 0; i < 3; ++i) keys.push_back(k.Element("Skill", i));
    for (int i = 0; i < 9; ++i) keys.push_back(k.Element("SkillList", i));
    for (int i = 0; i < game::GameState::kEventVarCount; ++i) keys.push_back(k.Element("GlobalVar", i));
    return keys;
}

// Gives the player's fields one shared number, so a record put together from two saves shows up as
// two different numbers, without any log of what was written.
void SetGeneration(engine::GameObject& player, engine::World& world, int g) {
    auto& s = *player.GetComponent<game::StatusC>();
    s.characterName = "Gen " + std::to_string(g);
    for (int* field : {&s.characterId, &s.level, &s.atk, &s.def, &s.matk, &s.mdef, &s.exp, &s.maxExp, &s.maxHealth,
                       &s.health, &s.maxMana, &s.statusPoint, &s.skillPoint})
        *field = g;
    auto& skills = *player.GetComponent<game::SkillWindowC>();
    skills.skill.assign(3, g);
    skills.skillListSlot.assign(9, g);
    game::GameState::Of(world).eventVar.fill(g);
    auto& inv = *player.GetComponent<game::InventoryC>();
    inv.cash = inv.weaponEquip = inv.subWeaponEquip = inv.armorEquip = inv.accessoryEquip = g;
    inv.itemSlot.assign(16, g);
    inv.itemQuantity.assign(16, g);
    inv.equipment.assign(8, g);
    auto& quests = *player.GetComponent<game::QuestStatC>();
    quests.questProgress.assign(20, g);
    quests.questSlot.assign(5, g);
    // The generation also goes into the x position. A float holds whole numbers exactly up to
    // 16,777,216, far above the limit of 1,000,000 used below, so the checker may compare with
    // plain equality.
    player.transform().SetPosition({static_cast<float>(g), 1, 2});
}

// The writer: one save per frame through the save menu, continuing from the stored generation,
// reporting each committed frame, until it is killed.
[[noreturn]] void SaveFramesUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
    // The world opens the directory left by the previous round, so each new writer starts from
    // whatever survived the last kill.
    FlowWorld w(dataDir);
    engine::GameObject& player = w.MakeRecordPlayer();
    auto& menu = w.CreateObject("Menu").AddComponent<game::SaveLoadC>();
    w.store().SetInt("SaveSlot", kSlot);
    w.Step(testing_support::kFrame);
    // An empty store reads as level 0, so the first generation is 1. A store last committed at 57
    // continues with 58, which keeps the numbers rising across kills.
    for (int g = w.store().GetInt(game::RecordKeys::Slot(kSlot).Scalar("PlayerLevel")) + 1; g < 1'000'000; ++g) {
        SetGeneration(player, w, g);
        menu.SaveData();
        w.Step(testing_support::kFrame);  // the frame's end commits the store
        // A generation may be reported only once it is committed, so changes still pending after
        // the frame end the process with a distinct code. _exit skips destructors, so nothing is
        // written to the store on the way out.
        if (w.store().HasPendingChanges()) _exit(3);
        testing_support::ReportCommitted(reportFd, g);
    }
    _exit(5);
}

::testing::AssertionResult HoldsOneWholeSlotRecord(const engine::SettingsStore& store, int& g) {
    const game::RecordKeys k = game::RecordKeys::Slot(kSlot);
    // PlayerLevel names the generation that all other keys must match. The default of -1 cannot be
    // a real generation, so it marks a store without a record, which is valid as long as the
    // PreviousSave marker is missing too.
    g = store.GetInt(k.Scalar("PlayerLevel"), -1);
    if (g == -1) {
        if (store.HasKey(k.Scalar("PreviousSave"))) return ::testing::AssertionFailure() << "a marker without a record";
        return ::testing::AssertionSuccess();
    }
    auto mixed = [&](const std::string& key) {
        return ::testing::AssertionFailure() << "record of generation " << g << " is mixed at " << key;
    };
    // The same default makes a missing key count as mixed: level 42 with a SkillList entry of 41,
    // or with none at all, fails alike.
    for (const std::string& key : GenerationKeys())
        if (store.GetInt(key, -1) != g) return mixed(key);
    if (store.GetInt(k.Scalar("PreviousSave")) != 10) return mixed("PreviousSave");
    if (store.GetString(k.Scalar("Name")) != "Gen " + std::to_string(g)) return mixed("Name");
    if (store.GetFloat(k.Scalar("PlayerX")) != static_cast<float>(g)) return mixed("PlayerX");
    // The respawn point has no slot number but is written by the same save, so it must be
    // committed together with the slot record.
    if (store.GetFloat("PlayerX") != static_cast<float>(g)) return mixed("respawn PlayerX");
    return ::testing::AssertionSuccess();
}

TEST(SlotSave, KilledAtAnyMomentTheStoreHoldsOneWholeRecord) {
    ScratchDir dir("kill");
    const testing_support::KillRounds rounds{
        .kills = 200, .timeLimit = std::chrono::seconds(90), .seed = 20261225, .maxKillDelayUs = 4000};
    int lastStored = -1;
    // A fatal failure inside the helper only returns from the helper, so this wrapper is needed to
    // end the test as well.
    ASSERT_NO_FATAL_FAILURE(testing_support::KillWhileSaving(
        rounds, engine::SettingsFileIn(dir.path), [&](int reportFd) { SaveFramesUntilKilled(dir.path, reportFd); },
        HoldsOneWholeSlotRecord, lastStored));
    // Guards against an empty success: if each kill came before the first commit, the checker
    // would accept an empty store every time. Generations rise by one per save, so 200 kills must
    // leave a number above 100.
    EXPECT_GT(lastStored, rounds.kills / 2) << "most rounds should commit saves";
}

}  // namespace
