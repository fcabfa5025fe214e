// The slot and buff icons of the player's attack controller.

#include <gtest/gtest.h>

#include <vector>

#include "combat/AttackTriggerC.h"
#include "common/GameState.h"
#include "common/WindowPause.h"
#include "engine/app/Application.h"
#include "engine/gui/Gui.h"
#include "hud/AttackIconsC.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

// Draws the player's attack icons for a frame and checks what the GUI recorded. The fixture makes
// a world with an application, a GUI and a hero that carries the status, the attack controller and
// the icons. A test changes skills, buffs or the game's pause state, steps one frame and asks
// Drawn for the rectangles of a picture. An empty answer means that the picture was not drawn in
// that frame.
class AttackIcons : public ::testing::Test {
protected:
    AttackIcons() {
        // The hero stays inactive until its components are added and attackPoint is set, so they
        // do not start half wired. The step after activation gives them their first frame.
        player.SetActive(false);
        status = &player.AddComponent<game::StatusC>();
        attack = &player.AddComponent<game::AttackTriggerC>();
        attack->attackPoint = &player;
        player.AddComponent<game::AttackIconsC>();
        player.SetActive(true);
        world.Step(kFrame);
    }

    // Sets both things a slot needs to be drawn, the carrier and the icon. An icon alone is not
    // enough, as the first test shows with slot 1.
    void GiveSkill(int slot, const std::string& icon) {
        attack->skill[slot].skillPrefab = world.GetTemplate("CombatTestCarrier");
        attack->skill[slot].icon = MakeIcon(icon);
    }

    // Keeps the order of the record, so a test can tell the large icon, drawn first, from the
    // small one by its index.
    std::vector<Rect> Drawn(const std::string& picture) const {
        std::vector<Rect> out;
        for (const GuiRecordEntry& e : gui.record().entries())
            if (e.picture == picture) out.push_back(e.rect);
        return out;
    }

    // Declared first because the initialisers below create the subsystems and the hero in it.
    TestWorld world;
    Application& app = world.AddSubsystem<Application>();  // a desktop: no touch controls
    Gui& gui = world.AddSubsystem<Gui>(world);
    GameObject& player = world.CreateObject("Hero");
    game::StatusC* status = nullptr;
    game::AttackTriggerC* attack = nullptr;
};

TEST_F(AttackIcons, TheActiveSlotIsLargeAndEverySlotWithASkillIsSmall) {
    GiveSkill(0, "Slot0");
    GiveSkill(2, "Slot2");
    attack->skill[1].icon = MakeIcon("Slot1");  // no carrier: not drawn
    attack->skillEquip = 2;
    world.Step(kFrame);
    const std::vector<Rect> slot2 = Drawn("Slot2");
    ASSERT_EQ(slot2.size(), 2u);  // the active slot, large, and its small icon
    // The positions are measured from the right and bottom edges of a 640 by 480 screen: the large
    // icon starts at x 532 and the small one at 590, while slot 0 sits at y 350.
    EXPECT_EQ(slot2[0].x, 640 - 80 - 28);
    EXPECT_EQ(slot2[0].width, 80);
    EXPECT_EQ(slot2[1].x, 640 - 80 + 30);
    EXPECT_EQ(slot2[1].width, 40);
    ASSERT_EQ(Drawn("Slot0").size(), 1u);
    EXPECT_EQ(Drawn("Slot0")[0].y, 480 - 80 - 50);
    EXPECT_TRUE(Drawn("Slot1").empty());
}

TEST_F(AttackIcons, ActiveBuffsShowDownTheLeftEdge) {
    attack->braveIcon = MakeIcon("Brave");
    attack->faithIcon = MakeIcon("Faith");
    status->brave = true;
    world.Step(kFrame);
    ASSERT_EQ(Drawn("Brave").size(), 1u);
    EXPECT_EQ(Drawn("Brave")[0].y, 200);
    EXPECT_EQ(Drawn("Brave")[0].x, 30);
    // Faith has an icon but its flag is off, so the flag decides what is drawn and not the
    // picture.
    EXPECT_TRUE(Drawn("Faith").empty());
}

TEST_F(AttackIcons, SlotIconsHideWhileAWindowOrAConversationHoldsThePlayer) {
    GiveSkill(0, "Slot0");
    attack->braveIcon = MakeIcon("Brave");
    status->brave = true;
    game::PauseForWindow(world);
    world.Step(kFrame);
    EXPECT_TRUE(Drawn("Slot0").empty());
    EXPECT_EQ(Drawn("Brave").size(), 1u);
    // The window is released before freezeAll is set, so each of the two causes is shown to hide
    // the icons alone.
    game::ResumeFromWindow(world);
    game::GameState::Of(world).freezeAll = true;
    world.Step(kFrame);
    EXPECT_TRUE(Drawn("Slot0").empty());
    game::GameState::Of(world).freezeAll = false;
    world.Step(kFrame);
    // Slot 0 is also the equipped slot by default, so it comes back twice, large and small.
    EXPECT_EQ(Drawn("Slot0").size(), 2u);
}

TEST_F(AttackIcons, SlotIconsGiveWayToTheTouchControlsSkillButtons) {
    GiveSkill(0, "Slot0");
    app.touchControls = true;
    world.Step(kFrame);
    EXPECT_TRUE(Drawn("Slot0").empty());
}

}  // namespace
