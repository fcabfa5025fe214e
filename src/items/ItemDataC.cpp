/*
 * Describes the item records and the database to the engine's type system, and turns an item's
 * kind and id into its name. Each Describe pairs a text name with a member, so a field added to a
 * struct needs an entry here too before the engine can know it by name. The name lookup goes
 * through the bounds-checked finders of the header.
 */
#include "items/ItemDataC.h"

namespace game {

void Usable::Describe(engine::TypeBuilder<Usable>& t) {
    using R = Usable;
    t.Field("itemName", &R::itemName)
        .Field("icon", &R::icon)
        .Field("iconSprite", &R::iconSprite)
        .Field("spriteColor", &R::spriteColor)
        .Field("model", &R::model)
        .Field("description", &R::description)
        .Field("description2", &R::description2)
        .Field("description3", &R::description3)
        .Field("price", &R::price)
        .Field("hpRecover", &R::hpRecover)
        .Field("mpRecover", &R::mpRecover)
        .Field("atkPlus", &R::atkPlus)
        .Field("defPlus", &R::defPlus)
        .Field("matkPlus", &R::matkPlus)
        .Field("mdefPlus", &R::mdefPlus)
        .Field("unusable", &R::unusable)
        .Field("sendMsg", &R::sendMsg);
}

void Equip::Describe(engine::TypeBuilder<Equip>& t) {
    using R = Equip;
    t.Field("itemName", &R::itemName)
        .Field("icon", &R::icon)
        .Field("iconSprite", &R::iconSprite)
        .Field("spriteColor", &R::spriteColor)
        .Field("model", &R::model)
        .Field("assignAllWeapon", &R::assignAllWeapon)
        .Field("description", &R::description)
        .Field("description2", &R::description2)
        .Field("description3", &R::description3)
        .Field("price", &R::price)
        .Field("weaponType", &R::weaponType)
        .Field("attack", &R::attack)
        .Field("defense", &R::defense)
        .Field("magicAttack", &R::magicAttack)
        .Field("magicDefense", &R::magicDefense)
        .Field("hpBonus", &R::hpBonus)
        .Field("mpBonus", &R::mpBonus)
        .Field("EquipmentType", &R::EquipmentType)
        .Field("attackPrefab", &R::attackPrefab)
        .Field("attackCombo", &R::attackCombo)
        .Field("idleAnimation", &R::idleAnimation)
        .Field("runAnimation", &R::runAnimation)
        .Field("rightAnimation", &R::rightAnimation)
        .Field("leftAnimation", &R::leftAnimation)
        .Field("backAnimation", &R::backAnimation)
        .Field("jumpAnimation", &R::jumpAnimation)
        .Field("jumpUpAnimation", &R::jumpUpAnimation)
        .Field("whileAttack", &R::whileAttack)
        .Field("attackSpeed", &R::attackSpeed)
        .Field("attackDelay", &R::attackDelay)
        .Field("statusResist", &R::statusResist)
        .Field("canDoubleJump", &R::canDoubleJump)
        .Field("autoGuard", &R::autoGuard)
        .Field("drainTouch", &R::drainTouch)
        .Field("mpReduce", &R::mpReduce);
}

// A kind or id that matches nothing falls through both tests to the empty string. A record whose
// itemName is blank gives the same result, so "" does not prove that the id is unknown; Holds
// answers that.
std::string ItemDataC::NameOf(int id, int kind) const {
    if (kind == static_cast<int>(ItType::Usable))
        if (const Usable* record = FindUsable(id)) return record->itemName;
    if (kind == static_cast<int>(ItType::Equipment))
        if (const Equip* record = FindEquip(id)) return record->itemName;
    return "";
}

void ItemDataC::Describe(engine::TypeBuilder<ItemDataC>& t) {
    // Ids are positions in these two arrays. Inserting or removing a record in the middle shifts
    // the id of each later one, and ids stored in bags, shops and pickups would then name other
    // items; new records belong at the end.
    t.Field("usableItem", &ItemDataC::usableItem).Field("equipment", &ItemDataC::equipment);
}

}  // namespace game
