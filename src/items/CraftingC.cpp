/*
 * Runs a crafting station as a small state machine on uiPage. Entering the volume sets enter, the
 * next Update spends it on OnOffMenu, and OnGUI then draws the list or the detail page. Choosing a
 * recipe stores its index in selection, which the ingredient check, the exchange and the held
 * amounts all read. GetCraftingData has to fill craftingData before a recipe can be chosen, and
 * Start calls it once both databases are looked up.
 */
#include "items/CraftingC.h"

#include "common/GameState.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"

namespace game {

namespace {

constexpr int kRecipesPerPage = 9;
// Must match the itemQty fields that HeldAmount lists; further ingredients are still checked and
// taken but not displayed.
constexpr int kShownIngredients = 5;

bool IsKind(ItType kind) {
    return kind == ItType::Usable || kind == ItType::Equipment;
}

}  // namespace

void CraftingC::Describe(engine::TypeBuilder<CraftingC>& t) {
    using C = CraftingC;
    t.Field("craftingListId", &C::craftingListId)
        .Field("craftingData", &C::craftingData)
        .Field("itemDatabase", &C::itemDatabase)
        .Field("craftingDatabase", &C::craftingDatabase)
        .Field("player", &C::player)
        .Field("uiSkin", &C::uiSkin)
        .Field("button", &C::button)
        .Field("itemdb", &C::itemdb)
        .Field("craftdb", &C::craftdb)
        .Field("uiPage", &C::uiPage)
        .Field("page", &C::page)
        .Field("maxPage", &C::maxPage)
        .Field("selection", &C::selection)
        .Field("showError", &C::showError)
        .Field("enter", &C::enter)
        .Field("itemQty1", &C::itemQty1)
        .Field("itemQty2", &C::itemQty2)
        .Field("itemQty3", &C::itemQty3)
        .Field("itemQty4", &C::itemQty4)
        .Field("itemQty5", &C::itemQty5)
        .Field("activateSelf", &C::activateSelf)
        .Field("nativeSize", &C::nativeSize)
        .Method("GetCraftingData", &C::GetCraftingData)
        .Method("OnOffMenu", &C::OnOffMenu)
        .Method("ShowItemQuantity", &C::ShowItemQuantity)
        .Method("CheckIngredients", &C::CheckIngredients)
        .Method("AddandRemoveItem", &C::AddandRemoveItem);
}

// --- set-up and the volume ---------------------------------------------------------------------

void CraftingC::FindPlayer() {
    if (!player) player = world().FindWithTag("Player");
}

void CraftingC::Start() {
    FindPlayer();
    itemdb = itemDatabase ? itemDatabase->GetComponent<ItemDataC>() : nullptr;
    craftdb = craftingDatabase ? craftingDatabase->GetComponent<CraftingDataC>() : nullptr;
    // Without the item database the station still runs: ingredient names are drawn blank and
    // UsableRecipe skips its database test.
    if (!itemdb) world().log().Error(gameObject().name() + ".CraftingC: the item database object has no ItemDataC");
    GetCraftingData();
}

void CraftingC::GetCraftingData() {
    craftingData.clear();
    if (!craftdb) {
        world().log().Error(gameObject().name() + ".CraftingC: the crafting database object has no CraftingDataC");
    } else {
        const int known = static_cast<int>(craftdb->craftingData.size());
        // An unknown index is logged and left out, so later recipes move up: with 5 known recipes,
        // the list 0, 9, 2 yields two entries, and selection 1 then means database recipe 2.
        for (int index : craftingListId) {
            if (index >= 0 && index < known)
                craftingData.push_back(craftdb->craftingData[index]);
            else
                world().log().Error(gameObject().name() + ".CraftingC: recipe " + std::to_string(index) +
                                    " is not in the crafting database (0 to " + std::to_string(known - 1) + ")");
        }
    }
    const int count = static_cast<int>(craftingData.size());
    // Rounds up: 9 recipes make 1 page, 10 make 2, and none make 0.
    maxPage = count / kRecipesPerPage + (count % kRecipesPerPage ? 1 : 0);
    world().log().Info(std::to_string(maxPage));
}

void CraftingC::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("Player") || !o.GetComponent<InventoryC>()) return;
    player = &o;
    enter = true;
}

void CraftingC::OnTriggerExit(engine::Collider& other) {
    if (player.get() == &other.gameObject()) enter = false;
}

void CraftingC::Update() {
    if (!enter || !activateSelf) return;
    // Cleared before the call so that one entry toggles the window once. If another window has the
    // game paused at that moment, the entry is spent all the same and the volume has to be entered
    // again.
    enter = false;
    OnOffMenu();
}

void CraftingC::OnOffMenu() {
    // Closing is tested first: the window's own pause would otherwise be taken for another
    // window's and keep it open.
    if (uiPage >= 1) {
        GameState::Of(world()).interacting = false;
        uiPage = 0;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game
    FindPlayer();
    GameState::Of(world()).interacting = true;
    uiPage = 1;
    PauseForWindow(world());
    showError = "";
}

// --- crafting ----------------------------------------------------------------------------------

InventoryC* CraftingC::Inventory() const {
    auto* inventory = player ? player->GetComponent<InventoryC>() : nullptr;
    if (!inventory) world().log().Error(gameObject().name() + ".CraftingC: the player has no InventoryC");
    return inventory;
}

const CraftData* CraftingC::UsableRecipe() const {
    if (selection < 0 || selection >= static_cast<int>(craftingData.size())) {
        world().log().Error(gameObject().name() + ".CraftingC: there is no recipe " + std::to_string(selection));
        return nullptr;
    }
    const CraftData& recipe = craftingData[selection];
    auto refuse = [&](const std::string& why) {
        world().log().Error(gameObject().name() + ".CraftingC: recipe \"" + recipe.itemName + "\" " + why);
        return nullptr;
    };
    if (recipe.ingredient.empty()) return refuse("has no ingredients");
    // Equipment is exempt because AddandRemoveItem takes it by id, with no amount.
    for (const Ingredients& i : recipe.ingredient)
        if (i.itemType == ItType::Usable && i.quantity < 1) return refuse("needs at least 1 of each usable ingredient");
    const Ingredients& product = recipe.gotItem;
    // The order matters: the database is asked only once the id, kind and amount have passed, and
    // only when there is one. An id of 0 is refused.
    if (product.itemId < 1 || !IsKind(product.itemType) || product.quantity < 1 ||
        (itemdb && !itemdb->Holds(product.itemId, static_cast<int>(product.itemType))))
        return refuse("gives no item of the database");
    return &recipe;
}

int* CraftingC::HeldAmount(int row) {
    // Rows 0 to 4 map to the five separate fields; another row gives null. Callers dereference the
    // result unchecked, so their loops must stop at kShownIngredients.
    int* rows[kShownIngredients] = {&itemQty1, &itemQty2, &itemQty3, &itemQty4, &itemQty5};
    return row >= 0 && row < kShownIngredients ? rows[row] : nullptr;
}

void CraftingC::ShowItemQuantity() {
    InventoryC* inventory = Inventory();
    if (!inventory || selection < 0 || selection >= static_cast<int>(craftingData.size())) return;
    const std::vector<Ingredients>& ingredients = craftingData[selection].ingredient;
    for (int row = 0; row < kShownIngredients && row < static_cast<int>(ingredients.size()); ++row) {
        const Ingredients& i = ingredients[row];
        if (i.itemType == ItType::Usable) {
            const int slot = inventory->FindItemSlot(i.itemId);
            // A slot at or past the end of itemQuantity means the item is not held, and the row
            // shows 0.
            const bool held = slot < static_cast<int>(inventory->itemQuantity.size());
            *HeldAmount(row) = held ? inventory->itemQuantity[slot] : 0;
        } else if (i.itemType == ItType::Equipment) {
            *HeldAmount(row) = inventory->CheckItem(i.itemId, 1, 1) ? 1 : 0;
        }
    }
}

bool CraftingC::CheckIngredients() {
    InventoryC* inventory = Inventory();
    const CraftData* recipe = inventory ? UsableRecipe() : nullptr;
    if (!recipe) return false;
    for (const Ingredients& i : recipe->ingredient)
        if (!inventory->CheckItem(i.itemId, static_cast<int>(i.itemType), i.quantity)) {
            showError = "Not enought items";
            return false;
        }
    return true;
}

void CraftingC::AddandRemoveItem() {
    InventoryC* inventory = Inventory();
    const CraftData* recipe = inventory ? UsableRecipe() : nullptr;
    if (!recipe) return;
    const Ingredients& product = recipe->gotItem;
    // Both calls report true when the product does not fit, the reverse of a success flag.
    const bool full = product.itemType == ItType::Usable ? inventory->AddItem(product.itemId, product.quantity)
                                                         : inventory->AddEquipment(product.itemId);
    if (full) {
        showError = "Inventory Full";
        return;
    }
    for (const Ingredients& i : recipe->ingredient) {
        if (i.itemType == ItType::Usable)
            inventory->RemoveItem(i.itemId, i.quantity);
        else if (i.itemType == ItType::Equipment)
            inventory->RemoveEquipment(i.itemId);
    }
    showError = "You Got " + recipe->itemName;
}

// --- the window --------------------------------------------------------------------------------

void CraftingC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    gui->skin = uiSkin.get();
    // Coordinates are in nativeSize units; with a width of 640 the centre is 320.
    const float cx = nativeSize.x / 2;
    if (enter && uiPage == 0 && activateSelf) gui->DrawTexture({cx - 130, nativeSize.y - 120, 260, 80}, button);
    // Both pages are tested in turn, so a recipe clicked in DrawList, which sets uiPage to 2, has
    // its detail drawn in the same pass. Going back shows the list in the next one.
    if (uiPage == 1) DrawList(*gui, cx);
    if (uiPage == 2) DrawDetail(*gui, cx);
}

void CraftingC::DrawList(engine::Gui& gui, float cx) {
    gui.Box({cx - 215, 70, 430, 500}, "Crafting Menu");
    if (gui.Button({cx + 175, 75, 33, 33}, "X")) {
        OnOffMenu();
        return;
    }
    for (int k = 0; k < kRecipesPerPage; ++k) {
        // The value of page is the first recipe's index, not a page number: with page 9, row 2
        // shows recipe 11 at y 195.
        const int index = page + k;
        if (index < 0 || index >= static_cast<int>(craftingData.size())) continue;
        if (gui.Button({cx - 175, 95.0f + 50 * k, 350, 40}, craftingData[index].itemName)) {
            // The index is stored first because ShowItemQuantity reads it.
            selection = index;
            ShowItemQuantity();
            uiPage = 2;
            return;
        }
    }
}

void CraftingC::DrawDetail(engine::Gui& gui, float cx) {
    // A rebuild by GetCraftingData may have shortened the list since the choice; the window then
    // falls back to the list page.
    if (selection < 0 || selection >= static_cast<int>(craftingData.size())) {
        uiPage = 1;
        return;
    }
    const CraftData& recipe = craftingData[selection];
    gui.Box({cx - 200, 70, 400, 300}, recipe.itemName);
    if (gui.Button({cx + 155, 75, 40, 40}, "X")) {
        // Goes back to the list without resuming the game, and drops the message so that it does
        // not appear under the next recipe.
        uiPage = 1;
        showError = "";
        return;
    }
    gui.Label({cx - 50, 330, 200, 100}, showError);
    for (int row = 0; row < kShownIngredients && row < static_cast<int>(recipe.ingredient.size()); ++row) {
        const Ingredients& i = recipe.ingredient[row];
        const float y = 150.0f + 20 * row;
        gui.Label({cx - 180, y, 500, 100}, itemdb ? itemdb->NameOf(i.itemId, static_cast<int>(i.itemType)) : "");
        gui.Label({cx + 10, y, 500, 100}, std::to_string(i.quantity));
        gui.Label({cx + 40, y, 500, 100}, "(" + std::to_string(*HeldAmount(row)) + ")");
    }
    if (gui.Button({cx - 60, 270, 120, 50}, "Craft")) {
        if (CheckIngredients()) AddandRemoveItem();
        // Runs after a refusal too; after a success it brings the held amounts up to date, which
        // the labels above show from the next pass.
        ShowItemQuantity();
    }
}

}  // namespace game
