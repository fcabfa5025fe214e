// The player's inventory: the bags and cash, using items, and wearing, taking off and swapping
// equipment with what that does to the status, the attack controller, the model and the clips.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/ItemKit.h"

using namespace engine;
using game::InventoryC;
using testing_support::ItemPlayer;
using testing_support::TestWorld;

namespace {

// Enters a ready-made player in the constructor and then works on its inventory directly, checking
// both the bags and what reaches the status, attack controller and animation. Ids and quantities
// are parallel lists in which id 0 marks an empty slot. Worn pieces have fields of their own,
// outside the equipment bag.
class Inventory : public ::testing::Test {
protected:
    Inventory() { kit.Enter(); }
    InventoryC& inv() { return *kit.inventory; }
    // Pads to the bag's present size, so a test that wants another size must set that first. Lists
    // longer than the bag are cut.
    void Bag(std::vector<int> ids, std::vector<int> quantities) {
        ids.resize(inv().itemSlot.size(), 0);
        quantities.resize(inv().itemQuantity.size(), 0);
        inv().itemSlot = ids;
        inv().itemQuantity = quantities;
    }
    // `n` must not exceed the bag's size, or the end iterator runs past the list.
    std::vector<int> Ids(std::size_t n) { return {inv().itemSlot.begin(), inv().itemSlot.begin() + n}; }
    std::vector<int> Quantities(std::size_t n) { return {inv().itemQuantity.begin(), inv().itemQuantity.begin() + n}; }

    TestWorld world;
    ItemPlayer kit{world};
};

// --- the bags ----------------------------------------------------------------------------------

struct BagCase {
    const char* what;
    std::vector<int> ids, quantities;  // the first slots before; the bag has 4 slots
    std::function<bool(InventoryC&)> act;
    // What `act` returns, and its sense depends on the operation: AddItem returns true when it
    // refuses, whereas RemoveItem and CheckItem return true on success.
    bool result;
    // The whole bag of four slots, so a stray change in a later slot fails the case too.
    std::vector<int> idsAfter, quantitiesAfter;
    const char* logged;  // a line the operation writes, or ""
};

TEST_F(Inventory, BagOperationsGiveTheResultsCallersCheck) {
    // CheckItem takes id, kind and amount, with kind 0 for usable items and 1 for equipment; kind
    // 2 matches nothing. Removing 5 from a stack of 3 still succeeds: the slot empties and the
    // later stacks move up with their quantities, from {1, 2, 3} to {2, 3, 0, 0}. Adding 2 to
    // INT_MAX - 1 would overflow by one, so the stack is left as it was rather than filled to the
    // limit.
    const std::vector<BagCase> cases = {
        {"a new item takes the first empty slot",
         {1},
         {2},
         [](InventoryC& i) { return i.AddItem(2, 3); },
         false,
         {1, 2, 0, 0},
         {2, 3, 0, 0},
         ""},
        {"an item already held stacks",
         {1, 2},
         {2, 1},
         [](InventoryC& i) { return i.AddItem(2, 4); },
         false,
         {1, 2, 0, 0},
         {2, 5, 0, 0},
         ""},
        {"a full bag still stacks an item it holds",
         {1, 2, 3, 4},
         {1, 1, 1, 1},
         [](InventoryC& i) { return i.AddItem(4, 2); },
         false,
         {1, 2, 3, 4},
         {1, 1, 1, 3},
         ""},
        {"a full bag refuses a new item",
         {1, 2, 3, 4},
         {1, 1, 1, 1},
         [](InventoryC& i) { return i.AddItem(5, 1); },
         true,
         {1, 2, 3, 4},
         {1, 1, 1, 1},
         "Full"},
        {"a zero quantity is refused",
         {1},
         {2},
         [](InventoryC& i) { return i.AddItem(2, 0); },
         true,
         {1, 0, 0, 0},
         {2, 0, 0, 0},
         "quantity 0 refused"},
        {"a negative quantity does not take from a stack",
         {1},
         {2},
         [](InventoryC& i) { return i.AddItem(1, -5); },
         true,
         {1, 0, 0, 0},
         {2, 0, 0, 0},
         "quantity -5 refused"},
        {"an id outside the database is refused",
         {1},
         {2},
         [](InventoryC& i) { return i.AddItem(6, 1); },
         true,
         {1, 0, 0, 0},
         {2, 0, 0, 0},
         "item id 6 is not in the item database"},
        {"a stack never wraps past the 32-bit range",
         {1},
         {INT_MAX - 1},
         [](InventoryC& i) { return i.AddItem(1, 2); },
         true,
         {1, 0, 0, 0},
         {INT_MAX - 1, 0, 0, 0},
         "cannot hold 2 more"},
        {"id 0 only reports a full bag",
         {1},
         {2},
         [](InventoryC& i) { return i.AddItem(0, 3); },
         false,
         {1, 0, 0, 0},
         {2, 0, 0, 0},
         ""},
        {"removing part of a stack",
         {1, 2},
         {5, 1},
         [](InventoryC& i) { return i.RemoveItem(1, 2); },
         true,
         {1, 2, 0, 0},
         {3, 1, 0, 0},
         ""},
        {"removing more than held empties the slot and compacts",
         {1, 2, 3},
         {3, 1, 4},
         [](InventoryC& i) { return i.RemoveItem(1, 5); },
         true,
         {2, 3, 0, 0},
         {1, 4, 0, 0},
         ""},
        {"removing an item not held",
         {1},
         {3},
         [](InventoryC& i) { return i.RemoveItem(2, 1); },
         false,
         {1, 0, 0, 0},
         {3, 0, 0, 0},
         "No Item"},
        {"removing a negative amount adds nothing",
         {1},
         {3},
         [](InventoryC& i) { return i.RemoveItem(1, -2); },
         false,
         {1, 0, 0, 0},
         {3, 0, 0, 0},
         "amount -2 refused"},
        {"checking enough pieces",
         {1, 2},
         {1, 3},
         [](InventoryC& i) { return i.CheckItem(2, 0, 3); },
         true,
         {1, 2, 0, 0},
         {1, 3, 0, 0},
         ""},
        {"checking too few pieces",
         {1, 2},
         {1, 3},
         [](InventoryC& i) { return i.CheckItem(2, 0, 4); },
         false,
         {1, 2, 0, 0},
         {1, 3, 0, 0},
         ""},
        {"checking an unknown kind",
         {1},
         {1},
         [](InventoryC& i) { return i.CheckItem(1, 2, 1); },
         false,
         {1, 0, 0, 0},
         {1, 0, 0, 0},
         ""},
        {"sorting moves the occupied slots forward in order",
         {0, 3, 0, 1},
         {0, 2, 0, 7},
         [](InventoryC& i) { return i.AutoSortItem(), true; },
         true,
         {3, 1, 0, 0},
         {2, 7, 0, 0},
         ""},
    };
    for (const BagCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the size to four before Bag pads to it, and wipes whatever the previous case left.
        inv().itemSlot.assign(4, 0);
        inv().itemQuantity.assign(4, 0);
        Bag(c.ids, c.quantities);
        // Without this a line logged by an earlier case could satisfy the check below.
        world.log().Clear();
        EXPECT_EQ(c.act(inv()), c.result);
        EXPECT_EQ(inv().itemSlot, c.idsAfter);
        EXPECT_EQ(inv().itemQuantity, c.quantitiesAfter);
        if (*c.logged) {
            EXPECT_TRUE(world.log().Contains(c.logged)) << c.logged;
        }
    }
}

TEST_F(Inventory, EquipmentDoesNotStackAndAFullBagSaysFull) {
    // Three slots, so two more pieces fill the bag exactly.
    inv().equipment = {1, 0, 0};
    EXPECT_FALSE(inv().AddEquipment(1));
    EXPECT_FALSE(inv().AddEquipment(2));
    EXPECT_EQ(inv().equipment, (std::vector<int>{1, 1, 2}));
    // As with AddItem, true means not added. Id 0 adds nothing and just asks whether a slot is
    // free.
    EXPECT_TRUE(inv().AddEquipment(0));  // only reports the bag as full
    EXPECT_TRUE(inv().AddEquipment(3));
    EXPECT_TRUE(world.log().Contains("Full"));
    EXPECT_EQ(inv().equipment, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(inv().AddEquipment(9));  // not in the database
    EXPECT_EQ(inv().FindEquipmentSlot(2), 2);
    // A piece that is not held gives the bag's size plus 50, here 53, which is past the end.
    // Callers must compare the result with the size before using it as an index.
    EXPECT_EQ(inv().FindEquipmentSlot(4), 3 + 50);
    // Takes one piece, not every piece with that id: {1, 1, 2} becomes {1, 2, 0}, with the gap
    // closed.
    EXPECT_TRUE(inv().RemoveEquipment(1));
    EXPECT_EQ(inv().equipment, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(inv().RemoveEquipment(4));
}

TEST_F(Inventory, CheckingEquipmentIgnoresTheQuantityAndWornPieces) {
    inv().equipment = {3, 0, 0};
    // One piece satisfies a demand for 99, because for equipment the check looks at presence
    // alone.
    EXPECT_TRUE(inv().CheckItem(3, 1, 99));
    // Wearing takes the piece out of the bag, so the same check now fails although the player
    // still has it on.
    inv().EquipItem(3, 0);
    EXPECT_EQ(inv().armorEquip, 3);
    EXPECT_FALSE(inv().CheckItem(3, 1, 1));
}

TEST_F(Inventory, CashChangesStayInsideTheirRange) {
    inv().cash = 100;
    // Both ends of the range can be reached exactly: 100 - 100 gives 0 and INT_MAX - 5 + 5 gives
    // INT_MAX. One step beyond either end is refused and leaves the cash unchanged.
    EXPECT_TRUE(inv().AddCash(-100));
    EXPECT_EQ(inv().cash, 0);
    EXPECT_FALSE(inv().AddCash(-1));
    inv().cash = INT_MAX - 5;
    EXPECT_FALSE(inv().AddCash(6));
    EXPECT_EQ(inv().cash, INT_MAX - 5);
    EXPECT_TRUE(inv().AddCash(5));
    EXPECT_EQ(inv().cash, INT_MAX);
}

// --- using -------------------------------------------------------------------------------------

TEST_F(Inventory, UsingEachKindOfItem) {
    game::StatusC& s = *kit.status;
    // Low starting values leave room for the potion's 50 and the ether's 30 to show in full.
    s.health = 30;
    s.mana = 10;
    Bag({1, 2, 3, 4, 5}, {2, 1, 1, 3, 1});
    int blown = 0;
    // Receives the horn's message. The method is registered by name in Describe, since the message
    // finds its receiver by that name.
    struct HornListener : Component {
        int* count = nullptr;
        void Blow() { ++*count; }
        static void Describe(TypeBuilder<HornListener>& t) { t.Method("Blow", &HornListener::Blow); }
    };
    kit.player.AddComponent<HornListener>().count = &blown;

    inv().UseItem(0);  // a potion of two
    EXPECT_EQ(s.health, 80);
    EXPECT_EQ(Quantities(1), (std::vector<int>{1}));
    inv().UseItem(1);  // the only ether: its slot goes, the rest move up
    EXPECT_EQ(s.mana, 40);
    // A used-up stack closes its gap, so the same index means another item next time. Index 1 is
    // the ether, then the seed, then the herb; the herb stays, which is why the horn is used from
    // index 2.
    EXPECT_EQ(Ids(5), (std::vector<int>{1, 3, 4, 5, 0}));
    const int atkBefore = s.addAtk;
    inv().UseItem(1);  // power seed: base stats at once, totals at the next recomputation
    EXPECT_EQ(s.atk, 5);
    EXPECT_EQ(s.def, 2);
    EXPECT_EQ(s.addAtk, atkBefore);
    s.CalculateStatus();
    EXPECT_EQ(s.addAtk, atkBefore + 5);
    inv().UseItem(1);  // the herb cannot be used: nothing changes, not even its count
    EXPECT_EQ(Ids(3), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(Quantities(3), (std::vector<int>{1, 3, 1}));
    inv().UseItem(2);  // the horn sends its message
    EXPECT_EQ(blown, 1);
    EXPECT_EQ(Ids(3), (std::vector<int>{1, 4, 0}));
    inv().UseItem(5);   // an empty slot
    inv().UseItem(40);  // no such slot
    EXPECT_TRUE(world.log().Contains("there is no bag slot 40"));
}

// --- wearing -----------------------------------------------------------------------------------

TEST_F(Inventory, WearingAndTakingOffEachPlaceSetsTheStatus) {
    game::StatusC& s = *kit.status;
    // The pieces start in slots 0, 1 and 2, but each is worn from slot 0: wearing one moves the
    // rest up, so the next is always at the front. A slot that does not hold the named piece would
    // be refused.
    inv().equipment = {1, 3, 4, 0, 0, 0, 0, 0};
    inv().EquipItem(1, 0);
    inv().EquipItem(3, 0);
    inv().EquipItem(4, 0);
    EXPECT_EQ(inv().weaponEquip, 1);
    EXPECT_EQ(inv().armorEquip, 3);
    EXPECT_EQ(inv().accessoryEquip, 4);
    EXPECT_EQ(inv().equipment[0], 0);
    EXPECT_EQ(s.weaponAtk, 10);
    EXPECT_EQ(s.addDef, 7);
    EXPECT_EQ(s.addMdef, 3);
    EXPECT_EQ(s.addHP, 50);
    // The base maximum of 100 plus the 50 from the worn pieces.
    EXPECT_EQ(s.totalMaxHealth, 150);
    EXPECT_EQ(s.eqResist.poisonResist, 20);
    EXPECT_EQ(s.eqResist.stunResist, 50);
    EXPECT_EQ(s.totalResist.stunResist, 50);
    EXPECT_TRUE(s.hiddenStatus.doubleJump);
    EXPECT_EQ(s.hiddenStatus.autoGuard, 10);
    EXPECT_EQ(s.hiddenStatus.drainTouch, 5);
    EXPECT_EQ(s.hiddenStatus.mpReduce, 20);
    inv().SettingEquipmentStatus();  // overwrites, never accumulates
    EXPECT_EQ(s.weaponAtk, 10);
    EXPECT_EQ(s.hiddenStatus.autoGuard, 10);

    // Fills health to the raised maximum, so that losing the 50 points has something to cut.
    s.health = 150;
    inv().UnEquip(3);
    inv().UnEquip(4);
    EXPECT_EQ(inv().armorEquip, 0);
    EXPECT_EQ(inv().accessoryEquip, 0);
    // Pieces return to the first empty slots in the order they were taken off.
    EXPECT_EQ((std::vector<int>{inv().equipment[0], inv().equipment[1]}), (std::vector<int>{3, 4}));
    EXPECT_EQ(s.addDef, 0);
    EXPECT_EQ(s.health, 100);  // cut to the new maximum
    EXPECT_EQ(s.eqResist.poisonResist, 0);
    EXPECT_FALSE(s.hiddenStatus.doubleJump);
    EXPECT_EQ(s.hiddenStatus.mpReduce, 0);
    inv().UnEquip(1);
    EXPECT_EQ(inv().weaponEquip, 0);
    EXPECT_EQ(s.weaponAtk, 0);
    // With no weapon on, the attack controller falls back to the fist carrier.
    EXPECT_EQ(kit.attack->attackPrefab.name(), "ItemTestFist");
}

TEST_F(Inventory, EquippingFromTheBagAppendsTheOldPieceAfterTheOthers) {
    inv().weaponEquip = 1;
    // The axe leaves slot 2 and the last piece moves up, giving {3, 4, 4}; then the old weapon 1
    // goes into the first free slot, 3. No piece is lost or doubled.
    inv().equipment = {3, 4, 2, 4, 0, 0, 0, 0};
    inv().EquipItem(2, 2);
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 4, 4, 1, 0, 0, 0, 0}));
}

TEST_F(Inventory, WearingIsRefusedWhenItWouldLoseAPiece) {
    inv().equipment = {3, 4};
    inv().EquipItem(2, 0);  // slot 0 holds armour, not the axe
    EXPECT_EQ(inv().weaponEquip, 0);
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 4}));
    inv().armorEquip = 3;
    // Slot 10 lies outside this bag of two, which marks a piece that does not come from the bag.
    // It frees no slot, so the worn armour would have nowhere to go.
    inv().EquipItem(3, 10);  // from elsewhere, and the worn armour has no room in the bag
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 4}));
    inv().UnEquip(3);  // a full bag keeps the armour on
    EXPECT_EQ(inv().armorEquip, 3);
    inv().EquipItem(7, 0);
    EXPECT_TRUE(world.log().Contains("item id 7 is not in the item database"));
}

TEST_F(Inventory, AWeaponBringsItsCarrierComboSpeedsAndModel) {
    // The holders are placeholders under the hand. Wearing a weapon replaces them with its model,
    // which must take over their parent and position.
    GameObject& hand = world.CreateObject("Hand");
    hand.transform().SetParent(&kit.model.transform());
    GameObject& holderA = world.CreateObject("HolderA");
    holderA.transform().SetParent(&hand.transform());
    holderA.transform().SetPosition({1, 2, 3});
    GameObject& holderB = world.CreateObject("HolderB");
    holderB.transform().SetParent(&hand.transform());
    inv().weapon = {&holderA, &holderB};
    inv().equipment = {2, 0};

    inv().EquipItem(2, 0);
    // The stepped frame lets the replaced holders disappear before the search for HolderA at the
    // end.
    world.Step(testing_support::kFrame);
    game::AttackTriggerC& a = *kit.attack;
    EXPECT_EQ(a.attackPrefab.name(), "ItemTestChop");
    ASSERT_EQ(a.attackCombo.size(), 3u);
    EXPECT_EQ(a.attackCombo[0].name(), "A1");
    EXPECT_EQ(a.whileAttack, game::whileAtk::Immobile);
    EXPECT_FLOAT_EQ(a.attackSpeed, 0.3f);
    EXPECT_FLOAT_EQ(a.atkDelay1, 0.2f);
    auto* animation = kit.model.GetComponent<Animation>();
    ASSERT_NE(animation->state("A1"), nullptr);
    EXPECT_EQ(animation->state("A1")->layer, 15);
    EXPECT_EQ(kit.animation->idle.name(), "AxeIdle");
    // Both entries now refer to new model objects, so the list can be used for the next weapon
    // change without pointing at the old holders.
    for (const ObjectRef& holder : inv().weapon) {
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->name(), "ItemTestAxe");
        EXPECT_EQ(holder->transform().parent(), &hand.transform());
    }
    EXPECT_EQ(inv().weapon[0]->transform().position(), (vec3{1, 2, 3}));
    EXPECT_EQ(world.Find("HolderA"), nullptr);
}

TEST_F(Inventory, AWeaponForTheFirstHolderOnlyHidesTheOthers) {
    world.GetTemplate("ItemTestAxe");
    // Changes the axe's record before it is worn, since wearing reads the flag from the database.
    kit.db.GetComponent<game::ItemDataC>()->equipment[2].assignAllWeapon = false;
    GameObject& holderA = world.CreateObject("HolderA");
    GameObject& holderB = world.CreateObject("HolderB");
    GameObject& holderC = world.CreateObject("HolderC");
    inv().weapon = {&holderA, &holderB, &holderC};
    // Slot 50 is outside the bag, so the axe need not be held there.
    inv().EquipItem(2, 50);
    world.Step(testing_support::kFrame);
    EXPECT_EQ(inv().weapon[0]->name(), "ItemTestAxe");
    // The other holders are switched off, not replaced or destroyed, so these references remain
    // usable.
    EXPECT_FALSE(holderB.activeSelf());
    EXPECT_FALSE(holderC.activeSelf());
}

TEST_F(Inventory, ArmourWithARunClipChangesTheRunClip) {
    // The mail's record has a run clip but no idle clip, so just one of the two may change.
    inv().EquipItem(3, 99);
    EXPECT_EQ(kit.animation->run.name(), "MailRun");
    EXPECT_EQ(kit.animation->idle.name(), "");  // a clip the record lacks stays as it was
}

TEST_F(Inventory, SwappingTradesTheWornAndTheSubWeapon) {
    inv().equipment = {3, 0};
    // Writing the fields directly does not update the status or the attack controller. Their
    // values below therefore come from the swap itself.
    inv().weaponEquip = 1;
    inv().subWeaponEquip = 2;
    inv().weapon = {&world.CreateObject("Holder")};
    kit.player.SendMessage("SwapWeapon");  // as the attack controller's key does
    EXPECT_EQ(inv().weapon[0]->name(), "ItemTestAxe");
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(inv().subWeaponEquip, 1);
    EXPECT_EQ(kit.attack->attackPrefab.name(), "ItemTestChop");
    EXPECT_EQ(kit.status->weaponAtk, 20);
    // The two weapons trade places without passing through the bag, so its contents and order stay
    // the same.
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 0}));
    inv().SwapWeapon();
    EXPECT_EQ(inv().weaponEquip, 1);
    EXPECT_EQ(inv().subWeaponEquip, 2);
    EXPECT_EQ(kit.attack->attackCombo[0].name(), "S1");
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 0}));
}

TEST_F(Inventory, SwappingWithoutASubWeaponLeavesFistsEvenWithAFullBag) {
    // The bag has no free slot, yet the swap works because the weapon moves to the sub place and
    // not into the bag. The empty sub place, id 0, becomes the worn weapon, which means fists.
    inv().equipment = {3, 4};
    inv().weaponEquip = 1;
    inv().SwapWeapon();
    EXPECT_EQ(inv().weaponEquip, 0);
    EXPECT_EQ(inv().subWeaponEquip, 1);
    EXPECT_EQ(kit.attack->attackPrefab.name(), "ItemTestFist");
    EXPECT_EQ(kit.status->weaponAtk, 0);
    EXPECT_EQ(inv().equipment, (std::vector<int>{3, 4}));
}

TEST(InventoryStart, AWornIdTheDatabaseLacksCountsForNothingAndSaysSo) {
    TestWorld world;
    ItemPlayer kit(world);
    // Builds its own player instead of using the fixture, whose constructor already enters: the
    // worn ids must be set before Enter to count at the start.
    kit.inventory->weaponEquip = 1;
    kit.inventory->armorEquip = 40;
    kit.Enter();
    EXPECT_EQ(kit.status->weaponAtk, 10);
    // The unknown armour adds nothing, but it does not stop the valid weapon beside it from
    // counting.
    EXPECT_EQ(kit.status->addDef, 0);
    EXPECT_TRUE(world.log().Contains("the worn item id 40 is not in the item database"));
}

TEST(InventoryStart, TheWornPiecesCountFromTheFirstFrame) {
    TestWorld world;
    ItemPlayer kit(world);
    kit.inventory->weaponEquip = 2;
    kit.inventory->armorEquip = 3;
    kit.Enter();
    // No EquipItem call is made here, so these totals show that entering alone applies the worn
    // pieces: 20 attack from the axe, and a maximum of 100 + 50 health.
    EXPECT_EQ(kit.status->weaponAtk, 20);
    EXPECT_EQ(kit.status->addMatk, 4);
    EXPECT_EQ(kit.status->totalMaxHealth, 150);
}

}  // namespace
