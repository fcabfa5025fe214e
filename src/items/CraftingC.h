#pragma once
// CraftingC: a crafting station, a trigger volume offering some recipes of the crafting
// database. Walking in opens its window (unless another window holds the game paused) and
// pauses the game: a list of up to nine recipes, and a detail page with each ingredient's
// required and held amounts and a "Craft" button. Crafting gives the product first and takes
// the ingredients only when it was given, so a full bag never costs anything.
//
// Recipes are checked before use: one without ingredients, with an ingredient amount below 1,
// or whose product is not an item of the database is refused with a log line and changes
// nothing. Laid out on the `nativeSize` virtual screen.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "items/CraftingDataC.h"
#include "items/ItemDataC.h"

namespace engine {
class Gui;
}

namespace game {

class InventoryC;

class CraftingC : public engine::Component {
public:
    std::vector<int> craftingListId = std::vector<int>(3, 0);  // recipe indexes, in display order
    std::vector<CraftData> craftingData;                       // built at start from the list
    engine::ObjectRef itemDatabase;
    engine::ObjectRef craftingDatabase;
    engine::ObjectRef player;
    engine::Asset<engine::GuiSkin> uiSkin;
    engine::Asset<engine::Texture> button;  // prompt while the player stands in the volume
    engine::Ref<ItemDataC> itemdb;
    engine::Ref<CraftingDataC> craftdb;
    int uiPage = 0;  // 0 closed, 1 recipe list, 2 recipe detail
    int page = 0;    // first recipe of the list
    int maxPage = 1;
    int selection = 0;
    std::string showError;
    bool enter = false;
    int itemQty1 = 0;  // held amounts of the selected recipe's first five ingredients
    int itemQty2 = 0;
    int itemQty3 = 0;
    int itemQty4 = 0;
    int itemQty5 = 0;
    bool activateSelf = true;
    engine::vec2 nativeSize{640, 480};

    /// Builds the station's recipes from `craftingListId` and counts the nine-recipe pages.
    void GetCraftingData();
    void OnOffMenu();
    void ShowItemQuantity();
    /// Whether the bags hold every ingredient of the selected recipe.
    bool CheckIngredients();
    /// Gives the product and takes the ingredients of the selected recipe.
    void AddandRemoveItem();

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<CraftingC>& t);

private:
    InventoryC* Inventory() const;
    /// The selected recipe when it can be crafted at all; null (with a log line) otherwise.
    const CraftData* UsableRecipe() const;
    int* HeldAmount(int row);
    void FindPlayer();
    void DrawList(engine::Gui& gui, float cx);
    void DrawDetail(engine::Gui& gui, float cx);
};

}  // namespace game
