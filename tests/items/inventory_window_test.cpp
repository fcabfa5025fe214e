// The two inventory windows: the legacy window the inventory draws itself, and the canvas window
// that mirrors the bags and forwards its controls.

#include <gtest/gtest.h>

#include <string>

#include "engine/gui/Canvas.h"
#include "items/InventoryUiCanvasC.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"
#include "support/ItemKit.h"

using namespace engine;
using testing_support::Click;
using testing_support::ClickIcon;
using testing_support::GameplayWorld;
using testing_support::ItemPlayer;
using testing_support::Shows;

namespace {

// Exercises two front ends over one inventory component. The base fixture builds a world and a
// player kit, switches on the window the inventory draws itself, and fills both bags, so its tests
// press keys and click icons and then read the inventory back. The derived fixture wires a canvas
// component to the same player and database; its tests call that component directly and compare
// its sprites, texts and active objects with the inventory. Both depend on the world's time scale:
// the legacy window holds it at 0 while open, and closing either window returns it to 1.
class InventoryWindow : public ::testing::Test {
protected:
    InventoryWindow() {
        kit.inventory->useLegacyUi = true;
        kit.inventory->windowRect.y = 60;  // the whole window on a 640 x 480 screen
        kit.Enter();
        // The slot and quantity lists are paired by index: slot 0 holds two of item 1, slot 1 one
        // of item 4, and id 0 marks an empty slot.
        inv().itemSlot = {1, 4, 0, 0};
        inv().itemQuantity = {2, 1, 0, 0};
        // Equipment ids have their own numbering, apart from the usable items: 3 is the mail and 2
        // the axe. The worn sword, id 1, is not in the bag.
        inv().equipment = {3, 2, 0, 0, 0, 0, 0, 0};
        inv().weaponEquip = 1;
    }
    // A test may end with the window open and time stopped. This body runs before the members are
    // destroyed, so the world can still be reached.
    ~InventoryWindow() override { world.time().timeScale = 1; }
    void Key(const char* key) {
        world.input->PressKey(key);
        world.Run(2);
    }
    game::InventoryC& inv() { return *kit.inventory; }

    // Must stay declared before kit, which is constructed from it; the reverse order of
    // destruction also lets kit go first.
    GameplayWorld world;
    ItemPlayer kit{world};
};

TEST_F(InventoryWindow, TheKeyOpensItOnlyForTheLegacyWindowAndNeverOverAPause) {
    inv().useLegacyUi = false;
    Key("i");
    EXPECT_FALSE(inv().menu);
    inv().useLegacyUi = true;
    world.time().timeScale = 0;  // another window holds the game
    // Opening is refused while time already stands still. Otherwise closing this window would set
    // the scale to 1 under the window that stopped it.
    inv().OnOffMenu();
    EXPECT_FALSE(inv().menu);
    world.time().timeScale = 1;
    Key("i");
    EXPECT_TRUE(inv().menu);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shows(world, "Items"));
    EXPECT_TRUE(Shows(world, "$ 500"));
    EXPECT_TRUE(Shows(world, "2"));
    // This relies on Shows matching a whole label, since "$ 500" is on screen too and contains a
    // 0.
    EXPECT_FALSE(Shows(world, "0")) << "an empty slot shows no quantity";
    Key("i");
    EXPECT_FALSE(inv().menu);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(world.input->cursorLockState(), CursorLockMode::Locked);
}

TEST_F(InventoryWindow, TheItemPageUsesWhatCanBeUsed) {
    kit.status->health = 10;
    inv().OnOffMenu();
    world.Run(1);
    ASSERT_TRUE(ClickIcon(world, "IconPotion"));
    // The potion restores 50, from 10 to 60, and one of the two pieces is spent, all while the
    // time scale is 0.
    EXPECT_EQ(kit.status->health, 60);
    EXPECT_EQ(inv().itemQuantity[0], 1);
    ASSERT_TRUE(ClickIcon(world, "IconHerb"));  // unusable: nothing at all
    EXPECT_EQ(inv().itemQuantity[1], 1);
    // The y value is flipped: 480 - 200 = 280 from the bottom is 200 from the top, which is 140
    // below the window's top edge at 60.
    world.input->MovePointer({375, 480 - 200});  // over the herb (input counts from the bottom)
    world.Run(2);
    EXPECT_TRUE(Shows(world, "Herb\n\nAbout Herb")) << "the tooltip of the cell under the pointer";
    ASSERT_TRUE(Click(world, "X"));
    EXPECT_FALSE(inv().menu);
}

TEST_F(InventoryWindow, TheEquipmentPageWearsFromTheBagAndGuardsTheWeapon) {
    inv().OnOffMenu();
    world.Run(1);
    ASSERT_TRUE(Click(world, "Equip"));
    EXPECT_TRUE(Shows(world, "Equipment"));
    EXPECT_TRUE(Shows(world, "Weapon"));
    EXPECT_TRUE(Shows(world, "Armor"));
    ASSERT_TRUE(ClickIcon(world, "IconMail"));
    EXPECT_EQ(inv().armorEquip, 3);
    // The bonus follows the worn piece: 7 while the mail is on, and back to 0 once it is taken off
    // below.
    EXPECT_EQ(kit.status->addDef, 7);
    ASSERT_TRUE(ClickIcon(world, "IconSword"));  // the worn weapon's slot: taking it off is not allowed here
    EXPECT_EQ(inv().weaponEquip, 1);
    ASSERT_TRUE(ClickIcon(world, "IconMail"));  // the worn armour's slot may be taken off
    EXPECT_EQ(inv().armorEquip, 0);
    EXPECT_EQ(kit.status->addDef, 0);
    ASSERT_TRUE(Click(world, "Item"));
    EXPECT_TRUE(Shows(world, "Items"));
}

TEST_F(InventoryWindow, ResetPositionBringsADraggedAwayWindowHome) {
    // x 700 lies beyond the 640 wide screen, so the window returns to x 260. The second rectangle,
    // at x 100, is still on screen and must not be moved.
    inv().windowRect = {700, 140, 280, 385};
    inv().ResetPosition();
    EXPECT_FLOAT_EQ(inv().windowRect.x, 260);
    EXPECT_FLOAT_EQ(inv().windowRect.y, 140);
    inv().windowRect = {100, 50, 280, 385};
    inv().ResetPosition();
    EXPECT_FLOAT_EQ(inv().windowRect.x, 100);
}

// --- the canvas window -------------------------------------------------------------------------

class InventoryCanvas : public InventoryWindow {
protected:
    // The canvas object stays inactive while its components are added and wired, so the window
    // first becomes active with its player, database and widgets in place.
    InventoryCanvas() {
        canvasObject.SetActive(false);
        canvasObject.AddComponent<ui::Canvas>();
        window = &canvasObject.AddComponent<game::InventoryUiCanvasC>();
        window->player = &kit.player;
        window->database = &kit.db;
        window->itemIcons.clear();
        window->itemQty.clear();
        window->equipmentIcons.clear();
        // Three widgets per list, against four item slots and eight equipment slots: the window
        // has to cope with lists shorter than the bags.
        for (int i = 0; i < 3; ++i) {
            window->itemIcons.push_back(&Child("ItemIcon" + std::to_string(i)).AddComponent<ui::Image>());
            window->itemQty.push_back(&Child("ItemQty" + std::to_string(i)).AddComponent<ui::Text>());
            window->equipmentIcons.push_back(&Child("EquipIcon" + std::to_string(i)).AddComponent<ui::Image>());
        }
        window->weaponIcons = &Child("Weapon").AddComponent<ui::Image>();
        window->moneyText = &Child("Money").AddComponent<ui::Text>();
        GameObject& tip = Child("Tooltip");
        tip.AddComponent<ui::Panel>();
        window->tooltip = &tip;
        window->tooltipName = &Child("TipName", &tip).AddComponent<ui::Text>();
        window->tooltipText2 = &Child("TipText2", &tip).AddComponent<ui::Text>();
        tip.SetActive(false);
        window->usableTab = &Child("UsableTab");
        window->equipmentTab = &Child("EquipmentTab");
        canvasObject.SetActive(true);
        // The tests read the widgets straight away, so one frame must pass for the window to copy
        // the bags into them.
        world.Run(1);
    }
    // Without a parent the new object hangs directly under the canvas. The tooltip's texts pass
    // the tooltip instead, so hiding it hides them as well.
    GameObject& Child(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetParent(&(parent ? *parent : canvasObject).transform());
        return o;
    }
    std::string Text(int i) { return window->itemQty[i]->text; }

    // Initialised after the base fixture, so the world exists, and before the constructor body,
    // which already uses the object.
    GameObject& canvasObject = world.CreateObject("InventoryCanvas");
    game::InventoryUiCanvasC* window = nullptr;
};

TEST_F(InventoryCanvas, MirrorsTheBagsAndTheCash) {
    EXPECT_EQ(window->itemIcons[0]->sprite.name(), "IconPotion");
    // Slot 2 holds id 0, and the empty record has a sprite of its own, so the image is given that
    // one.
    EXPECT_EQ(window->itemIcons[2]->sprite.name(), "IconNone");
    EXPECT_EQ(Text(0), "2");
    EXPECT_EQ(Text(2), "") << "a quantity of 0 shows nothing";
    EXPECT_EQ(window->equipmentIcons[1]->sprite.name(), "IconAxe");
    EXPECT_EQ(window->weaponIcons->sprite.name(), "IconSword");
    EXPECT_EQ(window->moneyText->text, "500");
}

TEST_F(InventoryCanvas, UsingTheLastPieceRefreshesTheTooltipWithWhatMovedIn) {
    inv().itemQuantity[0] = 1;
    // The last potion empties slot 0 and the herb closes up from slot 1. The tooltip follows at
    // once, within the call, while the icon is checked only after another frame.
    window->UseItem(0);
    EXPECT_EQ(inv().itemSlot[0], 4);
    EXPECT_TRUE(window->tooltip->activeSelf());
    EXPECT_EQ(window->tooltipName->text, "Herb");
    window->UseItem(1);  // an empty slot now
    EXPECT_FALSE(window->tooltip->activeSelf());
    world.Run(1);
    EXPECT_EQ(window->itemIcons[0]->sprite.name(), "IconHerb");
}

TEST_F(InventoryCanvas, ForwardsWearingTakingOffAndSwapping) {
    // The argument is a bag index, not an item id: index 1 holds the axe, id 2. The sword it
    // replaces goes back into that same slot.
    window->EquipItem(1);
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(window->tooltipName->text, "Sword") << "the slot now holds the sword";
    window->UnEquip(7);  // any other type takes the weapon off
    EXPECT_EQ(inv().weaponEquip, 0);
    EXPECT_FALSE(window->tooltip->activeSelf());
    inv().weaponEquip = 1;
    inv().subWeaponEquip = 2;
    // The two hands trade places: weapon 1 and sub weapon 2 become 2 and 1, which is why the
    // tooltip then names the sword.
    window->SwapWeapon();
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(window->tooltipName->text, "Sword") << "the tooltip shows the sub weapon";
    // 9 matches no worn piece, so the tooltip is hidden instead of keeping its last text.
    window->ShowOnEquipTooltip(9);
    EXPECT_FALSE(window->tooltip->activeSelf());
}

TEST_F(InventoryCanvas, TabsAndClosing) {
    window->OpenEquipmentTab();
    EXPECT_FALSE(window->usableTab->activeSelf());
    EXPECT_TRUE(window->equipmentTab->activeSelf());
    window->OpenUsableTab();
    EXPECT_TRUE(window->usableTab->activeSelf());
    world.time().timeScale = 0;
    window->CloseMenu();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(canvasObject.activeSelf());
}

TEST_F(InventoryCanvas, WithoutAPlayerOnlyTheCanvasControlsAct) {
    window->ShowItemTooltip(0);
    // With no player even HideTooltip does nothing, so the tooltip opened above stays visible. The
    // tabs still switch, since they only toggle the window's own objects.
    window->player = nullptr;
    window->UseItem(0);
    EXPECT_EQ(inv().itemQuantity[0], 2);
    window->HideTooltip();
    EXPECT_TRUE(window->tooltip->activeSelf());
    window->OpenEquipmentTab();
    EXPECT_TRUE(window->equipmentTab->activeSelf());
}

}  // namespace
