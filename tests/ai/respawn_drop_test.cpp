// The end of a monster's life: its death body's drops and respawn, and the enemy health bar.

#include <gtest/gtest.h>

#include "ai/DropItemC.h"
#include "ai/RespawnMonsterC.h"
#include "ai/ShowEnemyHealthC.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

/// A template object, built in code, that nothing runs until it is spawned.
Prefab Template(TestWorld& world, const std::string& name) {
    // Spawned copies carry the template's name. ObjectsNamed does not count the template itself,
    // so a count of zero means that nothing was spawned.
    return Prefab(&world.CreateTemplateObject(name), name);
}

// --- drops -------------------------------------------------------------------------------------

TEST(DropItem, EachEntryIsRolledOnceInOrderAgainstTheWorldsGenerator) {
    TestWorld world;
    const Prefab potion = Template(world, "PotionLoot");
    const Prefab cash = Template(world, "CashLoot");
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // Reseeding at the top of each pass makes its result independent of the numbers drawn in
        // earlier passes.
        world.random().Seed(seed);
        GameObject& body = world.CreateObject("Body");
        // The body stays inactive while its fields are filled in, because the drop happens once it
        // becomes active and would otherwise use unfinished settings.
        body.SetActive(false);
        body.transform().SetPosition({4, 0, 4});
        auto& drop = body.AddComponent<game::DropItemC>();
        drop.itemDropSetting = {{potion, 40}, {cash, 70}};
        drop.randomPosition = 2;
        drop.dropUpward = 0.5f;
        // A copy by value, taken before the body wakes: it yields the same numbers the component
        // will draw and leaves the world's generator where it was.
        Random copy = world.random();
        int potions = 0, cashes = 0;
        vec3 lastCash{0};
        for (int entry = 0; entry < 2; ++entry) {
            // A failed roll draws no position. Drawing the two offsets anyway would shift every
            // later number and spoil the prediction for the second entry.
            if (!copy.Chance(entry == 0 ? 40 : 70)) continue;
            // The x offset is drawn before the z offset; swapping the two draws would swap the
            // expected coordinates.
            const float a = copy.Range(0.0f, 2.0f);
            const float b = copy.Range(0.0f, 2.0f);
            (entry == 0 ? potions : cashes) += 1;
            // The body stands at (4, 0, 4), so offsets of 0.5 and 1.5 would put the cash at (4.5,
            // 0.5, 5.5). The height comes from dropUpward alone.
            if (entry == 1) lastCash = vec3{4 + a, 0.5f, 4 + b};
        }
        body.SetActive(true);
        world.Step(testing_support::kFrame);
        EXPECT_EQ(world.ObjectsNamed("PotionLoot").size(), static_cast<std::size_t>(potions));
        // An assertion that stops the test, because the lines below index the first element.
        ASSERT_EQ(world.ObjectsNamed("CashLoot").size(), static_cast<std::size_t>(cashes));
        if (cashes) {
            const vec3 at = world.ObjectsNamed("CashLoot")[0]->transform().position();
            EXPECT_NEAR(at.x, lastCash.x, 1e-5);
            EXPECT_NEAR(at.y, 0.5f, 1e-5);
            EXPECT_NEAR(at.z, lastCash.z, 1e-5);
        }
        // Leftovers share their names with the next seed's drops and would be counted with them.
        // The step after these calls lets the destruction take effect.
        for (GameObject* o : world.ObjectsNamed("PotionLoot")) world.Destroy(o);
        for (GameObject* o : world.ObjectsNamed("CashLoot")) world.Destroy(o);
        world.Destroy(&body);
        world.Step(testing_support::kFrame);
    }
}

TEST(DropItem, CertainEntriesAlwaysDropTogether) {
    TestWorld world;
    GameObject& body = world.CreateObject("Body");
    body.SetActive(false);
    body.AddComponent<game::DropItemC>().itemDropSetting = {{Template(world, "A"), 100}, {Template(world, "B"), 99}};
    body.SetActive(true);
    world.Step(testing_support::kFrame);
    // Each entry is rolled on its own, so a drop from the first does not end the list.
    EXPECT_EQ(world.ObjectsNamed("A").size(), 1u);
    EXPECT_EQ(world.ObjectsNamed("B").size(), 1u);
}

// --- respawn -----------------------------------------------------------------------------------

class Respawn : public ::testing::Test {
protected:
    // Builds a body that is about to respawn its monster, with the fields set before activation.
    // No frame runs in here, so a caller can still change the delay through the returned
    // reference.
    game::RespawnMonsterC& Body() {
        GameObject& body = world.CreateObject("GoblinBody");
        body.SetActive(false);
        auto& respawn = body.AddComponent<game::RespawnMonsterC>();
        respawn.enemy = goblin;
        respawn.randomPoint = 2;
        body.SetActive(true);
        return respawn;
    }
    // Must stay declared above goblin, whose initializer creates its template in this world.
    TestWorld world;
    Prefab goblin = Template(world, "Goblin");
};

TEST_F(Respawn, TheMonsterReturnsAfterTheDelayNearASpawnPointAndTheBodyGoes) {
    GameObject& point = world.CreateObject("Point");
    point.SetTag("SpawnPoint");
    point.transform().SetPosition({10, 0, -5});
    point.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), vec3{0, 1, 0}));
    Body();
    // The default delay is 3 s: nothing at 2.9 s, the monster by 3.1 s.
    world.RunFor(2.9);
    EXPECT_EQ(world.ObjectsNamed("Goblin").size(), 0u);
    world.RunFor(0.2);
    ASSERT_EQ(world.ObjectsNamed("Goblin").size(), 1u);
    const Transform& t = world.ObjectsNamed("Goblin")[0]->transform();
    // The offset is added in one direction only, from 0 up to randomPoint = 2, so x lies in 10 to
    // 12 and z in -5 to -3.
    EXPECT_GE(t.position().x, 10.0f);
    EXPECT_LE(t.position().x, 12.0f);
    EXPECT_GE(t.position().z, -5.0f);
    EXPECT_LE(t.position().z, -3.0f);
    EXPECT_FLOAT_EQ(t.position().y, 0.0f);
    // The dot product of two unit quaternions is 1 when they are the same rotation, so the monster
    // also takes over the point's facing.
    EXPECT_NEAR(glm::dot(t.rotation(), point.transform().rotation()), 1.0f, 1e-5);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 1u);
    // The body outlasts the spawn by about a second: still there at 3.1 s, gone by 4.2 s.
    world.RunFor(1.1);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 0u);
}

TEST_F(Respawn, WithoutSpawnPointsTheMonsterStaysGoneAndTheBodyIsRemoved) {
    Body().delay = 1.5f;  // read when the routine starts, on the body's first frame
    // The delay of 1.5 s and the body's extra second end at 2.5 s, between the two checks at 2.4 s
    // and 2.6 s. The body lingers just as long when there is nowhere to spawn.
    world.RunFor(2.4);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 1u);
    world.RunFor(0.2);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 0u);
    EXPECT_EQ(world.ObjectsNamed("Goblin").size(), 0u);
}

// --- the enemy health bar ----------------------------------------------------------------------

class EnemyBar : public ::testing::Test {
protected:
    EnemyBar() {
        world.AddSubsystem<Input>(world, InputBindings{});
        gui = &world.AddSubsystem<Gui>(world);
        bar = &world.CreateObject("Hero").AddComponent<game::ShowEnemyHealthC>();
        bar->border = testing_support::MakeIcon("Border");
        bar->hpBar = testing_support::MakeIcon("Fill");
        // Lets the bar start up with its pictures in place before a test reports a hit.
        world.Step(testing_support::kFrame);
    }
    game::StatusC& Monster(const std::string& name, int health, int maxHealth) {
        auto& s = world.CreateObject(name).AddComponent<game::StatusC>();
        s.maxHealth = maxHealth;
        s.health = health;
        return s;
    }
    const GuiRecordEntry* Drawn(const char* picture) { return gui->record().FindByPicture(picture); }

    TestWorld world;
    Gui* gui = nullptr;
    game::ShowEnemyHealthC* bar = nullptr;
};

TEST_F(EnemyBar, ShowsTheNameAndAFillForTheHealthLeft) {
    EXPECT_FLOAT_EQ(bar->hpBarWidth, 180.0f);
    game::StatusC& ogre = Monster("Ogre", 250, 1000);
    // The number sent is the maximum. The health left is read from the monster's StatusC, which is
    // why hp becomes 250 and not 1000.
    bar->gameObject().SendMessage("GetHP", 1000, &ogre.gameObject(), std::string("Ogre"));  // as a carrier does
    world.Run(2);
    EXPECT_EQ(bar->hp, 250);
    // 180 * 250 / 1000 = 45.
    EXPECT_FLOAT_EQ(bar->FillWidth(), 45.0f);
    ASSERT_NE(Drawn("Fill"), nullptr);
    EXPECT_FLOAT_EQ(Drawn("Fill")->rect.width, 45.0f);
    // The fill sits 10 right of the border and 3 below its top; a full fill of 180 leaves 10 free
    // at each end of the 200 wide border.
    EXPECT_FLOAT_EQ(Drawn("Fill")->rect.x, 230.0f);
    EXPECT_FLOAT_EQ(Drawn("Fill")->rect.y, 28.0f);
    ASSERT_NE(Drawn("Border"), nullptr);
    EXPECT_FLOAT_EQ(Drawn("Border")->rect.x, 220.0f);
    EXPECT_FLOAT_EQ(Drawn("Border")->rect.y, 25.0f);
    EXPECT_FLOAT_EQ(Drawn("Border")->rect.width, 200.0f);
    EXPECT_TRUE(gui->record().IsShown("Ogre"));
}

TEST_F(EnemyBar, ASecondMonsterTakesOverAndTheBarHidesAfterItsTime) {
    game::StatusC& first = Monster("Goblin", 40, 80);
    game::StatusC& second = Monster("Bat", 30, 30);
    bar->GetHP(80, &first.gameObject(), "Goblin");
    world.RunFor(5);
    bar->GetHP(30, &second.gameObject(), "Bat");
    // 11.5 s after the first report but only 6.5 s after the second. The bar stays up for about 7
    // s, so it is still showing only because the second report restarted its time.
    world.RunFor(6.5);
    EXPECT_TRUE(bar->show);
    EXPECT_EQ(bar->enemyName, "Bat");
    EXPECT_EQ(bar->hp, 30);
    world.Destroy(&second.gameObject());  // killed by the last hit: an empty fill, the name stays
    world.Run(2);
    EXPECT_EQ(bar->hp, 0);
    EXPECT_TRUE(gui->record().IsShown("Bat"));
    world.RunFor(0.6);
    EXPECT_FALSE(bar->show);
    // The record holds what was last drawn, so one more frame is needed for the name to disappear
    // from it.
    world.Run(1);
    EXPECT_FALSE(gui->record().IsShown("Bat"));
}

}  // namespace
