// The shop: opening by walking in, buying and selling for cash with their limits, the pages and
// dialogs as the player sees them, and the advert after each purchase.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "common/GameState.h"
#include "items/ShopC.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"
#include "support/ItemKit.h"

using namespace engine;
using game::ShopC;
using testing_support::Click;
using testing_support::ClickIcon;
using testing_support::GameplayWorld;
using testing_support::ItemPlayer;
using testing_support::Shows;

namespace {

// Drives a shop both through its drawn window and by calling its trade methods. The fixture puts
// the player outside a merchant volume; walking in opens the main page, stops time and raises the
// shared interacting flag, and closing undoes all three. A table of direct trades covers prices,
// full bags and integer limits, checking cash, bag, error dialog and advert together. The window
// tests then click from page to dialog, where typed text becomes a number on the next frame and is
// used when the trade is confirmed.
constexpr const char* kAdvert = "interstitial requested";

// The player stands 20 units from the merchant at the origin, so the shop stays shut until a test
// walks in or opens it. World comes before kit because kit is built from it, and the shop pointer
// refers to a component on the merchant object.
class Shop : public ::testing::Test {
protected:
    Shop() {
        kit.player.AddComponent<CharacterController>();
        kit.player.transform().SetPosition({0, 1, -20});
        kit.Enter();
        GameObject& volume = world.MakeVolume("Merchant", {0, 1, 0}, {3, 2, 3});
        shop = &volume.AddComponent<ShopC>();
        shop->database = &kit.db;
        // The two shelves use separate id ranges: among the usable items 1, 2 and 4 are potion,
        // ether and herb, while equipment 2 is the axe. Zeros are empty places.
        shop->itemShopSlot = {1, 2, 4, 0, 0, 0, 0, 0};
        shop->equipmentShopSlot = {1, 2, 3, 0, 0, 0, 0, 0};
        world.Run(1);
    }
    // Some tests finish with the shop open and time stopped, so the scale is put back while the
    // world still exists.
    ~Shop() override { world.time().timeScale = 1; }
    void WalkIn() {
        kit.player.transform().SetPosition({0, 1, 0});
        world.Run(3);
    }
    void WalkOut() {
        kit.player.transform().SetPosition({0, 1, -20});
        world.Run(3);
    }
    game::InventoryC& inv() { return *kit.inventory; }
    // Counts over the whole log, so a test that needs the adverts of a single trade must clear the
    // log first.
    std::size_t Adverts() { return world.log().Count(kAdvert); }

    GameplayWorld world;
    ItemPlayer kit{world};
    ShopC* shop = nullptr;
};

// --- opening -----------------------------------------------------------------------------------

TEST_F(Shop, WalkingInOpensTheMainPageAndPausesUntilClosed) {
    WalkIn();
    EXPECT_TRUE(shop->menu);
    EXPECT_EQ(shop->player.get(), &kit.player);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(game::GameState::Of(world).interacting);
    EXPECT_TRUE(world.input->cursorVisible());
    EXPECT_TRUE(Shows(world, "Shop"));
    EXPECT_TRUE(Shows(world, "Sell"));
    // Closing has to give back everything that opening took: the time scale, the interacting flag
    // and the cursor.
    ASSERT_TRUE(Click(world, "X"));
    EXPECT_FALSE(shop->menu);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(game::GameState::Of(world).interacting);
    EXPECT_FALSE(world.input->cursorVisible());
}

TEST_F(Shop, AnotherWindowsPauseKeepsItShutAndOpeningAlwaysLandsOnTheMainPage) {
    world.time().timeScale = 0;
    WalkIn();
    EXPECT_FALSE(shop->menu);
    // The player leaves before time resumes, so the next opening comes from the direct call below
    // and not from standing in the volume.
    WalkOut();
    world.time().timeScale = 1;
    // Flags left over from an earlier visit: opening must clear both, or the shop would start on
    // the equipment page with an error showing.
    shop->shopEquip = shop->buyerror = true;
    shop->OpenShop();
    EXPECT_TRUE(shop->menu);
    EXPECT_TRUE(shop->shopMain);
    EXPECT_FALSE(shop->shopEquip);
    EXPECT_FALSE(shop->buyerror);
    shop->OnOffMenu();
    EXPECT_FALSE(shop->menu);
}

// --- buying and selling ------------------------------------------------------------------------

struct TradeCase {
    const char* what;
    std::function<void(game::InventoryC&)> before;
    // Sets the page flag where one is needed and then makes the one call under test.
    std::function<void(ShopC&)> trade;
    int cashAfter;
    const char* error;  // the error dialog's text, or "" for none
    std::size_t adverts;
    // Looks at the bag after the trade, so a case also proves that a refused trade left the
    // contents alone.
    std::function<bool(game::InventoryC&)> bagAfter;
};

TEST_F(Shop, PricesAndLimitsOfBuyingAndSelling) {
    // The page flags decide which bag a trade touches. Cases that set neither this one nor
    // itemInven trade equipment.
    auto usablePage = [](ShopC& s) { s.shopItem = true; };
    auto sellPage = [](ShopC& s) { s.itemInven = true; };
    // The price means different things in the two calls. ShopBuy takes the total, 30 for three
    // pieces at 10, while ShopSell takes the price of one piece and multiplies it by what is
    // really sold.
    const std::vector<TradeCase> cases = {
        {"three pieces for exactly the cash", [](game::InventoryC& i) { i.cash = 30; },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(1, 0, 30, 3); }, 0, "", 1,
         [](game::InventoryC& i) { return i.itemSlot[0] == 1 && i.itemQuantity[0] == 3; }},
        {"one short of the price", [](game::InventoryC& i) { i.cash = 29; },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(1, 0, 30, 3); }, 29, "Not Enough Cash", 0,
         [](game::InventoryC& i) { return i.itemSlot[0] == 0; }},
        {"a full bag stacks what it holds",
         [](game::InventoryC& i) {
             // Both slots are taken, but id 2 is already held, so its stack grows from 1 to 2 and
             // the cash falls from 50 to 35.
             i.itemSlot = {1, 2}, i.itemQuantity = {1, 1}, i.cash = 50;
         },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(2, 0, 15, 1); }, 35, "", 1,
         [](game::InventoryC& i) { return i.itemQuantity[1] == 2; }},
        {"a full bag refuses a new item and keeps the cash",
         [](game::InventoryC& i) {
             // The same full bag, but id 4 has no stack to join. The purchase must be refused
             // before any cash is taken.
             i.itemSlot = {1, 2}, i.itemQuantity = {1, 1}, i.cash = 50;
         },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(4, 0, 1, 1); }, 50, "Inventory Full", 0,
         [](game::InventoryC& i) {
             return i.itemSlot == std::vector<int>{1, 2};
         }},
        {"a full equipment bag", [](game::InventoryC& i) { i.equipment = {3}, i.cash = 500; },
         [](ShopC& s) { s.ShopBuy(1, 0, 40, 1); }, 500, "Inventory Full", 0,
         [](game::InventoryC& i) { return i.equipment == std::vector<int>{3}; }},
        {"a stack that would pass the 32-bit range",
         [](game::InventoryC& i) { i.itemSlot[0] = 1, i.itemQuantity[0] = INT_MAX - 1, i.cash = 100; },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(1, 0, 20, 2); }, 100, "Inventory Full", 0,
         [](game::InventoryC& i) { return i.itemQuantity[0] == INT_MAX - 1; }},
        {"a negative total is no gift", [](game::InventoryC& i) { i.cash = 10; },
         [&](ShopC& s) { usablePage(s), s.ShopBuy(1, 0, -100, 1); }, 10, "", 0,
         [](game::InventoryC& i) { return i.itemSlot[0] == 0; }},
        {"selling more than the slot holds sells what it holds",
         [](game::InventoryC& i) {
             // Five are asked for and three are held, so the pay is 3 * 7 = 21, not 35. The
             // emptied slot then closes up and item 1 moves to the front with its four pieces.
             i.itemSlot = {2, 1}, i.itemQuantity = {3, 4}, i.cash = 0;
         },
         [&](ShopC& s) { sellPage(s), s.ShopSell(0, 0, 7, 5); }, 21, "", 0,
         [](game::InventoryC& i) { return i.itemSlot[0] == 1 && i.itemQuantity[0] == 4; }},
        {"selling part of a stack", [](game::InventoryC& i) { i.itemSlot[0] = 1, i.itemQuantity[0] = 4, i.cash = 0; },
         [&](ShopC& s) { sellPage(s), s.ShopSell(0, 0, 5, 2); }, 10, "", 0,
         [](game::InventoryC& i) { return i.itemQuantity[0] == 2; }},
        {"selling equipment is one piece",
         [](game::InventoryC& i) {
             // The quantity of 9 is ignored and one piece is paid at 5. The rest moves left and
             // the list keeps its length of three.
             i.equipment = {3, 1, 0}, i.cash = 0;
         },
         [](ShopC& s) { s.ShopSell(0, 0, 5, 9); }, 5, "", 0,
         [](game::InventoryC& i) {
             return i.equipment == std::vector<int>{1, 0, 0};
         }},
        {"selling from an empty slot", [](game::InventoryC& i) { i.cash = 0; },
         [&](ShopC& s) { sellPage(s), s.ShopSell(0, 3, 5, 1); }, 0, "", 0, [](game::InventoryC&) { return true; }},
        {"a sale the cash cannot hold",
         [](game::InventoryC& i) { i.itemSlot[0] = 1, i.itemQuantity[0] = 3, i.cash = INT_MAX - 10; },
         [&](ShopC& s) { sellPage(s), s.ShopSell(0, 0, 5, 3); }, INT_MAX - 10, "", 0,
         [](game::InventoryC& i) { return i.itemQuantity[0] == 3; }},
    };
    // The cases share one world, so bags and flags are reset each time; assign also restores the
    // size after a case has shrunk a list. Cash is not reset, so each case has to set it. The
    // INT_MAX cases must be refused whole: INT_MAX - 1 + 2 pieces and INT_MAX - 10 + 15 cash both
    // pass the range of int.
    for (const TradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        inv().itemSlot.assign(16, 0);
        inv().itemQuantity.assign(16, 0);
        inv().equipment.assign(8, 0);
        c.before(inv());
        // Nobody walks in here, so the customer is set by hand.
        shop->player = &kit.player;
        shop->buyerror = shop->shopItem = shop->itemInven = false;
        world.log().Clear();
        c.trade(*shop);
        EXPECT_EQ(inv().cash, c.cashAfter);
        // An empty error text means that no dialog is expected. The message itself is compared
        // only when one is, because buyErrorLog is not cleared between cases and may hold an older
        // text.
        EXPECT_EQ(shop->buyerror, *c.error != 0);
        if (*c.error) {
            EXPECT_EQ(shop->buyErrorLog, c.error);
        }
        EXPECT_EQ(Adverts(), c.adverts);
        EXPECT_TRUE(c.bagAfter(inv()));
    }
}

// --- the window --------------------------------------------------------------------------------

TEST_F(Shop, BuyingThroughTheWindowTakesTheQuantityField) {
    inv().cash = 100;
    WalkIn();
    ASSERT_TRUE(Click(world, "Buy"));
    EXPECT_TRUE(shop->shopItem);
    EXPECT_TRUE(Shows(world, "Equip"));
    ASSERT_TRUE(ClickIcon(world, "IconPotion"));
    EXPECT_TRUE(shop->buywindow);
    EXPECT_TRUE(Shows(world, "Price 10"));
    EXPECT_TRUE(Shows(world, "Quantity"));
    // The typed text reaches num only when a frame runs, hence the Run after each change. An empty
    // field gives 0, while text that is no number leaves the previous value.
    shop->text = "";  // the player cleared the field
    world.Run(1);
    EXPECT_EQ(shop->num, 0);
    ASSERT_TRUE(Click(world, "Buy"));
    EXPECT_TRUE(shop->buywindow) << "nothing happens with no quantity";
    EXPECT_EQ(Adverts(), 0u);
    shop->text = "x4";  // not a number: the quantity stays
    world.Run(1);
    EXPECT_EQ(shop->num, 0);
    shop->text = "3";
    world.Run(1);
    EXPECT_EQ(shop->num, 3);
    ASSERT_TRUE(Click(world, "Buy"));
    EXPECT_FALSE(shop->buywindow);
    // Three potions at 10 each take the cash from 100 to 70.
    EXPECT_EQ(inv().cash, 70);
    EXPECT_EQ(inv().itemQuantity[0], 3);
    EXPECT_EQ(Adverts(), 1u);
    EXPECT_TRUE(Shows(world, "$ 70"));
}

TEST_F(Shop, ARefusedPurchaseShowsItsErrorUntilOk) {
    inv().cash = 30;
    WalkIn();
    ASSERT_TRUE(Click(world, "Buy"));
    ASSERT_TRUE(Click(world, "Equip"));
    EXPECT_TRUE(shop->shopEquip);
    ASSERT_TRUE(ClickIcon(world, "IconAxe"));
    EXPECT_TRUE(Shows(world, "Price 60"));
    // Equipment is bought one piece at a time, so its dialog has no quantity field.
    EXPECT_FALSE(Shows(world, "Quantity"));
    ASSERT_TRUE(Click(world, "Buy"));
    EXPECT_TRUE(Shows(world, "Not Enough Cash"));
    EXPECT_EQ(Adverts(), 0u);
    ASSERT_TRUE(Click(world, "OK"));
    EXPECT_FALSE(shop->buyerror);
    EXPECT_TRUE(Shows(world, "Shop"));
}

TEST_F(Shop, ATotalPastTheRangeIsMoreThanAnyPurse) {
    // Three pieces at 1073741823 cost 3221225469, more than INT_MAX. Wrapped to 32 bits that would
    // be -1073741827, a total any purse could meet, so the purchase has to be refused even with
    // INT_MAX in cash.
    kit.db.GetComponent<game::ItemDataC>()->usableItem[2].price = INT_MAX / 2;
    inv().cash = INT_MAX;
    WalkIn();
    ASSERT_TRUE(Click(world, "Buy"));
    ASSERT_TRUE(ClickIcon(world, "IconEther"));
    shop->text = "3";
    world.Run(1);
    ASSERT_TRUE(Click(world, "Buy"));
    EXPECT_TRUE(Shows(world, "Not Enough Cash"));
    EXPECT_EQ(inv().cash, INT_MAX);
    EXPECT_EQ(inv().itemSlot[0], 0);
}

TEST_F(Shop, SellingThroughTheWindowPaysHalfTruncated) {
    inv().itemSlot[0] = 2;  // price 15: 7 a piece
    inv().itemQuantity[0] = 3;
    inv().itemSlot[1] = 4;  // price 1: nothing
    inv().itemQuantity[1] = 1;
    inv().cash = 0;
    WalkIn();
    ASSERT_TRUE(Click(world, "Sell"));
    EXPECT_TRUE(Shows(world, "Items"));
    EXPECT_TRUE(Shows(world, "3"));
    ASSERT_TRUE(ClickIcon(world, "IconEther"));
    EXPECT_TRUE(Shows(world, "Price 7"));
    // More than the three pieces held: the sale is cut to 3 * 7 = 21, and the ether's slot is
    // emptied.
    shop->text = "5";
    world.Run(1);
    ASSERT_TRUE(Click(world, "Sell"));
    EXPECT_EQ(inv().cash, 21);
    EXPECT_EQ(inv().itemSlot[0], 4) << "the emptied slot closed up";
    ASSERT_TRUE(ClickIcon(world, "IconHerb"));
    EXPECT_TRUE(Shows(world, "Price 0"));
    // Cancel leaves the dialog without selling the herb, so the page's own Equip button can be
    // clicked next.
    ASSERT_TRUE(Click(world, "Cancel"));
    ASSERT_TRUE(Click(world, "Equip"));
    EXPECT_TRUE(Shows(world, "Equipment"));
    ASSERT_TRUE(Click(world, "X"));
    EXPECT_EQ(world.time().timeScale, 1);
}

}  // namespace
