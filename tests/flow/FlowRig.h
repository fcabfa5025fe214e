#pragma once
// A world for the game-flow tests: physics, input, GUI and a settings store in a fresh folder,
// the small build of tests/data/flow (FlowTitle, FlowMapA, FlowMapB), and a player made of the
// components the save records cover.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "engine/store/Settings.h"
#include "items/InventoryC.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"
#include "world/QuestDataC.h"
#include "world/QuestStatC.h"

namespace testing_support {

inline std::filesystem::path FlowContent() {
    return TestData() / "flow";
}

/// A folder of its own for one test's settings store, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name) {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("arpg-flow-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

class FlowWorld : public GameplayWorld {
public:
    explicit FlowWorld(const std::filesystem::path& dataDir) : GameplayWorld(TestOptions(FlowContent())) {
        settings = &AddSubsystem<engine::Settings>(*this, dataDir);
    }
    engine::SettingsStore& store() { return settings->store(); }

    /// A database of `count` skills (ids 0..count-1).
    engine::GameObject& MakeSkillDatabase(int count) {
        engine::GameObject& db = CreateObject("SkillDatabase");
        db.AddComponent<game::SkillDataC>().skill.resize(count);
        return db;
    }
    /// A player with status and skills, marked to survive map loads as the title makes it.
    engine::GameObject& MakeRecordPlayer(engine::vec3 position = {1, 2, 3}) {
        engine::GameObject& p = MakePlayer(position);
        auto& status = p.AddComponent<game::StatusC>();
        status.characterName = "Ann";
        status.characterId = 1;
        status.level = 7;
        status.atk = 11;
        status.def = 12;
        status.matk = 13;
        status.mdef = 14;
        status.exp = 15;
        status.maxExp = 160;
        status.maxHealth = 170;
        status.health = 30;
        status.maxMana = 80;
        status.mana = 20;
        status.statusPoint = 4;
        status.skillPoint = 2;
        auto& skills = p.AddComponent<game::SkillWindowC>();
        skills.database = &MakeSkillDatabase(6);
        skills.skill = {1, 2, 3, 4};
        skills.skillListSlot = {1, 2, 3, 4, 5, 0, 0, 0, 0};
        auto& inventory = p.AddComponent<game::InventoryC>();
        engine::GameObject& items = CreateObject("ItemDatabase");
        auto& itemData = items.AddComponent<game::ItemDataC>();
        itemData.usableItem.resize(6);
        itemData.equipment.resize(6);
        inventory.database = &items;
        inventory.cash = 900;
        inventory.itemSlot[0] = 2;
        inventory.itemQuantity[0] = 3;
        inventory.itemSlot[15] = 5;
        inventory.itemQuantity[15] = 1;
        inventory.equipment[0] = 4;
        inventory.armorEquip = 2;
        inventory.accessoryEquip = 3;
        auto& quests = p.AddComponent<game::QuestStatC>();
        engine::GameObject& questDb = CreateObject("QuestDatabase");
        questDb.AddComponent<game::QuestDataC>().questData.resize(4);
        quests.questDataBase = &questDb;
        quests.questProgress[2] = 1;
        quests.questSlot[0] = 2;
        return p;
    }

    engine::Settings* settings = nullptr;
};

}  // namespace testing_support
