// Crafting stations: recipes from the database, the ingredient checks, what a craft gives and
// takes, refused recipes, and the window's pages.

#include <gtest/gtest.h>

#include <vector>

#include "common/GameState.h"
#include "items/CraftingC.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"
#include "support/ItemKit.h"

using namespace engine;
using game::CraftData;
using game::CraftingC;
using game::Ingredients;
using game::ItType;
using testing_support::ClickText;
using testing_support::GameplayWorld;
using testing_support::ItemPlayer;
using testing_support::Shows;

namespace {

constexpr ItType U = ItType::Usable;
constexpr ItType E = ItType::Equipment;

// An ingredient or product is written as id, kind and amount, so {4, U, 3} means three of usable
// item 4.
CraftData Recipe(const char* name, std::vector<Ingredients> ingredients, Ingredients product) {
    return {name, std::move(ingredients), product};
}

// Places a station with five recipes in a world with a player, and crafts either through the
// station's own methods or by clicking in its window. The constructor leaves the station ready and
// its window shut, and each test fills the bags before it crafts.
class Crafting : public ::testing::Test {
protected:
    Crafting() {
        kit.player.AddComponent<CharacterController>();
        // The player starts 20 units away, outside the anvil's volume, so the window stays shut
        // until a test moves the player in.
        kit.player.transform().SetPosition({0, 1, -20});
        kit.Enter();
        auto& data = recipes.AddComponent<game::CraftingDataC>();
        // Tests select recipes by their position here: 0 and 1 are ordinary, 2 has no ingredients,
        // 3 has product id 0, which is no item, and 4 has six ingredients. Reordering the list
        // breaks them.
        data.craftingData = {
            Recipe("Strong Potion", {{4, U, 3}}, {1, U, 2}),
            Recipe("Reforged Axe", {{1, E, 2}, {4, U, 1}}, {2, E, 1}),
            Recipe("Nothing In", {}, {1, U, 1}),
            Recipe("Nothing Out", {{4, U, 1}}, {0, U, 1}),
            Recipe("Grand Brew", {{1, U, 1}, {2, U, 1}, {3, U, 1}, {4, U, 1}, {5, U, 1}, {1, E, 1}}, {2, U, 1}),
        };
        GameObject& volume = world.MakeVolume("Anvil", {0, 1, 0}, {3, 2, 3});
        // The volume is inactive while the station gets its databases and recipe ids, so they are
        // in place when it starts and looks the recipes up.
        volume.SetActive(false);
        station = &volume.AddComponent<CraftingC>();
        station->itemDatabase = &kit.db;
        station->craftingDatabase = &recipes;
        station->craftingListId = {0, 1, 2, 3, 4};
        volume.SetActive(true);
        world.Run(1);
    }
    // Lets time run again, since a test may end with the scale still at 0, as the last one does.
    ~Crafting() override { world.time().timeScale = 1; }
    // Fills the rest of each bag with 0, the empty slot, up to 16 item slots and 8 equipment
    // slots. Ids and quantities are parallel: entry i of one belongs to entry i of the other.
    void Bag(std::vector<int> ids, std::vector<int> quantities, std::vector<int> equipment = {}) {
        ids.resize(16, 0);
        quantities.resize(16, 0);
        equipment.resize(8, 0);
        inv().itemSlot = ids;
        inv().itemQuantity = quantities;
        inv().equipment = equipment;
    }
    // Crafts only when the ingredient check passes. The result is that of the check, not of the
    // craft: with a full bag it returns true although nothing is given or taken.
    bool Craft(int recipe) {
        station->selection = recipe;
        const bool passed = station->CheckIngredients();
        if (passed) station->AddandRemoveItem();
        // Recounts the held amounts after the craft, or after a refusal, so that `itemQty1`
        // matches the bag as it is now.
        station->ShowItemQuantity();
        return passed;
    }
    game::InventoryC& inv() { return *kit.inventory; }

    GameplayWorld world;
    ItemPlayer kit{world};
    GameObject& recipes = world.CreateObject("Recipes");
    CraftingC* station = nullptr;
};

TEST_F(Crafting, TheStationLooksUpItsRecipesAndCountsPages) {
    ASSERT_EQ(station->craftingData.size(), 5u);
    EXPECT_EQ(station->craftingData[1].itemName, "Reforged Axe");
    EXPECT_EQ(station->maxPage, 1);
    station->craftingListId = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    station->GetCraftingData();
    EXPECT_EQ(station->maxPage, 2);
    // An unknown id is logged and left out, so three ids give two records. Positions in
    // `craftingData` then no longer match those in `craftingListId`.
    station->craftingListId = {0, 9, 1};
    station->GetCraftingData();
    EXPECT_EQ(station->craftingData.size(), 2u);
    EXPECT_TRUE(world.log().Contains("recipe 9 is not in the crafting database"));
}

struct CraftCase {
    const char* what;
    std::vector<int> ids, quantities, equipment;
    int recipe;
    bool passes;  // the ingredient check
    const char* message;
    // Compared only over their own length, so a 0 listed at the end proves that slot empty, while
    // slots beyond the list go unchecked.
    std::vector<int> idsAfter, quantitiesAfter, equipmentAfter;
    int held1;                 // the first ingredient's held amount afterwards
    bool bagsAsGiven = false;  // the bags are exactly as long as given (full), not 16 and 8
};

TEST_F(Crafting, ACraftNeedsEveryIngredientAndTakesThemOnlyWhenItGives) {
    // In "exactly enough", three of item 4 leave slot 0 empty, item 2 moves up into it, and two of
    // item 1 land in slot 1, giving ids {2, 1} and quantities {1, 2}. In the full bag cases the
    // ingredients would themselves free a slot, yet the craft is refused: room for the product
    // must exist beforehand, and the ingredients stay.
    const std::vector<CraftCase> cases = {
        {"too few", {4}, {2}, {}, 0, false, "Not enought items", {4, 0}, {2, 0}, {0}, 2},
        {"exactly enough", {4, 2}, {3, 1}, {}, 0, true, "You Got Strong Potion", {2, 1}, {1, 2}, {0}, 0},
        {"more than enough", {4}, {5}, {}, 0, true, "You Got Strong Potion", {4, 1}, {2, 2}, {0}, 2},
        {"one equipment piece meets an amount of two",
         {4},
         {1},
         {1, 3},
         1,
         true,
         "You Got Reforged Axe",
         {0},
         {0},
         {3, 2},
         0},
        {"a full bag cannot take the product",
         {4, 2},
         {3, 1},
         {0},
         0,
         true,
         "Inventory Full",
         {4, 2},
         {3, 1},
         {0},
         3,
         true},
        {"a full equipment bag", {4}, {1}, {1, 3}, 1, true, "Inventory Full", {4}, {1}, {1, 3}, 1, true},
    };
    for (const CraftCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bag(c.ids, c.quantities, c.equipment);
        if (c.bagsAsGiven) {
            // Cutting the bags to the given lengths removes the padding zeros, which leaves no
            // empty slot for the product.
            inv().itemSlot.resize(c.ids.size());
            inv().itemQuantity.resize(c.ids.size());
            inv().equipment.resize(c.equipment.size());
        }
        // Cleared so that a message left by the previous case cannot pass for this one's.
        station->showError = "";
        EXPECT_EQ(Craft(c.recipe), c.passes);
        EXPECT_EQ(station->showError, c.message);
        const auto n = c.idsAfter.size();
        EXPECT_EQ(std::vector<int>(inv().itemSlot.begin(), inv().itemSlot.begin() + n), c.idsAfter);
        EXPECT_EQ(std::vector<int>(inv().itemQuantity.begin(), inv().itemQuantity.begin() + n), c.quantitiesAfter);
        const auto m = c.equipmentAfter.size();
        EXPECT_EQ(std::vector<int>(inv().equipment.begin(), inv().equipment.begin() + m), c.equipmentAfter);
        EXPECT_EQ(station->itemQty1, c.held1);
    }
}

TEST_F(Crafting, AWornPieceIsNoIngredient) {
    // The bag holds the one herb the recipe needs, so the worn weapon is all that could make up
    // the missing equipment piece.
    Bag({4}, {1}, {});
    inv().weaponEquip = 1;
    EXPECT_FALSE(Craft(1));
    EXPECT_EQ(inv().weaponEquip, 1);
}

TEST_F(Crafting, RecipesWithoutIngredientsOrProductAreRefused) {
    for (int recipe : {2, 3}) {
        SCOPED_TRACE(recipe);
        Bag({4, 1}, {3, 1});
        world.log().Clear();
        station->selection = recipe;
        // Called directly, ahead of the check, to show that the craft itself refuses a bad recipe
        // and takes nothing even when a caller skips CheckIngredients.
        station->AddandRemoveItem();
        EXPECT_FALSE(station->CheckIngredients());
        EXPECT_EQ(inv().itemSlot[0], 4);
        EXPECT_EQ(inv().itemQuantity[0], 3);
        EXPECT_EQ(inv().itemQuantity[1], 1);
        EXPECT_TRUE(world.log().Contains(recipe == 2 ? "has no ingredients" : "gives no item of the database"));
    }
}

TEST_F(Crafting, SixIngredientsShowFiveRowsButAllSixCount) {
    Bag({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {});
    EXPECT_FALSE(Craft(4)) << "the sixth, equipment, is missing";
    Bag({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {1});
    EXPECT_TRUE(Craft(4));
    // Item 2 is both an ingredient and the product: the one held is used up and one is given, so a
    // single stack of one remains and the next slot is empty.
    EXPECT_EQ(inv().itemSlot[0], 2);
    EXPECT_EQ(inv().itemQuantity[0], 1);
    EXPECT_EQ(inv().itemSlot[1], 0);
    EXPECT_EQ(inv().equipment[0], 0);
}

TEST_F(Crafting, TheWindowListsRecipesShowsAmountsAndCrafts) {
    Bag({4}, {2});
    // Moving into the anvil's volume is what opens the window. Page 0 is closed, 1 is the recipe
    // list and 2 is a single recipe.
    kit.player.transform().SetPosition({0, 1, 0});
    world.Run(3);
    EXPECT_EQ(station->uiPage, 1);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(game::GameState::Of(world).interacting);
    EXPECT_TRUE(Shows(world, "Crafting Menu"));
    ASSERT_TRUE(ClickText(world, "Strong Potion"));
    EXPECT_EQ(station->uiPage, 2);
    EXPECT_TRUE(Shows(world, "Herb"));
    // The plain number is the amount needed and the one in brackets is the amount held, here two
    // herbs of three.
    EXPECT_TRUE(Shows(world, "3"));
    EXPECT_TRUE(Shows(world, "(2)"));
    ASSERT_TRUE(ClickText(world, "Craft"));
    world.Run(1);  // the message line is drawn before the button that set it
    EXPECT_TRUE(Shows(world, "Not enought items"));
    // Changes the bag behind the open window's back; the next click must count again rather than
    // rely on the amounts it last showed.
    inv().itemQuantity[0] = 3;
    ASSERT_TRUE(ClickText(world, "Craft"));
    world.Run(1);
    EXPECT_TRUE(Shows(world, "You Got Strong Potion"));
    EXPECT_TRUE(Shows(world, "(0)"));
    // X goes back one page at a time: from the recipe to the list, which also clears the message,
    // and then from the list to closed, which restores time and the interacting flag.
    ASSERT_TRUE(ClickText(world, "X"));
    EXPECT_EQ(station->uiPage, 1);
    EXPECT_EQ(station->showError, "");
    ASSERT_TRUE(ClickText(world, "X"));
    EXPECT_EQ(station->uiPage, 0);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(game::GameState::Of(world).interacting);
}

TEST_F(Crafting, AnotherWindowsPauseKeepsTheStationShut) {
    // A scale of 0 while this station's page is 0 means something else has paused the game, so the
    // toggle must not open a second window over it.
    world.time().timeScale = 0;
    station->OnOffMenu();
    EXPECT_EQ(station->uiPage, 0);
}

}  // namespace
