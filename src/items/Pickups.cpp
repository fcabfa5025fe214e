/*
 * Lets the player collect items and cash by walking into a trigger. Both components take the same
 * path: Start prepares the collider and the lifetime, OnTriggerEnter filters by tag, and the Add
 * method finds the inventory, offers the goods and removes the pickup only if they were accepted.
 * The shared steps are in the helpers, and `taken_` closes the path after the first success.
 */
#include "items/Pickups.h"

#include "common/PopupText.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"

namespace game {

void AddItemC::Describe(engine::TypeBuilder<AddItemC>& t) {
    using C = AddItemC;
    t.Field("itemID", &C::itemID)
        .Field("itemQuantity", &C::itemQuantity)
        .Field("textPopup", &C::textPopup)
        .Field("itemType", &C::itemType)
        .Field("duration", &C::duration)
        .Field("master", &C::master)
        .Field("popup", &C::popup)
        .Method("AddItemToPlayer", &C::AddItemToPlayer);
}

void AddCashC::Describe(engine::TypeBuilder<AddCashC>& t) {
    using C = AddCashC;
    t.Field("cashMin", &C::cashMin)
        .Field("cashMax", &C::cashMax)
        .Field("duration", &C::duration)
        .Field("master", &C::master)
        .Field("popup", &C::popup)
        .Method("AddCashToPlayer", &C::AddCashToPlayer);
}

// --- shared ------------------------------------------------------------------------------------

namespace {

/// On entering the scene: `master` becomes the hierarchy's root, the collider a trigger, and a
/// positive lifetime schedules the pickup's own removal.
void SetUpPickup(engine::Component& pickup, engine::ObjectRef& master, float duration) {
    engine::World& world = pickup.world();
    // Overwrites whatever the scene had set. Since the whole root is removed on taking, a pickup
    // must not be placed under a parent that has to outlive it.
    master = &pickup.transform().root().gameObject();
    if (auto* collider = pickup.gameObject().GetComponent<engine::Collider>())
        collider->isTrigger = true;
    else
        world.log().Warning(pickup.gameObject().name() + ": a pickup needs a collider to be walked into");
    // Expiry removes the pickup's own object, whereas taking it removes `master`.
    if (duration > 0) world.Destroy(&pickup.gameObject(), duration);
}

/// The inventory of `other`, or null (with a log line for a player without one).
InventoryC* TakerInventory(const engine::Component& pickup, engine::GameObject& other) {
    auto* inventory = other.GetComponent<InventoryC>();
    if (!inventory)
        pickup.world().log().Warning(pickup.gameObject().name() + ": " + other.name() +
                                     " has no InventoryC to take the pickup");
    return inventory;
}

/// Shows `text` over the pickup when a popup template is set, and removes `master` whole.
void RemoveTaken(engine::Component& pickup, const engine::ObjectRef& master, const engine::Prefab& popup,
                 const std::string& text) {
    engine::World& world = pickup.world();
    const engine::Transform& at = pickup.transform();
    // The popup is created as an object of its own at the pickup's place before the removal is
    // requested.
    if (popup && !text.empty()) ShowPopup(world, popup, at.position(), at.rotation(), text);
    // Falls back to the pickup's own object when `master` is unset.
    world.Destroy(master ? master.get() : &pickup.gameObject());
}

}  // namespace

// --- items -------------------------------------------------------------------------------------

void AddItemC::Start() {
    SetUpPickup(*this, master, duration);
}

void AddItemC::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) AddItemToPlayer(&other.gameObject());
}

// Does not look at the tag; that is left to OnTriggerEnter, so a direct caller decides for itself
// who may take the item.
void AddItemC::AddItemToPlayer(engine::GameObject* other) {
    if (taken_ || !other) return;
    InventoryC* inventory = TakerInventory(*this, *other);
    if (!inventory) return;
    // Both calls return true when the bag had no room, the opposite of AddCash below, which
    // returns true on success.
    const bool full =
        itemType == ItType::Usable ? inventory->AddItem(itemID, itemQuantity) : inventory->AddEquipment(itemID);
    if (full) return;  // it stays for later
    // Set only after the bag has accepted the item, so a refused pickup can be tried again on the
    // next entry.
    taken_ = true;
    RemoveTaken(*this, master, popup, textPopup);
}

// --- cash --------------------------------------------------------------------------------------

void AddCashC::Start() {
    SetUpPickup(*this, master, duration);
}

void AddCashC::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) AddCashToPlayer(&other.gameObject());
}

void AddCashC::AddCashToPlayer(engine::GameObject* other) {
    if (taken_ || !other) return;
    InventoryC* inventory = TakerInventory(*this, *other);
    if (!inventory) return;
    // Drawn anew on each attempt, so cash that was refused may offer another amount next time.
    const int amount = world().random().Range(cashMin, cashMax);
    if (!inventory->AddCash(amount)) return;  // a purse at its limit leaves the cash lying
    taken_ = true;
    RemoveTaken(*this, master, popup, "Money " + std::to_string(amount));
}

}  // namespace game
