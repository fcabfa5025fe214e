#pragma once
// ItemDataC: the item database, on a database object. Two arrays of authored records: usable
// items (potions, stat items, materials) and equipment (weapons, armour, accessories). An item
// is named everywhere by its kind and its index in that kind's array; index 0 of each array is
// the empty record ("nothing"): the windows draw its icon in empty slots and the status adds its
// bonuses for every empty equipment place, so it must stay all zero.
//
// Nothing changes the records at run time. Readers look records up with FindUsable / FindEquip,
// which return null for an id outside the arrays instead of reading past them.

#include <span>
#include <string>
#include <vector>

#include "combat/AttackTypes.h"
#include "common/ClipPlayback.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/StatusTypes.h"

namespace game {

/// Which array an item id indexes.
enum class ItType { Usable = 0, Equipment = 1 };

inline std::span<const engine::EnumEntry> DescribeEnum(ItType) {
    static constexpr engine::EnumEntry entries[] = {{"Usable", 0}, {"Equipment", 1}};
    return entries;
}

/// The equipment place a piece occupies.
enum class EqType { Weapon = 0, Armor = 1, Accessory = 2 };

inline std::span<const engine::EnumEntry> DescribeEnum(EqType) {
    static constexpr engine::EnumEntry entries[] = {{"Weapon", 0}, {"Armor", 1}, {"Accessory", 2}};
    return entries;
}

/// One usable item.
struct Usable {
    std::string itemName;
    engine::Asset<engine::Texture> icon;        // immediate-mode windows
    engine::Asset<engine::Texture> iconSprite;  // canvas window
    engine::Color spriteColor{1, 1, 1, 1};
    engine::Prefab model;  // the item's look; carried as data only
    std::string description;
    std::string description2;
    std::string description3;
    int price = 10;
    int hpRecover = 0;
    int mpRecover = 0;
    int atkPlus = 0;  // permanent raises of the base stats on use
    int defPlus = 0;
    int matkPlus = 0;
    int mdefPlus = 0;
    bool unusable = false;  // materials and quest items: using them does nothing
    std::string sendMsg;    // sent to the player object on use when set

    static void Describe(engine::TypeBuilder<Usable>& t);
};

/// One piece of equipment.
struct Equip {
    using EqType = game::EqType;
    using whileAtk = game::whileAtk;

    std::string itemName;
    engine::Asset<engine::Texture> icon;
    engine::Asset<engine::Texture> iconSprite;
    engine::Color spriteColor{1, 1, 1, 1};
    engine::Prefab model;         // weapons: put into the character's weapon holders
    bool assignAllWeapon = true;  // weapons: every holder shows it, or only the first
    std::string description;
    std::string description2;
    std::string description3;
    int price = 10;
    int weaponType = 0;  // handed to the state-machine animation
    int attack = 5;
    int defense = 0;
    int magicAttack = 0;
    int magicDefense = 0;
    int hpBonus = 0;
    int mpBonus = 0;
    EqType EquipmentType = EqType::Weapon;
    engine::Prefab attackPrefab;  // weapons: the melee carrier; unset keeps the previous one
    std::vector<Clip> attackCombo = std::vector<Clip>(3);
    Clip idleAnimation;
    Clip runAnimation;
    Clip rightAnimation;
    Clip leftAnimation;
    Clip backAnimation;
    Clip jumpAnimation;
    Clip jumpUpAnimation;
    whileAtk whileAttack = whileAtk::MeleeFwd;
    float attackSpeed = 0.18f;
    float attackDelay = 0.12f;
    Resist statusResist;
    bool canDoubleJump = false;
    int autoGuard = 0;
    int drainTouch = 0;
    int mpReduce = 0;

    static void Describe(engine::TypeBuilder<Equip>& t);
};

class ItemDataC : public engine::Component {
public:
    std::vector<Usable> usableItem = std::vector<Usable>(3);
    std::vector<Equip> equipment = std::vector<Equip>(3);

    /// The usable record of `id`, or null when the array has no such index.
    const Usable* FindUsable(int id) const {
        return id >= 0 && id < static_cast<int>(usableItem.size()) ? &usableItem[id] : nullptr;
    }
    /// The equipment record of `id`, or null when the array has no such index.
    const Equip* FindEquip(int id) const {
        return id >= 0 && id < static_cast<int>(equipment.size()) ? &equipment[id] : nullptr;
    }
    /// Whether `id` indexes the array of `kind` (0 usable, 1 equipment; any other kind: no).
    bool Holds(int id, int kind) const {
        if (kind == static_cast<int>(ItType::Usable)) return FindUsable(id) != nullptr;
        if (kind == static_cast<int>(ItType::Equipment)) return FindEquip(id) != nullptr;
        return false;
    }
    /// The name of item `id` of `kind`; "" for an unknown kind or id.
    std::string NameOf(int id, int kind) const;

    static void Describe(engine::TypeBuilder<ItemDataC>& t);
};

}  // namespace game
