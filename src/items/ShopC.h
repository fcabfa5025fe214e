#pragma once
// ShopC: a shop in the world, a trigger volume (around a merchant) with up to eight usable items
// and eight pieces of equipment for sale. Walking in opens its window (unless another window
// holds the game paused) and pauses the game; the player buys from the lists for each record's
// price and sells from the own bags for half of it, truncated. Every purchase that goes through
// shows an interstitial advert.
//
// The window: a main page (Buy, Sell), a buy page per list, a sell page per bag, and a buy,
// sell or error dialog over a page. Laid out on the `nativeSize` virtual screen.
//
// Amounts are 32-bit: a total price past the range counts as more than any purse holds, and a
// sale that would overflow the cash is refused with a log line before anything is taken.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {
class Gui;
}

namespace game {

class InventoryC;
class ItemDataC;

class ShopC : public engine::Component {
public:
    std::vector<int> itemShopSlot = std::vector<int>(8, 0);  // usable ids on sale; 0 an empty cell
    std::vector<int> equipmentShopSlot = std::vector<int>(8, 0);
    engine::Asset<engine::Texture> button;  // prompt while the player stands in the volume
    engine::ObjectRef database;             // carries the ItemDataC
    engine::ObjectRef player;               // set when the player walks in
    bool menu = false;
    bool shopMain = false;
    bool shopItem = false;    // buy page, usable items
    bool shopEquip = false;   // buy page, equipment
    bool itemInven = false;   // sell page, usable items
    bool equipInven = false;  // sell page, equipment
    bool sellwindow = false;
    bool buywindow = false;
    bool buyerror = false;
    std::string buyErrorLog = "Not Enough Cash";
    bool enter = false;
    int select = 0;  // shop cell when buying, bag slot when selling
    bool full = false;
    int num = 1;  // the quantity field
    std::string text = "1";
    bool activateSelf = true;
    engine::vec2 nativeSize{640, 480};

    /// Opens the main page (or closes an open shop).
    void OpenShop();
    void OnOffMenu();
    /// Buys `quan` pieces of `id` for the total `price`; `slot` is not used.
    void ShopBuy(int id, int slot, int price, int quan);
    /// Sells up to `quan` pieces from bag slot `slot` at the unit `price`; `id` is not used.
    void ShopSell(int id, int slot, int price, int quan);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ShopC>& t);

private:
    InventoryC* Inventory() const;
    const ItemDataC* Items() const;
    void DrawMainPage(engine::Gui& gui, float cx);
    void DrawSellPage(engine::Gui& gui, bool usable);
    void DrawBuyPage(engine::Gui& gui, bool usable);
    void DrawSellDialog(engine::Gui& gui, float cx);
    void DrawBuyDialog(engine::Gui& gui, float cx);
    void DrawErrorDialog(engine::Gui& gui, float cx);
    void DrawQuantityField(engine::Gui& gui, float cx);
    void DrawPageTabs(engine::Gui& gui, float height, float equipY, bool buying);
    void ShowError(const char* message);
};

}  // namespace game
