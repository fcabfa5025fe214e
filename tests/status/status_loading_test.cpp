// Characters, carriers and skills read from scene data through their declared field lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "combat/AbnormalStatAttackC.h"
#include "combat/BulletMultipleSpawnC.h"
#include "combat/HealingSkillC.h"
#include "status/HpMpRegenC.h"
#include "support/CombatKit.h"
#include "support/TempFolder.h"

using namespace engine;
using game::StatusC;
using testing_support::TestWorld;

namespace {

// Loads a scene file into a test world and checks that the components hold what the data says,
// then that malformed data is refused. Loading fills fields through each component's declared
// list, covering nested records, enums, clips and references to other objects. The values are read
// before the first step, so they are as loaded; the step at the end lets the character's Start act
// on them.
TEST(StatusLoading, ReadsNestedRecordsReferencesAndClipsAndKeepsTheDefaultsOfTheRest) {
    TestWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
    const LoadResult r = world.LoadSceneNow((testing_support::TestData() / "scenes/StatusLoading.json").string());
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject* ogre = world.Find("Ogre");
    ASSERT_NE(ogre, nullptr);
    const StatusC& s = *ogre->GetComponent<StatusC>();
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.maxExp, 100);  // not in the data: the construction default
    EXPECT_EQ(s.mainModel.get(), world.Find("Ogre/Model"));
    EXPECT_TRUE(s.deathBody);
    // The list in the data replaces the five default entries instead of being merged into them, so
    // two remain.
    ASSERT_EQ(s.elementEffective.size(), 2u);
    EXPECT_EQ(s.elementEffective[1].effective, 150);
    EXPECT_EQ(s.statusResist.poisonResist, 100);
    EXPECT_EQ(s.statusResist.webResist, 0);
    EXPECT_TRUE(s.hiddenStatus.doubleJump);
    EXPECT_FLOAT_EQ(s.launchAnimationSet.getUpAnimation->length, 0.8f);
    EXPECT_EQ(ogre->GetComponent<game::HpMpRegenC>()->mpRegen, 3);

    GameObject* bolt = world.Find("Bolt");
    ASSERT_NE(bolt, nullptr);
    const auto& carrier = *bolt->GetComponent<game::BulletStatusC>();
    EXPECT_EQ(carrier.AttackType, game::AtkType::Magic);
    EXPECT_EQ(carrier.element, game::Elementala::Lightning);
    EXPECT_TRUE(carrier.knockdown.enable);
    EXPECT_FLOAT_EQ(carrier.knockdown.launchForce, 5.0f);
    EXPECT_FLOAT_EQ(carrier.knockdown.downDuration, 2.0f);
    EXPECT_EQ(bolt->GetComponent<game::AbnormalStatAttackC>()->inflictStatus, game::AbnormalStatAttackC::AbStat::Stun);
    EXPECT_EQ(bolt->GetComponent<game::HealingSkillC>()->buffs, game::HealingSkillC::buff::Faith);
    const auto& spawner = *bolt->GetComponent<game::BulletMultipleSpawnC>();
    ASSERT_EQ(spawner.randomSpawnPoint.size(), 2u);
    // A reference resolves to the very object living in the scene, not to a copy, hence the
    // pointer comparison.
    EXPECT_EQ(spawner.randomSpawnPoint[0].get(), ogre);

    world.Step(testing_support::kFrame);
    // The object was still found as Ogre after loading; entering the scene renames it to its
    // character name.
    EXPECT_EQ(ogre->name(), "Ogre Chief");
}

TEST(StatusLoading, AWrongTypeFailsWithThePath) {
    TestWorld world;
    const testing_support::TempFolder folder("arpg-status");
    const std::filesystem::path file = folder / "bad_status.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the loader opens it.
    std::ofstream(file) << R"({ "objects": [ { "name": "X", "components": [
        { "type": "StatusC", "statusResist": { "poisonResist": "lots" } } ] } ] })";
    const LoadResult r = world.LoadSceneNow(file.string());
    ASSERT_FALSE(r.ok());
    // The path names the failing value by its position, counting from 0: first object, first
    // component, then the nested fields down to the text given where a number belongs.
    EXPECT_NE(r.error.find("/objects/0/components/0/statusResist/poisonResist"), std::string::npos) << r.error;
}

}  // namespace
