// The carrier, skill, popup and death-body templates that the game's content ships.

#include <gtest/gtest.h>

#include "combat/AbnormalStatAttackC.h"
#include "combat/AreaDamageSkillC.h"
#include "combat/HealingSkillC.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "hud/DamagePopupC.h"
#include "support/CombatKit.h"

using namespace engine;
using game::BulletStatusC;
using game::StatusC;
using testing_support::kFrame;
using testing_support::MakeCharacter;
using testing_support::TestWorld;

namespace {

class ContentTemplates : public ::testing::Test {
protected:
    // Returns null after recording the failure, so callers must assert on the pointer before using
    // it. EXPECT is used because ASSERT would need a function that returns void.
    GameObject* Spawn(const char* name, vec3 at = vec3(0)) {
        Prefab prefab;
        const LoadResult r = world.LoadTemplate(name, prefab);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.ok() ? world.Instantiate(prefab, at, quat(1, 0, 0, 0)) : nullptr;
    }

    // Reads templates from the shipped content directory, so a broken content file fails these
    // tests even when the code is right. It must be declared before the characters that live in
    // it.
    TestWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
    StatusC& hero = MakeCharacter(world, "Hero", "Player");
    StatusC& goblin = MakeCharacter(world, "Goblin", "Enemy", {0, 0, 2});
};

TEST_F(ContentTemplates, EveryCarrierTemplateLoadsAndHitsThroughItsPopup) {
    for (const char* name : {"SwordSwing", "UppercutSwing", "Arrow", "PoisonCloud"}) {
        GameObject* carrier = Spawn(name);
        ASSERT_NE(carrier, nullptr) << name;
        auto* status = carrier->GetComponent<BulletStatusC>();
        ASSERT_NE(status, nullptr) << name;
        status->Setting(20, 20, "Player", &hero.gameObject());
        EXPECT_GT(status->totalDamage, 0) << name;
        const int before = goblin.health;
        status->OnContact(goblin.gameObject());
        EXPECT_LT(goblin.health, before) << name;
        // Resets the target, so that each template is measured from full health and no earlier hit
        // can kill the goblin. The four popups counted below are one per carrier.
        goblin.health = 100;
    }
    EXPECT_EQ(world.ObjectsNamed("DamagePopup").size(), 4u);
}

TEST_F(ContentTemplates, AnArrowFliesIntoAMonsterAndAPoisonCloudReachesIt) {
    // Here the contacts come from the simulation and not from direct OnContact calls, so the
    // goblin needs a controller as a body that can be hit.
    world.AddSubsystem<Physics>(world);
    goblin.gameObject().AddComponent<CharacterController>();
    goblin.health = 1000;  // sturdy enough for the arrow and every pulse of the cloud
    GameObject* arrow = Spawn("Arrow", {0, 1, -3});
    ASSERT_NE(arrow, nullptr);
    arrow->GetComponent<BulletStatusC>()->Setting(20, 20, "Player", &hero.gameObject());
    // The reference turns false once the arrow is destroyed, whereas the raw pointer would dangle
    // after the run.
    const ObjectRef flying = arrow;
    world.RunFor(0.5);
    EXPECT_FALSE(flying);
    EXPECT_LT(goblin.health, 1000);
    const int afterArrow = goblin.health;
    GameObject* cloud = Spawn("PoisonCloud", {0, 0, 1});
    ASSERT_NE(cloud, nullptr);
    cloud->GetComponent<BulletStatusC>()->Setting(20, 20, "Player", &hero.gameObject());
    // Long enough for the cloud to pulse and then expire, so both its damage and its removal can
    // be checked. The hero must come out unhurt by either carrier.
    world.RunFor(3.3);
    EXPECT_LT(goblin.health, afterArrow);
    EXPECT_EQ(world.ObjectsNamed("PoisonCloud").size(), 0u);
    EXPECT_EQ(hero.health, 100);
}

TEST_F(ContentTemplates, ThePoisonCloudIsAMagicAreaWithAnAilment) {
    GameObject* cloud = Spawn("PoisonCloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetComponent<BulletStatusC>()->AttackType, game::AtkType::Magic);
    EXPECT_EQ(cloud->GetComponent<BulletStatusC>()->element, game::Elementala::Earth);
    EXPECT_EQ(cloud->GetComponent<game::AbnormalStatAttackC>()->inflictStatus,
              game::AbnormalStatAttackC::AbStat::Poison);
    EXPECT_FLOAT_EQ(cloud->GetComponent<game::AreaDamageSkillC>()->radius, 4.0f);
}

TEST_F(ContentTemplates, TheHealingLightHealsAndEmboldensItsCaster) {
    hero.health = 10;
    GameObject* light = Spawn("HealingLight");
    ASSERT_NE(light, nullptr);
    // Setting comes before the step because the light needs its shooter to know whom to heal. With
    // both attack values at 0, the heal of at least 54 cannot come from the caster's strength.
    light->GetComponent<BulletStatusC>()->Setting(0, 0, "Player", &hero.gameObject());
    world.Step(kFrame);
    EXPECT_GE(hero.health, 10 + 54);
    EXPECT_TRUE(hero.brave);
    EXPECT_EQ(hero.buffAtk, 10);
}

TEST_F(ContentTemplates, TheGoblinBodyRewardsTheKill) {
    ASSERT_TRUE(world.LoadTemplate("GoblinBody", goblin.deathBody).ok());
    // 1000 is far above the goblin's health, so this kills it. The blow names no attacker, yet the
    // hero receives the 20 experience, once the body has spawned and a frame has passed.
    goblin.OnDamage(1000, 0);
    world.Step(kFrame);
    EXPECT_EQ(hero.exp, 20);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 1u);
}

}  // namespace
