// The demo's item database, pickups, death bodies and player are wired as the game needs.

#include <gtest/gtest.h>

#include <string>

#include "ai/DropItemC.h"
#include "ai/RespawnMonsterC.h"
#include "ai/ShowEnemyHealthC.h"
#include "engine/scene/GameObject.h"
#include "items/InventoryC.h"
#include "items/ItemDataC.h"
#include "items/Pickups.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"

using namespace engine;
using testing_support::TestOptions;
using testing_support::TestWorld;

namespace {

// Loads the demo content and checks that its records and templates fit together. Apart from one
// test, nothing is spawned: a helper loads a template by name and hands back one component of its
// source object, which the tests then read, following references such as monster to death body and
// back to monster. The remaining test runs a gameplay world, kills a goblin and waits until its
// body has gone.
template <class T>
T* Loaded(TestWorld& world, const char* name) {
    Prefab prefab;
    const LoadResult r = world.LoadTemplate(name, prefab);
    EXPECT_TRUE(r.ok()) << r.error;
    return prefab ? prefab.source()->GetComponent<T>() : nullptr;
}

TEST(ItemContent, TheDatabaseStartsWithEmptyRecordsAndHoldsEveryKind) {
    TestWorld world(TestOptions(ARPG_CONTENT_DIR));
    const auto* data = Loaded<game::ItemDataC>(world, "ItemDatabase");
    ASSERT_NE(data, nullptr);
    const game::Equip& none = data->equipment[0];
    // Id 0 means an empty slot in the inventory, so record 0 must add nothing to the wearer. One
    // sum covers six bonuses; it would miss a negative value that cancels a positive one.
    EXPECT_EQ(none.attack + none.defense + none.magicAttack + none.magicDefense + none.hpBonus + none.mpBonus, 0);
    EXPECT_EQ(none.autoGuard + none.drainTouch + none.mpReduce + none.statusResist.poisonResist +
                  none.statusResist.stunResist,
              0);
    EXPECT_FALSE(none.canDoubleJump);
    EXPECT_EQ(none.EquipmentType, game::EqType::Weapon);
    // The empty record still needs an icon, because it is what an empty slot shows.
    EXPECT_TRUE(data->usableItem[0].icon);
    EXPECT_GT(data->usableItem[1].hpRecover, 0);
    EXPECT_GT(data->usableItem[2].mpRecover, 0);
    EXPECT_GT(data->usableItem[3].atkPlus, 0);
    const game::Equip& sword = data->equipment[1];
    const game::Equip& axe = data->equipment[2];
    // The two weapons must differ in type, model, attack prefab and first combo step, so that
    // changing from one to the other changes each of these.
    EXPECT_NE(sword.weaponType, axe.weaponType);
    EXPECT_NE(sword.model.name(), axe.model.name());
    EXPECT_NE(sword.attackPrefab.name(), axe.attackPrefab.name());
    EXPECT_NE(sword.attackCombo[0].name(), axe.attackCombo[0].name());
    EXPECT_EQ(data->equipment[3].EquipmentType, game::EqType::Armor);
    const game::Equip& ring = data->equipment[4];
    EXPECT_EQ(ring.EquipmentType, game::EqType::Accessory);
    EXPECT_GT(ring.statusResist.stunResist, 0);
    EXPECT_GT(ring.autoGuard, 0);
}

TEST(ItemContent, EveryMonsterBodyDropsLootAndBringsItsOwnMonsterBack) {
    TestWorld world(TestOptions(ARPG_CONTENT_DIR));
    for (const char* monster : {"Goblin", "Shaman", "Bat"}) {
        SCOPED_TRACE(monster);
        auto* status = Loaded<game::StatusC>(world, monster);
        ASSERT_NE(status, nullptr);
        const GameObject* body = status->deathBody.source();
        ASSERT_NE(body, nullptr);
        const auto* respawn = body->GetComponent<game::RespawnMonsterC>();
        ASSERT_NE(respawn, nullptr);
        // A body naming another monster would bring back the wrong kind, for example a Goblin
        // where a Bat died.
        EXPECT_EQ(respawn->enemy.name(), monster);
        ASSERT_NE(body->GetComponent<game::DropItemC>(), nullptr);
    }
    const auto* goblinBody = Loaded<game::DropItemC>(world, "GoblinBody");
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(goblinBody->itemDropSetting.size(), 3u);
    EXPECT_EQ(goblinBody->itemDropSetting[0].itemPrefab.name(), "PotionPickup");
    EXPECT_EQ(goblinBody->itemDropSetting[1].itemPrefab.name(), "CashPickup");
    EXPECT_EQ(Loaded<game::AddItemC>(world, "PotionPickup")->itemID, 1);
}

TEST(ItemContent, AKilledGoblinsBodyIsGoneOnceItsWorkIsDone) {
    testing_support::GameplayWorld world(TestOptions(ARPG_CONTENT_DIR));
    GameObject* goblin = world.Instantiate(world.GetTemplate("Goblin"), {0, 0, 0}, quat(vec3{0}));
    ASSERT_NE(goblin, nullptr);
    // The goblin gets two frames in the world before it is hit.
    world.Run(2);
    // The damage is large enough to kill in one blow, and the body must then appear exactly once.
    goblin->GetComponent<game::StatusC>()->OnDamage(100000, 0);
    world.Run(2);
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 1u);
    world.RunFor(4.1);  // no spawn point here: the goblin stays gone and the body goes
    EXPECT_EQ(world.ObjectsNamed("GoblinBody").size(), 0u);
    EXPECT_EQ(world.ObjectsNamed("Goblin").size(), 0u);
}

TEST(ItemContent, ThePlayerCarriesItsInventoryAndTheEnemyBar) {
    TestWorld world(TestOptions(ARPG_CONTENT_DIR));
    const auto* inventory = Loaded<game::InventoryC>(world, "Player");
    ASSERT_NE(inventory, nullptr);
    ASSERT_TRUE(inventory->database);
    // The inventory refers to the database object, not to its component, so the component has to
    // be found on that object.
    EXPECT_NE(inventory->database->GetComponent<game::ItemDataC>(), nullptr);
    ASSERT_EQ(inventory->weapon.size(), 1u);
    EXPECT_TRUE(inventory->weapon[0]);
    EXPECT_TRUE(inventory->fistPrefab);
    const auto* bar = Loaded<game::ShowEnemyHealthC>(world, "Player");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->border);
    EXPECT_TRUE(bar->hpBar);
}

}  // namespace
