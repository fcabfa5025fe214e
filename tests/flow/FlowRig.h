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
#include "status/StatusC.h"
#include "support/GameplayWorld.h"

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
        return p;
    }

    engine::Settings* settings = nullptr;
};

}  // namespace testing_support
