#pragma once
// An item database whose records tell themselves apart, and a player that wears what it holds:
// status, attack controller, clip-based animation and inventory on one object.
//
// Usable ids: 1 Potion (+50 hp, price 10), 2 Ether (+30 mp, price 15), 3 Power Seed (+5 atk,
// +2 def), 4 Herb (unusable, price 1), 5 Horn (sends "Blow").
// Equipment ids: 1 Sword (weapon, attack 10, carrier ItemTestSwing, combo S1-S3), 2 Axe (weapon,
// attack 20, magic 4, own model ItemTestAxe, carrier ItemTestChop, combo A1-A3, Immobile,
// speeds 0.3 / 0.2), 3 Mail (armour, defence 7, hp 50, poison 20, run clip MailRun), 4 Ring
// (accessory, magic defence 3, stun 50, double jump, guard 10, drain 5, mana cut 20).

#include <string>

#include "combat/AttackTriggerC.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "items/InventoryC.h"
#include "items/ItemDataC.h"
#include "movement/PlayerAnimationC.h"
#include "status/StatusC.h"
#include "support/GuiSupport.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

namespace testing_support {

/// Clicks the control showing `text` and runs one more frame, so the record shows what the
/// click changed (windows draw their titles before the buttons that switch their pages).
inline bool Click(TestWorld& world, std::string_view text) {
    if (!ClickText(world, text)) return false;
    world.Run(1);
    return true;
}

/// The same for the control showing the picture `name` (the item windows' icon buttons).
inline bool ClickIcon(TestWorld& world, std::string_view name) {
    engine::Gui* gui = world.Get<engine::Gui>();
    const engine::GuiRecordEntry* e = gui ? gui->record().FindByPicture(name) : nullptr;
    if (!e) return false;
    gui->InjectClick(
        engine::Intersection(e->rect, engine::Rect(0, 0, gui->screenWidth(), gui->screenHeight())).Center());
    world.Run(3);
    return true;
}

/// Fills `data` with the records described above.
inline void FillItemDatabase(engine::World& world, game::ItemDataC& data) {
    using game::EqType;
    data.usableItem.assign(6, game::Usable{});
    data.equipment.assign(5, game::Equip{});
    const char* usableNames[] = {"", "Potion", "Ether", "Power Seed", "Herb", "Horn"};
    for (int id = 0; id < 6; ++id) {
        game::Usable& u = data.usableItem[id];
        u.itemName = usableNames[id];
        u.description = id ? std::string("About ") + usableNames[id] : "";
        u.icon = MakeIcon(id ? std::string("Icon") + usableNames[id] : "IconNone");
        u.iconSprite = u.icon;
    }
    data.usableItem[1].hpRecover = 50;
    data.usableItem[2].mpRecover = 30;
    data.usableItem[2].price = 15;
    data.usableItem[3].atkPlus = 5;
    data.usableItem[3].defPlus = 2;
    data.usableItem[4].unusable = true;
    data.usableItem[4].price = 1;
    data.usableItem[5].sendMsg = "Blow";

    const char* equipNames[] = {"", "Sword", "Axe", "Mail", "Ring"};
    for (int id = 0; id < 5; ++id) {
        game::Equip& e = data.equipment[id];
        e.itemName = equipNames[id];
        e.description = id ? std::string("About ") + equipNames[id] : "";
        e.icon = MakeIcon(id ? std::string("Icon") + equipNames[id] : "IconNone");
        e.iconSprite = e.icon;
        e.attack = 0;
        e.attackCombo.assign(3, game::Clip{});
    }
    game::Equip& sword = data.equipment[1];
    sword.attack = 10;
    sword.price = 40;
    sword.attackPrefab = world.GetTemplate("ItemTestSwing");
    sword.attackCombo = {game::MakeClip("S1", 0.4f), game::MakeClip("S2", 0.4f), game::MakeClip("S3", 0.4f)};
    game::Equip& axe = data.equipment[2];
    axe.attack = 20;
    axe.magicAttack = 4;
    axe.price = 60;
    axe.model = world.GetTemplate("ItemTestAxe");
    axe.attackPrefab = world.GetTemplate("ItemTestChop");
    axe.attackCombo = {game::MakeClip("A1", 0.5f), game::MakeClip("A2", 0.5f), game::MakeClip("A3", 0.5f)};
    axe.whileAttack = game::whileAtk::Immobile;
    axe.attackSpeed = 0.3f;
    axe.attackDelay = 0.2f;
    axe.idleAnimation = game::MakeClip("AxeIdle", 1.0f);
    game::Equip& mail = data.equipment[3];
    mail.EquipmentType = EqType::Armor;
    mail.defense = 7;
    mail.hpBonus = 50;
    mail.statusResist.poisonResist = 20;
    mail.runAnimation = game::MakeClip("MailRun", 0.8f);
    game::Equip& ring = data.equipment[4];
    ring.EquipmentType = EqType::Accessory;
    ring.magicDefense = 3;
    ring.statusResist.stunResist = 50;
    ring.canDoubleJump = true;
    ring.autoGuard = 10;
    ring.drainTouch = 5;
    ring.mpReduce = 20;
}

/// A player object with everything that equipment reaches, and the database beside it.
struct ItemPlayer {
    explicit ItemPlayer(TestWorld& w) : world(w) {
        FillItemDatabase(world, db.AddComponent<game::ItemDataC>());
        player.SetTag("Player");
        player.SetActive(false);
        model.transform().SetParent(&player.transform());
        model.AddComponent<engine::Animation>();
        status = &player.AddComponent<game::StatusC>();
        attack = &player.AddComponent<game::AttackTriggerC>();
        attack->attackPoint = &player;
        attack->mainModel = &model;
        attack->attackPrefab = world.GetTemplate("ItemTestSwing");
        animation = &player.AddComponent<game::PlayerAnimationC>();
        animation->mainModel = &model;
        animation->run = game::MakeClip("Run", 0.8f);
        inventory = &player.AddComponent<game::InventoryC>();
        inventory->database = &db;
        inventory->fistPrefab = world.GetTemplate("ItemTestFist");
    }
    /// Brings the player into the scene and runs its first frame.
    void Enter() {
        player.SetActive(true);
        world.Step(kFrame);
    }

    TestWorld& world;
    engine::GameObject& db = world.CreateObject("ItemDatabase");
    engine::GameObject& player = world.CreateObject("Hero");
    engine::GameObject& model = world.CreateObject("Model");
    game::StatusC* status = nullptr;
    game::AttackTriggerC* attack = nullptr;
    game::PlayerAnimationC* animation = nullptr;
    game::InventoryC* inventory = nullptr;
};

}  // namespace testing_support
