#pragma once
// CraftingDataC: the crafting database, on a database object: every recipe of the game. A
// recipe consumes its ingredients and gives its product (`gotItem`); each names an item by kind
// and id. Stations (CraftingC) offer recipes by their index here.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "items/ItemDataC.h"

namespace game {

/// One item with an amount: an ingredient or a product. Equipment is always one piece.
struct Ingredients {
    int itemId = 1;
    ItType itemType = ItType::Usable;
    int quantity = 1;

    static void Describe(engine::TypeBuilder<Ingredients>& t) {
        t.Field("itemId", &Ingredients::itemId)
            .Field("itemType", &Ingredients::itemType)
            .Field("quantity", &Ingredients::quantity);
    }
};

/// One recipe.
struct CraftData {
    std::string itemName;  // the recipe's button, title and success message
    std::vector<Ingredients> ingredient = std::vector<Ingredients>(2);
    Ingredients gotItem;

    static void Describe(engine::TypeBuilder<CraftData>& t) {
        t.Field("itemName", &CraftData::itemName)
            .Field("ingredient", &CraftData::ingredient)
            .Field("gotItem", &CraftData::gotItem);
    }
};

class CraftingDataC : public engine::Component {
public:
    std::vector<CraftData> craftingData = std::vector<CraftData>(3);

    static void Describe(engine::TypeBuilder<CraftingDataC>& t) {
        t.Field("craftingData", &CraftingDataC::craftingData);
    }
};

}  // namespace game
