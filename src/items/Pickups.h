#pragma once
// Pickups lying in the world, placed in a scene or dropped by a defeated monster. AddItemC gives
// the player an item, AddCashC a random amount of cash, when the player walks into them. Both
// show an optional floating text, remove their whole `master` hierarchy when taken, and vanish
// by themselves after `duration` seconds (0 or less: never). Only an object tagged "Player" that
// carries an InventoryC takes one, and each is taken at most once.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "items/ItemDataC.h"

namespace game {

class InventoryC;

class AddItemC : public engine::Component {
public:
    int itemID = 0;
    int itemQuantity = 1;   // usable items only; equipment always gives one piece
    std::string textPopup;  // "" shows no popup
    ItType itemType = ItType::Usable;
    float duration = 30;
    engine::ObjectRef master;  // removed when taken; the root of the pickup's hierarchy
    engine::Prefab popup;      // a popup template (PopupText) for the floating text

    /// Gives the item to the inventory on `other`; a full bag leaves the pickup where it is.
    void AddItemToPlayer(engine::GameObject* other);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<AddItemC>& t);

private:
    bool taken_ = false;  // removal lands at the end of the frame; a second touch must not count
};

class AddCashC : public engine::Component {
public:
    int cashMin = 10;
    int cashMax = 50;  // exclusive
    float duration = 30;
    engine::ObjectRef master;
    engine::Prefab popup;

    /// Gives cashMin to cashMax - 1 (uniform) to the inventory on `other`.
    void AddCashToPlayer(engine::GameObject* other);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<AddCashC>& t);

private:
    bool taken_ = false;
};

}  // namespace game
