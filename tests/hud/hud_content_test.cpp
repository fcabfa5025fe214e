// The shipped HUD: the player template's HUD master makes the HUD and the three windows, each
// wired to the player, and the status window's up buttons spend points.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/gui/Canvas.h"
#include "hud/HealthBarCanvasC.h"
#include "hud/KeyCounterC.h"
#include "hud/KillNoticeC.h"
#include "hud/LevelUpNoticeC.h"
#include "hud/StatusWindowCanvasC.h"
#include "hud/UiMasterC.h"
#include "hud/WindowSoundC.h"
#include "items/InventoryUiCanvasC.h"
#include "items/Pickups.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Loads the shipped content and checks that its templates are wired together, not just that the
// classes work. The first test makes a player, lets its HUD master create the HUD and the windows,
// then opens the status window by key and spends a point through a click. The second reads popups
// and sounds, partly from a live player and its HUD and partly straight from templates. Pointers
// are asserted before use, so a missing part of the content stops the test at that part.
TEST(HudContent, ThePlayerTemplatesHudMasterMakesTheHudAndEveryWindow) {
    testing_support::GameplayWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
    GameObject* player = world.Instantiate(world.GetTemplate("Player"), vec3(0), quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    world.Run(2);
    const auto* master = player->GetComponent<game::UiMasterC>();
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->hp && master->st && master->sk && master->inv);
    const auto* bar = master->hp->GetComponent<game::HealthBarCanvasC>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->hpBar && bar->mpBar && bar->expBar && bar->hpText && bar->mpText && bar->lvText);
    EXPECT_EQ(bar->hpText->text, "100/100");
    EXPECT_EQ(master->inv->GetComponent<game::InventoryUiCanvasC>()->player.get(), player);

    auto* status = player->GetComponent<game::StatusC>();
    status->statusPoint = 1;
    world.input->PressKey("c");
    world.Run(2);
    ASSERT_TRUE(master->st->activeSelf());
    EXPECT_TRUE(testing_support::Shows(world, "Status Point"));
    ASSERT_TRUE(testing_support::ClickText(world, "+"));  // the first is STR
    EXPECT_EQ(status->atk, 1);
    EXPECT_EQ(status->statusPoint, 0);
    world.Step(kFrame);
    EXPECT_FALSE(testing_support::Shows(world, "+"));
}

/// The clip that a copy of `popup` plays when it appears, or "" for none.
std::string SoundOf(const Prefab& popup) {
    // An empty popup has no source object, and a sound counts only if it starts by itself. In
    // either case the result is "", so a comparison with a clip name fails and prints what was
    // found.
    const GameObject* root = popup.source();
    const auto* source = root ? root->GetComponent<AudioSource>() : nullptr;
    return source && source->playOnAwake && source->clip ? source->clip.name() : std::string();
}

TEST(HudContent, FightsAndFindsAreToldOnScreenAndHeard) {
    testing_support::GameplayWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
    GameObject* player = world.Instantiate(world.GetTemplate("Player"), vec3(0), quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    // The HUD is made by the player's HUD master once the world runs, so master->hp below is valid
    // only after these frames.
    world.Run(2);
    const auto* levelUp = player->GetComponent<game::LevelUpNoticeC>();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(SoundOf(levelUp->popup), "LevelUp");
    for (const char* body : {"GoblinBody", "BatBody", "ShamanBody", "WardenBody"}) {
        // The bodies are read as templates and never placed in the world, since the test is only
        // about how they are set up.
        const GameObject* root = world.GetTemplate(body).source();
        ASSERT_NE(root, nullptr) << body;
        const auto* notice = root->GetComponent<game::KillNoticeC>();
        EXPECT_TRUE(notice && notice->popup) << body << " tells of the kill";
    }
    for (const char* pickup : {"PotionPickup", "FangPickup"})
        EXPECT_EQ(SoundOf(world.GetTemplate(pickup).source()->GetComponent<game::AddItemC>()->popup), "Pickup")
            << pickup;
    EXPECT_EQ(SoundOf(world.GetTemplate("CashPickup").source()->GetComponent<game::AddCashC>()->popup), "Pickup");

    const auto* master = player->GetComponent<game::UiMasterC>();
    ASSERT_TRUE(master && master->hp);
    const auto* keys = master->hp->GetComponent<game::KeyCounterC>();
    ASSERT_TRUE(keys && keys->keyText);
    // The key counter sits on the HUD and not on the player, so it is reached through the master's
    // hp object.
    EXPECT_EQ(SoundOf(keys->popup), "Pickup");
    const auto* windows = master->hp->GetComponent<game::WindowSoundC>();
    ASSERT_NE(windows, nullptr);
    // The window sound is a clip held by the component itself and not a popup, so its name is read
    // directly and SoundOf is not used.
    EXPECT_EQ(windows->clip.name(), "Window");
}

}  // namespace
