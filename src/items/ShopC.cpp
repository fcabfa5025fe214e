/*
 * Runs a shop from a trigger volume: a player walking in is remembered, the next Update opens the
 * window, and OnGUI draws the pages that the flags select. A click on a page stores the index in
 * `select` and raises a dialog, which looks the item up again, works out the price and calls
 * ShopBuy or ShopSell to change the player's inventory. The page flags also carry the kind of
 * trade: shopItem and itemInven tell the dialogs and the trade methods whether usable items or
 * equipment are meant. OnOffMenu keeps the window and the game's pause in step.
 */
#include "items/ShopC.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "common/GameState.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"
#include "items/ItemDataC.h"
#include "items/PurchaseAdvert.h"

namespace game {

namespace {

// Cells are laid out four to a row: index 6 has column 6 % 4 = 2 and row 6 / 4 = 1, which is x
// 410, y 315 on the item sell page. The loops must stop at four times the length of the row table
// they use, hence 16 and 8.
constexpr float kGridX[] = {290, 350, 410, 470};
constexpr float kSellItemRowsY[] = {255, 315, 375, 435};
constexpr float kSellEquipRowsY[] = {375, 435};
constexpr float kBuyRowsY[] = {255, 315};
constexpr int kQuantityDigits = 2;

std::string Tooltip(const std::string& name, const std::string& description) {
    return name + "\n\n" + description;
}

/// The quantity field's text as a whole number, if it is one.
bool ReadWholeNumber(const std::string& s, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: from_chars stops at the first character that is no digit without
    // reporting an error, so "4x" yields 4 with `end` before the x. Empty text and numbers too
    // large for an int report an error. A refusal leaves `out` as it was.
    if (error != std::errc{} || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace

void ShopC::Describe(engine::TypeBuilder<ShopC>& t) {
    using C = ShopC;
    t.Field("itemShopSlot", &C::itemShopSlot)
        .Field("equipmentShopSlot", &C::equipmentShopSlot)
        .Field("button", &C::button)
        .Field("database", &C::database)
        .Field("player", &C::player)
        .Field("menu", &C::menu)
        .Field("shopMain", &C::shopMain)
        .Field("shopItem", &C::shopItem)
        .Field("shopEquip", &C::shopEquip)
        .Field("itemInven", &C::itemInven)
        .Field("equipInven", &C::equipInven)
        .Field("sellwindow", &C::sellwindow)
        .Field("buywindow", &C::buywindow)
        .Field("buyerror", &C::buyerror)
        .Field("buyErrorLog", &C::buyErrorLog)
        .Field("enter", &C::enter)
        .Field("select", &C::select)
        .Field("full", &C::full)
        .Field("num", &C::num)
        .Field("text", &C::text)
        .Field("activateSelf", &C::activateSelf)
        .Field("nativeSize", &C::nativeSize)
        .Method("OpenShop", &C::OpenShop)
        .Method("OnOffMenu", &C::OnOffMenu)
        .Method("ShopBuy", &C::ShopBuy)
        .Method("ShopSell", &C::ShopSell);
}

// --- set-up and the volume ---------------------------------------------------------------------

void ShopC::Start() {
    // Items logs a missing database itself. Unknown ids are only reported and stay in the lists.
    const ItemDataC* data = Items();
    if (!data) return;
    // Ids from the scene are checked once here; the window then skips what the database lacks.
    for (int id : itemShopSlot)
        if (!data->FindUsable(id))
            world().log().Error(gameObject().name() + ".ShopC: usable item " + std::to_string(id) +
                                " on sale is not in the item database");
    for (int id : equipmentShopSlot)
        if (!data->FindEquip(id))
            world().log().Error(gameObject().name() + ".ShopC: equipment " + std::to_string(id) +
                                " on sale is not in the item database");
}

void ShopC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Kept when the player leaves the volume, because the window draws and trades through it;
    // OnTriggerExit clears only `enter`.
    player = &other.gameObject();
    enter = true;
}

void ShopC::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) enter = false;
}

void ShopC::Update() {
    // With activateSelf off, `enter` just stays set and the shop opens through OpenShop.
    if (!enter || !activateSelf) return;
    shopMain = true;
    // One entry is good for one opening, even if OnOffMenu refuses because the game is paused.
    // After closing the window the player has to walk out and in again.
    enter = false;
    OnOffMenu();
}

// Logs an error on each failure. The draw methods do their own quiet lookup instead, as they run
// on every GUI pass and would flood the log.
InventoryC* ShopC::Inventory() const {
    auto* inventory = player ? player->GetComponent<InventoryC>() : nullptr;
    if (!inventory) world().log().Error(gameObject().name() + ".ShopC: the player has no InventoryC");
    return inventory;
}

const ItemDataC* ShopC::Items() const {
    const auto* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    if (!data) world().log().Error(gameObject().name() + ".ShopC: the database object has no ItemDataC");
    return data;
}

// --- opening, buying, selling ------------------------------------------------------------------

void ShopC::OpenShop() {
    // OnOffMenu toggles, so the window must be closed for this to open it. OnGUI also needs
    // `player`, which is set by entering the volume or from outside.
    shopMain = true;
    OnOffMenu();
}

void ShopC::OnOffMenu() {
    // Closing is handled before the GamePaused test and so does not depend on it. The page flags
    // are left as they are; the next opening resets them.
    if (menu) {
        GameState::Of(world()).interacting = false;
        menu = false;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game
    GameState::Of(world()).interacting = true;
    // Clears pages and dialogs left over from the last visit. shopMain is not among them, because
    // Update and OpenShop set it before calling here.
    buyerror = sellwindow = buywindow = false;
    shopItem = shopEquip = itemInven = equipInven = false;
    menu = true;
    PauseForWindow(world());
}

void ShopC::ShowError(const char* message) {
    buyErrorLog = message;
    // While this is set the buy pages are hidden. Their own flags stay untouched, so the same page
    // returns after OK.
    buyerror = true;
}

// `price` is the total for all `quan` pieces, unlike in ShopSell: five items at 10 each arrive as
// price 50, quan 5. The page flag shopItem, not an argument, decides which kind `id` belongs to.
void ShopC::ShopBuy(int id, int /*slot*/, int price, int quan) {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    if (price < 0 || quan < 1) {
        world().log().Warning(gameObject().name() + ".ShopC.ShopBuy: price " + std::to_string(price) + " for " +
                              std::to_string(quan) + " refused");
        return;
    }
    // Must come before the item is added, since nothing here could take it out of the bag again.
    if (inventory->cash < price) {
        world().log().Info(std::to_string(price));
        ShowError("Not Enough Cash");
        return;
    }
    // Both calls return true when there was no room. Equipment is added as a single piece, so
    // `quan` has no effect on it.
    full = shopItem ? inventory->AddItem(id, quan) : inventory->AddEquipment(id);
    if (full) {
        ShowError("Inventory Full");
        return;
    }
    // Paid only once the goods are in the bag; a full bag costs nothing.
    inventory->cash -= price;
    ShowPurchaseInterstitial(world());
}

// `price` is per piece and the slot alone decides what is sold. Each check comes before the first
// change, so a refused sale leaves bag and cash as they were.
void ShopC::ShopSell(int /*id*/, int slot, int price, int quan) {
    InventoryC* inventory = Inventory();
    if (!inventory) return;
    if (price < 0 || quan < 1) {
        world().log().Warning(gameObject().name() + ".ShopC.ShopSell: price " + std::to_string(price) + " for " +
                              std::to_string(quan) + " refused");
        return;
    }
    const bool usable = itemInven;
    std::vector<int>& bag = usable ? inventory->itemSlot : inventory->equipment;
    // The range tests stand first because bag[slot] is read right after them. Quantities live in a
    // separate vector that may be shorter than the bag, so its length is tested too.
    if (slot < 0 || slot >= static_cast<int>(bag.size()) || bag[slot] == 0 ||
        (usable && slot >= static_cast<int>(inventory->itemQuantity.size()))) {
        world().log().Warning(gameObject().name() + ".ShopC.ShopSell: bag slot " + std::to_string(slot) +
                              " holds nothing");
        return;
    }
    // A piece of equipment is one piece, whatever the caller asks.
    const int amount = usable ? std::min(quan, inventory->itemQuantity[slot]) : 1;
    const std::int64_t paid = std::int64_t{amount} * price;
    // Product and sum are formed in 64 bits, since either can exceed an int: with 2147483640 in
    // the purse a sale worth 10 would pass the limit of 2147483647 and is refused.
    if (std::int64_t{inventory->cash} + paid > std::numeric_limits<int>::max()) {
        world().log().Warning(gameObject().name() + ".ShopC.ShopSell: the cash cannot hold " + std::to_string(paid) +
                              " more; nothing sold");
        return;
    }
    if (usable) {
        inventory->itemQuantity[slot] -= amount;
        // Selling 4 of 6 leaves the slot with 2. A stack that is used up has both id and quantity
        // cleared before the sort, so the two vectors keep agreeing on which slots are empty.
        if (inventory->itemQuantity[slot] < 1) {
            inventory->itemSlot[slot] = 0;
            inventory->itemQuantity[slot] = 0;
            inventory->AutoSortItem();
        }
    } else {
        inventory->equipment[slot] = 0;
        inventory->AutoSortEquipment();
    }
    inventory->cash += static_cast<int>(paid);
}

// --- the window --------------------------------------------------------------------------------

void ShopC::OnGUI() {
    // The draw methods below use `player` without a check and rely on this one.
    if (!player) return;
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    const float cx = nativeSize.x / 2;
    if (enter && !menu && activateSelf) gui->DrawTexture({cx - 130, nativeSize.y - 120, 260, 80}, button);
    if (!menu) return;
    // Each line tests the flags as the lines above have left them. A click on a page can therefore
    // bring up its dialog in the same pass, and a failed purchase its error box, as long as pages
    // come before dialogs and the error comes last.
    if (shopMain) DrawMainPage(*gui, cx);
    if (itemInven && !sellwindow) DrawSellPage(*gui, true);
    if (equipInven && !sellwindow) DrawSellPage(*gui, false);
    if (sellwindow) DrawSellDialog(*gui, cx);
    if (shopItem && !buywindow && !buyerror) DrawBuyPage(*gui, true);
    if (shopEquip && !buywindow && !buyerror) DrawBuyPage(*gui, false);
    if (buywindow) DrawBuyDialog(*gui, cx);
    if (buyerror) DrawErrorDialog(*gui, cx);
}

void ShopC::DrawMainPage(engine::Gui& gui, float cx) {
    gui.Box({cx - 140, 240, 280, 120}, "Shop");
    // The three buttons are all drawn before a click is acted on, so the set of controls does not
    // change within the pass.
    const bool buy = gui.Button({cx - 100, 305, 80, 30}, "Buy");
    const bool sell = gui.Button({cx + 35, 305, 80, 30}, "Sell");
    const bool close = gui.Button({cx + 90, 245, 30, 30}, "X");
    if (buy || sell) {
        // Either choice starts on the usable items; equipment is reached through the page tabs.
        shopMain = false;
        (buy ? shopItem : itemInven) = true;
    } else if (close) {
        OnOffMenu();
    }
}

void ShopC::DrawPageTabs(engine::Gui& gui, float height, float equipY, bool buying) {
    // References to the two flags of the current mode, so the same code switches the buy pages and
    // the sell pages.
    bool& usablePage = buying ? shopItem : itemInven;
    bool& equipPage = buying ? shopEquip : equipInven;
    // A tab acts only while the other page is showing, and it always changes both flags together,
    // so one page of the pair stays selected.
    if (gui.Button({210, 245, 50, height}, "Item") && equipPage) {
        equipPage = false;
        usablePage = true;
    }
    if (gui.Button({210, equipY, 50, height}, "Equip") && usablePage) {
        usablePage = false;
        equipPage = true;
    }
}

void ShopC::DrawSellPage(engine::Gui& gui, bool usable) {
    InventoryC* inventory = player->GetComponent<InventoryC>();
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    gui.Box({260, 140, 280, 385}, usable ? "Items" : "Equipment");
    if (gui.Button({490, 142, 30, 30}, "X")) {
        OnOffMenu();
        // Leaves at once, so no cell click is handled after the window has closed.
        return;
    }
    if (inventory && data) {
        const int cells = usable ? 16 : 8;
        const std::vector<int>& bag = usable ? inventory->itemSlot : inventory->equipment;
        for (int i = 0; i < cells && i < static_cast<int>(bag.size()); ++i) {
            const engine::Rect cell{kGridX[i % 4], usable ? kSellItemRowsY[i / 4] : kSellEquipRowsY[i / 4], 50, 50};
            bool clicked = false;
            if (usable) {
                const Usable* record = data->FindUsable(bag[i]);
                // An id outside the database leaves a gap in the grid. Empty slots hold id 0,
                // which does have a record, so they are drawn as cells too; clicking one raises
                // the dialog, and DrawSellDialog lowers it again in the same pass.
                if (!record) continue;
                const std::string tip = Tooltip(record->itemName, record->description);
                clicked = gui.Button(cell, engine::GuiContent(record->icon, tip));
                const int quantity =
                    i < static_cast<int>(inventory->itemQuantity.size()) ? inventory->itemQuantity[i] : 0;
                if (quantity > 0) gui.Label({cell.x + 40, cell.y + 35, 20, 20}, std::to_string(quantity));
            } else {
                const Equip* record = data->FindEquip(bag[i]);
                if (!record) continue;
                const std::string tip = Tooltip(record->itemName, record->description);
                clicked = gui.Button(cell, engine::GuiContent(record->icon, tip));
            }
            if (clicked) {
                sellwindow = true;
                // Only the index is kept; the dialog reads the id from the bag again.
                select = i;
            }
        }
        gui.Label({280, 495, 150, 50}, "$ " + std::to_string(inventory->cash));
    }
    gui.Box({280, 170, 240, 60}, gui.tooltip());
    DrawPageTabs(gui, 100, 365, false);
}

void ShopC::DrawBuyPage(engine::Gui& gui, bool usable) {
    InventoryC* inventory = player->GetComponent<InventoryC>();
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    gui.Box({260, 140, 280, 285}, "Shop");
    if (inventory) gui.Label({280, 395, 150, 50}, "$ " + std::to_string(inventory->cash));
    if (gui.Button({490, 142, 30, 30}, "X")) {
        OnOffMenu();
        return;
    }
    const std::vector<int>& list = usable ? itemShopSlot : equipmentShopSlot;
    // Shows the first eight entries of the list; later ones cannot be reached from this window.
    // Without a database no cells are drawn, but the tabs and the close button still work.
    for (int i = 0; data && i < 8 && i < static_cast<int>(list.size()); ++i) {
        const engine::Rect cell{kGridX[i % 4], kBuyRowsY[i / 4], 50, 50};
        bool clicked = false;
        if (usable) {
            const Usable* record = data->FindUsable(list[i]);
            if (!record) continue;
            clicked =
                gui.Button(cell, engine::GuiContent(record->icon, Tooltip(record->itemName, record->description)));
        } else {
            const Equip* record = data->FindEquip(list[i]);
            if (!record) continue;
            clicked =
                gui.Button(cell, engine::GuiContent(record->icon, Tooltip(record->itemName, record->description)));
        }
        if (clicked) {
            buywindow = true;
            select = i;
        }
    }
    gui.Box({280, 170, 240, 60}, gui.tooltip());
    DrawPageTabs(gui, 75, 320, true);
}

void ShopC::DrawQuantityField(engine::Gui& gui, float cx) {
    text = gui.TextField({cx + 5, 250, 50, 20}, text, kQuantityDigits);
    // Emptying the field has to be handled here: ReadWholeNumber refuses empty text and would
    // leave the previous number in `num`. Both `text` and `num` outlive the dialog, so the next
    // one starts with the last quantity.
    if (text.empty())
        num = 0;
    else
        ReadWholeNumber(text, num);
    gui.Label({cx - 65, 250, 60, 20}, "Quantity");
}

void ShopC::DrawSellDialog(engine::Gui& gui, float cx) {
    InventoryC* inventory = player->GetComponent<InventoryC>();
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    const bool usable = itemInven;
    const std::vector<int>* bag = inventory ? (usable ? &inventory->itemSlot : &inventory->equipment) : nullptr;
    // A selection outside the bag becomes id 0, the empty item, and the test below then closes the
    // dialog. This matters because the bag can change while the dialog is open.
    const int id = bag && select >= 0 && select < static_cast<int>(bag->size()) ? (*bag)[select] : 0;
    const Usable* item = data && usable ? data->FindUsable(id) : nullptr;
    const Equip* piece = data && !usable ? data->FindEquip(id) : nullptr;
    if (id == 0 || (!item && !piece)) {
        sellwindow = false;
        return;
    }
    const int price = item ? item->price : piece->price;
    // The shop pays half the price, rounded down: 15 brings 7 and 1 brings 0. ShopSell accepts a
    // price of 0.
    const int unit = price / 2;
    gui.Box({cx - 140, 230, 280, 120}, "Price " + std::to_string(unit));
    if (usable) DrawQuantityField(gui, cx);
    if (gui.Button({cx - 100, 285, 80, 30}, "Sell")) {
        if (!usable) {
            ShopSell(id, select, unit, 1);
            // Closing also retires `select`, which may point at another item once the sale has
            // sorted the bag.
            sellwindow = false;
        } else if (num >= 1) {
            ShopSell(id, select, unit, num);
            sellwindow = false;
        }
    }
    if (gui.Button({cx + 35, 285, 80, 30}, "Cancel")) sellwindow = false;
}

void ShopC::DrawBuyDialog(engine::Gui& gui, float cx) {
    const ItemDataC* data = database ? database->GetComponent<ItemDataC>() : nullptr;
    const bool usable = shopItem;
    const std::vector<int>& list = usable ? itemShopSlot : equipmentShopSlot;
    // The same rule as when selling: an index outside the list or an entry of 0 closes the dialog.
    const int id = select >= 0 && select < static_cast<int>(list.size()) ? list[select] : 0;
    const Usable* item = data && usable ? data->FindUsable(id) : nullptr;
    const Equip* piece = data && !usable ? data->FindEquip(id) : nullptr;
    if (id == 0 || (!item && !piece)) {
        buywindow = false;
        return;
    }
    const int price = item ? item->price : piece->price;
    gui.Box({cx - 140, 230, 280, 120}, "Price " + std::to_string(price));
    if (usable) DrawQuantityField(gui, cx);
    if (gui.Button({cx - 100, 285, 80, 30}, "Buy")) {
        if (!usable) {
            ShopBuy(id, select, price, 1);
            buywindow = false;
        } else if (num >= 1) {
            // A total past the 32-bit range is more than any purse can hold.
            const std::int64_t total = std::int64_t{price} * num;
            // For example, 99 pieces at 30000000 come to 2970000000, which does not fit the int
            // that ShopBuy takes. The case is answered like any other lack of cash.
            if (total > std::numeric_limits<int>::max()) {
                world().log().Info(std::to_string(total));
                ShowError("Not Enough Cash");
            } else {
                ShopBuy(id, select, static_cast<int>(total), num);
            }
            // Closes after a failure as well; the error box then takes its place, and OK leads
            // back to the list.
            buywindow = false;
        }
    }
    if (gui.Button({cx + 35, 285, 80, 30}, "Cancel")) buywindow = false;
}

void ShopC::DrawErrorDialog(engine::Gui& gui, float cx) {
    gui.Box({cx - 140, 230, 280, 120}, buyErrorLog);
    if (gui.Button({cx - 40, 285, 80, 30}, "OK")) buyerror = false;
}

}  // namespace game
