// Item and cash pickups: who takes them, what they give, when they stay, and when they vanish.

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/SphereCollider.h"
#include "hud/DamagePopupC.h"
#include "items/Pickups.h"
#include "support/GameplayWorld.h"
#include "support/ItemKit.h"

using namespace engine;
using testing_support::GameplayWorld;
using testing_support::ItemPlayer;

namespace {

// Lays item and cash pickups in a world and checks what reaches the inventory, either by moving a
// character onto them or by calling their give methods directly. The fixture's player starts 20
// units away, so nothing is taken until a test brings it in. Each pickup is a child of a named
// root, and the tests count objects by name: being taken removes the root with everything in it,
// while running out of time removes only the child.
class Pickup : public ::testing::Test {
protected:
    Pickup() {
        kit.player.AddComponent<CharacterController>();
        kit.player.transform().SetPosition({0, 1, -20});
        kit.Enter();
    }
    /// A pickup lying at x inside a parent object (the whole thing goes when it is taken).
    template <class P>
    P& Lay(float x, const char* name = "Loot") {
        GameObject& root = world.CreateObject(name);
        root.transform().SetPosition({x, 1, 0});
        GameObject& body = world.CreateObject("Pickup");
        // The child keeps its local position, so it lies at the root's x and not at the world
        // origin.
        body.transform().SetParent(&root.transform(), false);
        body.AddComponent<SphereCollider>().radius = 0.5f;
        P& pickup = body.AddComponent<P>();
        pickup.popup = world.GetTemplate("CombatTestPopup");
        return pickup;
    }
    // The walker is placed on the spot in one step; the frames that follow give the physics time
    // to notice the overlap.
    void WalkTo(GameObject& walker, float x) {
        walker.transform().SetPosition({x, 1, 0});
        world.Run(3);
    }
    game::InventoryC& inv() { return *kit.inventory; }
    // Counts the popups whose whole text matches, so a wrong text and a doubled popup both show
    // up.
    std::size_t Popups(const std::string& text) {
        std::size_t n = 0;
        world.ForEachObject([&](GameObject& o) {
            if (auto* p = o.GetComponent<game::DamagePopupC>(); p && p->damage == text) ++n;
        });
        return n;
    }

    GameplayWorld world;
    ItemPlayer kit{world};
};

TEST_F(Pickup, AnItemGoesIntoTheBagWithItsPopupAndThePickupIsGone) {
    auto& potion = Lay<game::AddItemC>(0);
    potion.itemID = 1;
    potion.itemQuantity = 2;
    potion.textPopup = "Potion x2";
    WalkTo(kit.player, 0);
    EXPECT_EQ(inv().itemSlot[0], 1);
    EXPECT_EQ(inv().itemQuantity[0], 2);
    EXPECT_EQ(world.ObjectsNamed("Loot").size(), 0u);
    EXPECT_EQ(Popups("Potion x2"), 1u);
}

TEST_F(Pickup, EquipmentGivesOnePieceAndAnEmptyTextShowsNoPopup) {
    auto& axe = Lay<game::AddItemC>(0);
    axe.itemID = 2;
    axe.itemType = game::ItType::Equipment;
    // The quantity is ignored for equipment: one axe fills the first slot and the second stays
    // empty.
    axe.itemQuantity = 5;
    WalkTo(kit.player, 0);
    EXPECT_EQ(inv().equipment[0], 2);
    EXPECT_EQ(inv().equipment[1], 0);
    std::size_t popups = 0;
    world.ForEachObject([&](GameObject& o) { popups += o.GetComponent<game::DamagePopupC>() ? 1 : 0; });
    EXPECT_EQ(popups, 0u);
}

TEST_F(Pickup, AFullBagLeavesANewItemButTakesOneItStacks) {
    // Shrinking both lists to two occupied slots makes the bag full. The herb, id 4, then finds no
    // place, while the ether, id 2, joins its stack and makes it 2.
    inv().itemSlot = {1, 2};
    inv().itemQuantity = {1, 1};
    auto& herb = Lay<game::AddItemC>(0, "HerbLoot");
    herb.itemID = 4;
    auto& ether = Lay<game::AddItemC>(5, "EtherLoot");
    ether.itemID = 2;
    WalkTo(kit.player, 0);
    EXPECT_EQ(world.ObjectsNamed("HerbLoot").size(), 1u);
    WalkTo(kit.player, 5);
    EXPECT_EQ(world.ObjectsNamed("EtherLoot").size(), 0u);
    EXPECT_EQ(inv().itemQuantity[1], 2);
    // Removes one piece of item 1. The ether closes up into slot 0 and the herb takes slot 1,
    // giving {2, 4}. The player comes back from x 5, so it enters the herb's collider anew.
    inv().RemoveItem(1, 1);  // a free slot: the herb can be taken now
    WalkTo(kit.player, 0);
    EXPECT_EQ(inv().itemSlot, (std::vector<int>{2, 4}));
}

TEST_F(Pickup, OnlyThePlayerTakesOneAndOnlyOnce) {
    auto& potion = Lay<game::AddItemC>(0);
    potion.itemID = 1;
    GameObject& ally = world.MakePlayer({0, 1, 20}, "Ally");
    // The ally gets a bag and a database of its own, so a refusal cannot come from having nowhere
    // to put the item.
    ally.AddComponent<game::InventoryC>().database = &kit.db;
    WalkTo(ally, 0);
    EXPECT_EQ(world.ObjectsNamed("Loot").size(), 1u);
    EXPECT_EQ(ally.GetComponent<game::InventoryC>()->itemSlot[0], 0);
    potion.AddItemToPlayer(&kit.player);
    // The object still exists here, so the pickup itself has to remember that it was taken;
    // otherwise the quantity would be 2.
    potion.AddItemToPlayer(&kit.player);  // the removal lands at the end of the frame
    EXPECT_EQ(inv().itemQuantity[0], 1);
}

TEST_F(Pickup, CashGivesFromMinimumToBelowMaximum) {
    std::set<int> seen;
    // The range 10 to 49 has 40 values. If they are equally likely, 400 draws miss a given end
    // with a chance of (39/40)^400, about 1 in 25000, so both ends can be checked exactly.
    for (int i = 0; i < 400; ++i) {
        auto& cash = Lay<game::AddCashC>(0);
        const int before = inv().cash;
        cash.AddCashToPlayer(&kit.player);
        seen.insert(inv().cash - before);
        world.Run(1);
    }
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 49);
    auto& five = Lay<game::AddCashC>(0);
    // Equal limits leave no value below the maximum, and the pickup then gives exactly that
    // amount.
    five.cashMin = five.cashMax = 5;
    const int before = inv().cash;
    WalkTo(kit.player, 0);
    EXPECT_EQ(inv().cash, before + 5);
    EXPECT_EQ(Popups("Money 5"), 1u);
}

TEST_F(Pickup, APickupVanishesAfterItsLifetimeUnlessItIsZero) {
    auto& brief = Lay<game::AddCashC>(0, "Brief");
    brief.duration = 2;
    auto& lasting = Lay<game::AddItemC>(5, "Lasting");
    // Zero switches the lifetime off, so this one is still there after 62.1 seconds, while the
    // other goes between 1.9 and 2.1.
    lasting.duration = 0;
    world.RunFor(1.9);
    EXPECT_EQ(world.ObjectsNamed("Pickup").size(), 2u);
    world.RunFor(0.2);
    EXPECT_EQ(world.ObjectsNamed("Pickup").size(), 1u);  // only the pickup's own object goes
    EXPECT_EQ(world.ObjectsNamed("Brief").size(), 1u);
    world.RunFor(60);
    EXPECT_EQ(world.ObjectsNamed("Lasting").size(), 1u);
}

}  // namespace
