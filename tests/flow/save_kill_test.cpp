// A real slot save killed at random moments: every reopened store holds one whole record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/GameState.h"
#include "flow/FlowRig.h"
#include "flow/RecordKeys.h"
#include "flow/SaveLoadC.h"
#include "support/WallClock.h"

namespace {

using testing_support::FlowWorld;
using testing_support::ScratchDir;

constexpr int kSlot = 2;

/// The integer keys of the slot record that the writer below sets to the generation.
std::vector<std::string> GenerationKeys() {
    const game::RecordKeys k = game::RecordKeys::Slot(kSlot);
    std::vector<std::string> keys;
    for (const char* base :
         {"PlayerID", "PlayerLevel", "PlayerATK", "PlayerDEF", "PlayerMATK", "PlayerMDEF", "PlayerEXP", "PlayerMaxEXP",
          "PlayerMaxHP", "PlayerHP", "PlayerMaxMP", "PlayerSTP", "PlayerSKP"})
        keys.push_back(k.Scalar(base));
    for (int i = 0; i < 3; ++i) keys.push_back(k.Element("Skill", i));
    for (int i = 0; i < 9; ++i) keys.push_back(k.Element("SkillList", i));
    for (int i = 0; i < game::GameState::kEventVarCount; ++i) keys.push_back(k.Element("GlobalVar", i));
    return keys;
}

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
    player.transform().SetPosition({static_cast<float>(g), 1, 2});
}

// The child: one save per frame through the save menu, continuing from the stored generation,
// reporting each committed frame, until it is killed.
[[noreturn]] void SaveFramesUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    FlowWorld w(dataDir);
    engine::GameObject& player = w.MakeRecordPlayer();
    auto& menu = w.CreateObject("Menu").AddComponent<game::SaveLoadC>();
    w.store().SetInt("SaveSlot", kSlot);
    w.Step(testing_support::kFrame);
    for (int g = w.store().GetInt(game::RecordKeys::Slot(kSlot).Scalar("PlayerLevel")) + 1; g < 1'000'000; ++g) {
        SetGeneration(player, w, g);
        menu.SaveData();
        w.Step(testing_support::kFrame);  // the frame's end commits the store
        if (w.store().HasPendingChanges()) _exit(3);
        if (write(reportFd, &g, sizeof g) != sizeof g) _exit(4);
    }
    _exit(5);
}

::testing::AssertionResult HoldsOneWholeSlotRecord(const engine::SettingsStore& store, int& g) {
    const game::RecordKeys k = game::RecordKeys::Slot(kSlot);
    g = store.GetInt(k.Scalar("PlayerLevel"), -1);
    if (g == -1) {
        if (store.HasKey(k.Scalar("PreviousSave"))) return ::testing::AssertionFailure() << "a marker without a record";
        return ::testing::AssertionSuccess();
    }
    auto mixed = [&](const std::string& key) {
        return ::testing::AssertionFailure() << "record of generation " << g << " is mixed at " << key;
    };
    for (const std::string& key : GenerationKeys())
        if (store.GetInt(key, -1) != g) return mixed(key);
    if (store.GetInt(k.Scalar("PreviousSave")) != 10) return mixed("PreviousSave");
    if (store.GetString(k.Scalar("Name")) != "Gen " + std::to_string(g)) return mixed("Name");
    if (store.GetFloat(k.Scalar("PlayerX")) != static_cast<float>(g)) return mixed("PlayerX");
    if (store.GetFloat("PlayerX") != static_cast<float>(g)) return mixed("respawn PlayerX");
    return ::testing::AssertionSuccess();
}

TEST(SlotSave, KilledAtAnyMomentTheStoreHoldsOneWholeRecord) {
    ScratchDir dir("kill");
    constexpr int kKills = 200;
    const auto deadline = std::chrono::steady_clock::now() + testing_support::WallClockBudget(90);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> framesBeforeKill(0, 6);
    std::uniform_int_distribution<int> killDelayUs(0, 4000);
    int lastReported = -1;
    for (int round = 0; round < kKills; ++round) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "only " << round << " kills in time";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveFramesUntilKilled(dir.path, fds[1]);
        }
        close(fds[1]);
        int g = -1;
        for (int wanted = framesBeforeKill(random); wanted > 0; --wanted) {
            if (read(fds[0], &g, sizeof g) != sizeof g) break;
            lastReported = g;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);
        while (read(fds[0], &g, sizeof g) == sizeof g) lastReported = g;
        close(fds[0]);

        engine::SettingsStore store;
        const engine::StoreOpenResult opened = store.Open(engine::SettingsFileIn(dir.path));
        ASSERT_TRUE(opened.outcome == engine::StoreOpenOutcome::Opened ||
                    opened.outcome == engine::StoreOpenOutcome::Created)
            << "after kill " << round << ": " << opened.message;
        int stored = -1;
        ASSERT_TRUE(HoldsOneWholeSlotRecord(store, stored)) << "after kill " << round;
        ASSERT_GE(stored, lastReported) << "after kill " << round;
        ASSERT_LE(stored, lastReported + 1) << "after kill " << round;
        lastReported = stored;
    }
    EXPECT_GT(lastReported, kKills / 2) << "most rounds should commit saves";
}

}  // namespace
