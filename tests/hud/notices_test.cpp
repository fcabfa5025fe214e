// What the HUD tells of fights and finds: level-ups, defeated monsters, keys picked up and held,
// and the sound of the pausing windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/WindowPause.h"
#include "common/WindowSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gui/Canvas.h"
#include "hud/DamagePopupC.h"
#include "hud/KeyCounterC.h"
#include "hud/KillNoticeC.h"
#include "hud/LevelUpNoticeC.h"
#include "hud/WindowSoundC.h"
#include "status/GainEXPC.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"
#include "world/GateC.h"
#include "world/PickupKeyC.h"

using namespace engine;
using testing_support::GameplayWorld;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// Names both the template and the objects spawned from it, which is how Popups finds them.
constexpr const char* kPopup = "CombatTestPopup";

/// The popups on show, oldest first.
std::vector<game::DamagePopupC*> Popups(World& world) {
    std::vector<game::DamagePopupC*> popups;
    // The world owns these components and popups expire on their own, so take a new list after
    // running time instead of keeping an old one.
    for (GameObject* o : world.ObjectsNamed(kPopup)) popups.push_back(o->GetComponent<game::DamagePopupC>());
    return popups;
}

// The "Player" tag marks the hero as the one to reward, and the threshold of 100 fixes when level
// 2 comes. The position has different x and z values, so a popup placed at the origin or with
// swapped axes would fail the checks.
GameObject& MakeHero(World& world) {
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    hero.transform().SetPosition({1, 0, 2});
    game::StatusC& status = hero.AddComponent<game::StatusC>();
    status.maxExp = 100;
    return hero;
}

TEST(LevelUpNotice, OneGainThatClimbsTwoLevelsShowsOnePopupWithTheNewLevel) {
    TestWorld world;
    GameObject& hero = MakeHero(world);
    auto& notice = hero.AddComponent<game::LevelUpNoticeC>();
    notice.popup = world.GetTemplate(kPopup);
    world.Step(kFrame);
    auto& status = *hero.GetComponent<game::StatusC>();
    status.gainEXP(99);
    EXPECT_TRUE(Popups(world).empty()) << "no level reached";
    // 99 + 1 reaches 100 for level 2, and the other 125 reach level 3 in the same call. No frame
    // is stepped before the check, so the popup has to be created during gainEXP itself, and only
    // after the last level is known.
    status.gainEXP(1 + 125);  // level 2 at 100, level 3 at 125 more
    ASSERT_EQ(status.level, 3);
    const auto popups = Popups(world);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->damage, "Level Up!  Lv 3");
    // The popup stands 2.2 above the hero's position (1, 0, 2).
    EXPECT_EQ(popups[0]->transform().position(), vec3(1, 2.2f, 2));
    // Calls the level-up directly, without any experience gain, so the notice can't depend on
    // gainEXP alone.
    status.LevelUp(0);
    ASSERT_EQ(Popups(world).size(), 2u) << "a level-up by message is told too";
    EXPECT_EQ(Popups(world)[1]->damage, "Level Up!  Lv 4");
}

class KillNotice : public ::testing::Test {
protected:
    /// A death body worth 35 experience at (4, 0, 4), waking now.
    void DefeatMonster() {
        GameObject& body = world.CreateObject("Body");
        // The body stays inactive while it is put together, so that neither component wakes before
        // the position, expGain and popup are set.
        body.SetActive(false);
        body.transform().SetPosition({4, 0, 4});
        body.AddComponent<game::GainEXPC>().expGain = 35;
        body.AddComponent<game::KillNoticeC>().popup = world.GetTemplate(kPopup);
        body.SetActive(true);
        world.Step(kFrame);
    }
    TestWorld world;
};

// The hero must exist before the body wakes, since the reward is given then. 35 is below the
// threshold of 100, so exp keeps the plain sum and no level is gained.
TEST_F(KillNotice, ADeathBodyShowsTheExperienceItGaveOverItself) {
    GameObject& hero = MakeHero(world);
    DefeatMonster();
    EXPECT_EQ(hero.GetComponent<game::StatusC>()->exp, 35);
    const auto popups = Popups(world);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->damage, "+35 EXP");
    EXPECT_EQ(popups[0]->transform().position(), vec3(4, 1.6f, 4));
}

// The body is the same as in the test above and only the hero is absent, so the popup hangs on a
// reward really given and not on the amount set in expGain.
TEST_F(KillNotice, WithNoPlayerToRewardThereIsNothingToTell) {
    DefeatMonster();
    EXPECT_TRUE(Popups(world).empty());
}

// The notice takes its amount from the GainEXPC on the same object. Without one it logs the
// problem and creates no popup.
TEST_F(KillNotice, WithoutAnExperiencePickupBesideItSaysSo) {
    GameObject& body = world.CreateObject("Body");
    body.AddComponent<game::KillNoticeC>().popup = world.GetTemplate(kPopup);
    world.Step(kFrame);
    EXPECT_TRUE(world.log().Contains("has no GainEXPC"));
    EXPECT_TRUE(Popups(world).empty());
}

/// A gate with two keys, a player, and a HUD whose counter shows the keys held.
class KeyCounter : public ::testing::Test {
protected:
    // Wires the gate, keys, player and HUD together, then runs two frames so that the counter has
    // shown its starting state before a test walks anywhere.
    KeyCounter() {
        gateObject = &world.MakeVolume("Gate", {0, 1, 10}, {4, 4, 1});
        gate = &gateObject->AddComponent<game::GateC>();
        gate->mainGate = gateObject;
        // The keys lie 20 apart, so one walk can touch only one of them, and both belong to the
        // same gate, which makes the count add up.
        for (float x : {-10.0f, 10.0f}) {
            GameObject& k = world.MakeVolume("Key", {x, 1, 0}, {1, 1, 1});
            k.AddComponent<game::PickupKeyC>().mainGate = gateObject;
        }
        // z -10 is clear of the keys at z 0 and the gate at z 10, so nothing is picked up while
        // the fixture settles.
        player = &world.MakePlayer({0, 1, -10});
        GameObject& hud = world.CreateObject("Hud");
        hud.AddComponent<ui::Canvas>();
        GameObject& text = world.CreateObject("Keys");
        text.transform().SetParent(&hud.transform());
        counter = &hud.AddComponent<game::KeyCounterC>();
        counter->keyText = &text.AddComponent<ui::Text>();
        counter->popup = world.GetTemplate(kPopup);
        world.Run(2);
    }
    // Places the player at the target in one jump, so volumes on the way are not touched. The
    // three frames let the overlap be noticed and the counter's text follow.
    void Walk(vec3 to) {
        player->transform().SetPosition(to);
        world.Run(3);
    }
    std::string Shown() const { return counter->keyText->text; }

    GameplayWorld world;
    // The world owns everything these pointers lead to. A test that destroys the gate must not use
    // gateObject or gate afterwards.
    GameObject* gateObject = nullptr;
    game::GateC* gate = nullptr;
    GameObject* player = nullptr;
    game::KeyCounterC* counter = nullptr;
};

TEST_F(KeyCounter, EachKeyPickedUpIsToldAndCountedUntilTheGateUsesThem) {
    EXPECT_EQ(Shown(), "") << "no keys, no counter";
    Walk({-10, 1, 0});
    EXPECT_EQ(Shown(), "Keys: 1");
    ASSERT_EQ(Popups(world).size(), 1u);
    EXPECT_EQ(Popups(world)[0]->damage, "Key found!  Keys: 1");
    Walk({10, 1, 0});
    EXPECT_EQ(Shown(), "Keys: 2");
    ASSERT_EQ(Popups(world).size(), 2u);
    EXPECT_EQ(Popups(world)[1]->damage, "Key found!  Keys: 2");
    // Leaves the second key's place first and enters the gate with the next walk.
    Walk({0, 1, 0});
    Walk({0, 1, 10});
    ASSERT_TRUE(gate->move);
    EXPECT_EQ(Shown(), "") << "the opened gate used them";
    // The count fell from 2 to 0 and still no third popup came: only a rising count is told as a
    // find.
    EXPECT_EQ(Popups(world).size(), 2u) << "using keys is no find";
}

// Destroying the gate takes the held key's count from 1 to nothing. The text has to empty itself
// as it does when a gate uses its keys, and neither a popup nor a stale number may remain.
TEST_F(KeyCounter, KeysLeftInAMapThatIsGoneLeaveTheCountQuietly) {
    Walk({-10, 1, 0});
    ASSERT_EQ(Shown(), "Keys: 1");
    world.RunFor(1.0);  // the find's popup is gone
    world.Destroy(gateObject);
    world.Run(2);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(Popups(world).empty());
}

TEST(WindowSound, EveryPausingWindowSoundsAsItOpensAndAsItCloses) {
    // The window sound is loaded from the content directory further down, so this world needs real
    // options in place of the default ones.
    TestWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));
    AudioDevice& audio = world.AddSubsystem<AudioDevice>(world, AudioDevice::Output::Silent);
    game::PauseForWindow(world);
    game::ResumeFromWindow(world);
    EXPECT_EQ(audio.voiceCount(), 0) << "no window sound named: silence";

    GameObject& hud = world.CreateObject("Hud");
    // As with the death body, the object wakes only after its clip is set.
    hud.SetActive(false);
    std::string error;
    auto clip = world.assets().Load<AudioClip>("Window", error);
    ASSERT_TRUE(clip) << error;
    hud.AddComponent<game::WindowSoundC>().clip = Asset<AudioClip>(clip, "Window");
    hud.SetActive(true);
    game::PauseForWindow(world);
    EXPECT_EQ(audio.voiceCount(), 1);
    game::ResumeFromWindow(world);
    // No time has run since the window opened, so the opening sound is still playing and the
    // closing one adds a second voice.
    EXPECT_EQ(audio.voiceCount(), 2);
    world.RunFor(0.5);
    EXPECT_EQ(audio.voiceCount(), 0) << "a short click, not a loop";
}

}  // namespace
