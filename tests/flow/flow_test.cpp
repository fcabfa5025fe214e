// The map start (spawner, stage start), the save menu and the game-over window.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/AIsetC.h"
#include "combat/AttackTriggerC.h"
#include "common/GameState.h"
#include "engine/input/Input.h"
#include "flow/EndingC.h"
#include "flow/FlowRig.h"
#include "flow/FlowState.h"
#include "flow/GameOverC.h"
#include "flow/PlayerRecord.h"
#include "flow/SaveLoadC.h"
#include "flow/SpawnPlayerC.h"
#include "flow/StageStartC.h"
#include "movement/ARPGcameraC.h"
#include "support/GuiSupport.h"

namespace {

using testing_support::FlowWorld;
using testing_support::ScratchDir;

// Plays map arrivals, saving and loading, death and the ending in a test world, and checks
// positions, stored keys, windows and log lines. Flow owns a scratch folder and the world whose
// settings live in it, and offers a persistent arriving player, a spawner and a player template;
// SaveMenu and GameOver add a menu or a death body on top. Components do their start work in the
// first frame after they are added, so each test puts the player, map and store keys in place
// before calling Run. Positions are rounded to hundredths so that exact vector comparison ignores
// float noise.
engine::vec3 Near(engine::vec3 v) {
    return engine::vec3(std::round(v.x * 100) / 100, std::round(v.y * 100) / 100, std::round(v.z * 100) / 100);
}

// The folder is declared before the world: its path must exist as a value when the world is built,
// and it is deleted only after the world is gone.
struct Flow : ::testing::Test {
    ScratchDir dir{"flow"};
    FlowWorld w{dir.path};

    /// The arriving player: made on the title and kept across map loads.
    engine::GameObject& Arrive(const std::string& spawnPoint, engine::vec3 at = {0, 0, 0}) {
        engine::GameObject& p = w.MakeRecordPlayer(at);
        // The name the spawner looks for among the map's arrival points; an empty or unknown name
        // leaves the player where it is.
        p.GetComponent<game::StatusC>()->spawnPointName = spawnPoint;
        // Without this the player would be lost with the old map in each test that loads a scene
        // after arriving.
        w.DontDestroyOnLoad(p);
        return p;
    }
    // Tests with an arriving player leave the spawner at the origin. Its own place counts when it
    // has to make the player, who then stands there. It acts in the next frame, so fields set
    // right after this call are still seen.
    game::SpawnPlayerC& Spawner(engine::vec3 at = {0, 0, 0}) {
        engine::GameObject& s = w.CreateObject("Spawner");
        s.transform().SetPosition(at);
        return s.AddComponent<game::SpawnPlayerC>();
    }
    engine::Prefab PlayerTemplate() {
        engine::GameObject& t = w.CreateTemplateObject("HeroTemplate");
        t.SetTag("Player");
        t.AddComponent<game::StatusC>();
        t.AddComponent<game::InventoryC>();
        t.AddComponent<game::QuestStatC>();
        // The three zeros reveal what a retry restores: they must turn into 1, 2 and 3, while the
        // last slot stays at 4.
        t.AddComponent<game::SkillWindowC>().skill = {0, 0, 0, 4};
        return engine::Prefab(&t, "HeroTemplate");
    }
};

TEST_F(Flow, TwoSpawnPointsPlaceTheArrivingPlayerAndRecordTheRespawnPoint) {
    struct Case {
        const char* spawnPoint;
        engine::vec3 expected;
    };
    // The third name matches no point in the map, so the player stays at (1, 1, 1), and that place
    // is still recorded as the respawn point.
    for (const Case c : {Case{"ArrivalA", {5, 0, 5}}, Case{"ArrivalB", {-5, 0, 8}}, Case{"Nowhere", {1, 1, 1}}}) {
        SCOPED_TRACE(c.spawnPoint);
        // Loaded again in each round, which also clears away the previous round's spawner.
        ASSERT_TRUE(w.LoadSceneNow("FlowMapA").ok());
        engine::GameObject& player = Arrive(c.spawnPoint, {1, 1, 1});
        Spawner();
        w.Run(1);
        EXPECT_EQ(Near(player.transform().position()), c.expected);
        EXPECT_EQ(Near(game::ReadRespawnPoint(w.store())), c.expected);
        // The player survives map loads, so it has to be removed by hand or the next round would
        // have two.
        w.DestroyImmediate(&player);
    }
}

TEST_F(Flow, TheFirstMapAfterContinuingDoesNotMoveThePlayerAndTheNextDoes) {
    ASSERT_TRUE(w.LoadSceneNow("FlowMapA").ok());
    engine::GameObject& player = Arrive("ArrivalA", {2, 0, 2});
    // Makes the next spawner leave the player alone, although ArrivalA exists in this map. That
    // spawner also clears the flag, so it holds for one map only.
    game::SpawnPlayerC::onLoadGame(w) = true;
    Spawner();
    w.Run(1);
    EXPECT_EQ(Near(player.transform().position()), engine::vec3(2, 0, 2));
    EXPECT_FALSE(game::SpawnPlayerC::onLoadGame(w));
    // The load gets a frame to take effect before the new spawner is made; one made earlier would
    // belong to the map being left.
    w.LoadScene("FlowMapB");
    w.Run(1);
    Spawner();
    w.Run(1);
    // The name ArrivalA is matched again in the second map, where it lies at (20, 1, -4).
    EXPECT_EQ(Near(player.transform().position()), engine::vec3(20, 1, -4));
}

TEST_F(Flow, AMapWithNoPlayerMakesOneFromTheSpawnersTemplate) {
    engine::GameObject& camera = w.CreateObject("Camera");
    camera.SetTag("MainCamera");
    auto& rig = camera.AddComponent<game::ARPGcameraC>();
    auto& spawner = Spawner({3, 0, 4});
    // Set before the first frame, since that is when the spawner finds no player and makes one
    // from this template.
    spawner.player = PlayerTemplate();
    w.Run(1);
    engine::GameObject* player = w.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Near(player->transform().position()), engine::vec3(3, 0, 4));
    // The camera was in the map before any player was, so its target has to be filled in once the
    // player is made.
    EXPECT_EQ(rig.target.get(), player);
    EXPECT_EQ(spawner.mainCam.get(), &camera);
    EXPECT_EQ(Near(game::ReadRespawnPoint(w.store())), engine::vec3(3, 0, 4));
    EXPECT_EQ(w.input->cursorLockState(), engine::CursorLockMode::Locked);
}

TEST_F(Flow, AMapsOwnPlayerAndCameraGiveWayToTheArrivingOnes) {
    engine::GameObject& player = Arrive("");
    engine::GameObject& own = w.CreateObject("PlayerCamera");
    own.SetTag("MainCamera");
    w.DontDestroyOnLoad(own);
    // Ties the arriving player to the camera that came with it; this is the one camera tagged
    // MainCamera that must remain.
    player.AddComponent<game::AttackTriggerC>().Maincam = &own;
    // Fetched before the load so that the flow state is already there when the map's objects
    // appear.
    game::FlowState::Of(w);
    ASSERT_TRUE(w.LoadSceneNow((testing_support::FlowContent() / "scenes" / "FlowScenePlayer.json").string()).ok());
    EXPECT_FALSE(w.ObjectsNamed("ScenePlayer")[0]->activeSelf()) << "retired before anything in the map starts";
    // The map's own player was only switched off by the load; after these frames it is gone
    // altogether.
    w.Run(2);
    EXPECT_EQ(w.FindGameObjectsWithTag("MainCamera"), std::vector<engine::GameObject*>{&own});
    EXPECT_EQ(w.FindGameObjectsWithTag("Player"), std::vector<engine::GameObject*>{&player});
    EXPECT_TRUE(w.ObjectsNamed("ScenePlayer").empty());
}

TEST_F(Flow, AMapsOwnPlayerStaysWhenNoPlayerArrives) {
    game::FlowState::Of(w);
    ASSERT_TRUE(w.LoadSceneNow((testing_support::FlowContent() / "scenes" / "FlowScenePlayer.json").string()).ok());
    w.Run(2);
    ASSERT_EQ(w.FindGameObjectsWithTag("Player").size(), 1u);
    // The same map with nobody arriving: its player must be neither switched off nor removed.
    EXPECT_EQ(w.FindWithTag("Player")->name(), "ScenePlayer");
}

TEST_F(Flow, TheStageStartWritesTheStageRecordOrRestoresItWhenContinuing) {
    engine::GameObject& player = Arrive("");
    auto& stage = w.CreateObject("Stage").AddComponent<game::StageStartC>();
    w.Run(1);
    EXPECT_TRUE(stage.show);
    EXPECT_EQ(w.store().GetInt("PlayerLevel"), 7);
    EXPECT_TRUE(w.log().Contains("Saved"));

    // Differs from the live level 7, so a level of 12 afterwards can only come from the record.
    w.store().SetInt("PlayerLevel", 12);
    w.store().SetInt("Loadgame", 10);
    engine::GameObject& goblin = w.CreateObject("Goblin");
    goblin.SetTag("Enemy");
    auto& ai = goblin.AddComponent<game::AIsetC>();
    // Drops the first stage's "Saved" line, which would otherwise make the last check fail.
    w.log().Clear();
    // A second object is needed because the first has already done its start work.
    w.CreateObject("Stage2").AddComponent<game::StageStartC>();
    w.Run(1);
    EXPECT_EQ(player.GetComponent<game::StatusC>()->level, 12);
    // Enemies already in the map are pointed at the restored player too.
    EXPECT_EQ(ai.followTarget.get(), &player);
    EXPECT_TRUE(w.log().Contains("Loaded"));
    EXPECT_FALSE(w.log().Contains("Saved"));
}

// Members are built in the order written: the player comes first, then the menu, then the
// reference into the player. The menu has not run yet when a test body begins, so a SaveSlot key
// set before the first Run is still picked up.
struct SaveMenu : Flow {
    engine::GameObject& player = Arrive("ArrivalA", {4, 1, 4});
    game::SaveLoadC& menu = MakeMenu();
    game::StatusC& status = *player.GetComponent<game::StatusC>();
    game::SaveLoadC& MakeMenu() {
        engine::GameObject& system = w.CreateObject("System");
        w.DontDestroyOnLoad(system);  // kept by the tests that change maps
        return system.AddComponent<game::SaveLoadC>();
    }
    void Escape() {
        // The press is seen by the frame that follows, so both belong together.
        w.input->PressKey("escape");
        w.Run(1);
    }
};

TEST_F(SaveMenu, EscapeOpensTheMenuUnlessAnotherWindowHoldsTheGamePaused) {
    w.Run(1);
    w.time().timeScale = 0;  // another window is open
    Escape();
    EXPECT_FALSE(menu.menu);
    w.time().timeScale = 1;
    Escape();
    EXPECT_TRUE(menu.menu);
    EXPECT_EQ(w.time().timeScale, 0);
    EXPECT_TRUE(testing_support::Shows(w, "Save Game"));
    // The menu's own pause also sets the time scale to 0, yet it must not block this key: the open
    // menu closes and time runs again.
    Escape();
    EXPECT_FALSE(menu.menu);
    EXPECT_EQ(w.time().timeScale, 1);
}

TEST_F(SaveMenu, SavingFromTheMenuWritesTheSlotAndTheRespawnPointAndCloses) {
    w.store().SetInt("SaveSlot", 2);
    w.Run(1);
    EXPECT_EQ(menu.saveSlot, 2);
    menu.OnOffMenu();
    // The window has to be drawn once before its button can be found and clicked.
    w.Run(1);
    ASSERT_TRUE(testing_support::ClickText(w, "Save Game"));
    EXPECT_FALSE(menu.menu);
    EXPECT_EQ(w.time().timeScale, 1);
    // The slot number is appended to the key, so slot 2 stores the level under PlayerLevel2.
    EXPECT_EQ(w.store().GetInt("PlayerLevel2"), 7);
    EXPECT_EQ(Near(game::ReadRespawnPoint(w.store())), engine::vec3(4, 1, 4));
}

TEST_F(SaveMenu, LoadingANeverSavedSlotDoesNothing) {
    w.Run(1);
    // A value the record player does not start with, so any write to the level by the load would
    // show.
    status.level = 3;
    menu.LoadData();
    w.Run(1);
    EXPECT_EQ(status.level, 3);
}

TEST_F(SaveMenu, AMenuLoadKeepsTheSavedHealthAndAContinueFillsIt) {
    w.Run(1);
    status.maxHealth = 100;
    status.health = 30;
    status.maxMana = 40;
    status.mana = 5;
    ASSERT_TRUE(w.LoadSceneNow("FlowMapA").ok());  // build index 1
    menu.SaveData();
    // Moves the live health away from the saved 30, so the check below proves that it was read
    // back.
    status.health = 100;
    menu.LoadData();
    EXPECT_EQ(status.health, 30);
    // Only health keeps its saved value in a menu load; mana was saved at 5 and comes back at its
    // maximum of 40.
    EXPECT_EQ(status.mana, 40);
    menu.LoadGame();
    EXPECT_EQ(status.health, 100);
    EXPECT_EQ(status.mana, 40);
}

TEST_F(SaveMenu, ContinuingPutsThePlayerAtTheSavedPlaceInTheSavedMap) {
    ASSERT_TRUE(w.LoadSceneNow("FlowMapB").ok());  // build index 2
    w.Run(1);
    player.transform().SetPosition({7, 2, -1});
    status.level = 9;
    menu.SaveData();
    w.Run(1);
    // Back on the title: continue slot 0 into the first map.
    status.level = 1;
    // Both marks of a continued game are set: this one makes the map's save component load the
    // record, and the flag below keeps the first map's spawner from moving the player.
    w.store().SetInt("Loadgame", 10);
    game::SpawnPlayerC::onLoadGame(w) = true;
    ASSERT_TRUE(w.LoadSceneNow("FlowMapA").ok());
    Spawner();
    // A new save component, because the one from the fixture has already started and would not
    // look at Loadgame again.
    w.CreateObject("MapSystem").AddComponent<game::SaveLoadC>();
    w.Run(1);
    EXPECT_EQ(status.level, 9);
    // Cleared once used, so that the next map start does not load a second time.
    EXPECT_EQ(w.store().GetInt("Loadgame"), 0);
    EXPECT_TRUE(w.log().Contains("Loaded"));
    w.Run(1);
    EXPECT_EQ(w.activeScene().name, "FlowMapB");
    Spawner();  // the saved map's spawner, with its own "ArrivalA"
    w.Run(1);
    // The player stands half a unit above the saved height, 2.5 for 2, and is not pulled to this
    // map's ArrivalA at (20, 1, -4).
    EXPECT_EQ(Near(player.transform().position()), engine::vec3(7, 2.5f, -1));
}

TEST_F(SaveMenu, ASaveSlotOutsideTheThreeIsRefusedWithALogLine) {
    w.store().SetInt("SaveSlot", 7);
    w.Run(1);
    // An unusable number falls back to slot 0 rather than to the nearest slot, and the log names
    // the key and the value found.
    EXPECT_EQ(menu.saveSlot, 0);
    EXPECT_TRUE(w.log().Contains("\"SaveSlot\" holds 7"));
}

/// Records the mount messages it receives, in order, in a list shared by every probe.
struct MountProbe : engine::Component {
    // Has to be set before a message arrives, as the handlers use it unchecked; the list must
    // outlive those messages.
    std::vector<std::string>* heard = nullptr;
    void Deactivate() { heard->push_back(gameObject().name() + " Deactivate"); }
    void DestroySelf() { heard->push_back(gameObject().name() + " DestroySelf"); }
    static void Describe(engine::TypeBuilder<MountProbe>& t) {
        // The messages are sent by name, so these strings must match the names the senders use.
        t.Method("Deactivate", &MountProbe::Deactivate).Method("DestroySelf", &MountProbe::DestroySelf);
    }
};

TEST_F(SaveMenu, LoadingWhileRidingDismountsThenRemovesTheMountsThenLoads) {
    w.Run(1);
    // A load from an empty slot does nothing, so there has to be a save before the mount messages
    // can be expected.
    menu.SaveData();
    std::vector<std::string> heard;
    player.AddComponent<MountProbe>().heard = &heard;
    engine::GameObject& horse = w.CreateObject("Horse");
    horse.SetTag("Mount");
    horse.AddComponent<MountProbe>().heard = &heard;
    // Together with an object tagged Mount, this is how the test sets up a rider.
    game::GameState::Of(w).freezePlayer = true;
    menu.LoadData();
    EXPECT_EQ(heard, (std::vector<std::string>{"Ann Deactivate", "Horse DestroySelf"}));
}

struct GameOver : Flow {
    game::GameOverC& over = MakeDeathBody();
    game::GameOverC& MakeDeathBody() {
        auto& g = w.CreateObject("DeathBody").AddComponent<game::GameOverC>();
        // Given before any frame runs, so the template is in place however early the retry is
        // called.
        g.player = PlayerTemplate();
        return g;
    }
};

TEST_F(GameOver, TheWindowShowsThreeSecondsAfterDeath) {
    w.RunFor(2.9);
    EXPECT_FALSE(over.menu);
    EXPECT_FALSE(testing_support::Shows(w, "Game Over"));
    // Brings the total to 3.1 s, just past the three seconds.
    w.RunFor(0.2);
    EXPECT_TRUE(over.menu);
    w.Run(1);
    EXPECT_TRUE(testing_support::Shows(w, "Game Over"));
    EXPECT_TRUE(w.input->cursorVisible());
}

TEST_F(GameOver, RetryMakesThePlayerAtTheRespawnPointWithTheStateAtDeath) {
    engine::GameObject& dying = Arrive("");
    auto& s = *dying.GetComponent<game::StatusC>();
    s.maxHealth = 150;
    s.addHP = 40;  // worn armour: the retry comes back at the base maximum
    s.CalculateStatus();
    game::WriteRespawnPoint(w.store(), {6, 1, 2});
    // The retry rebuilds the player from the store, so the state must be written while the dying
    // player still exists.
    s.SaveData();
    w.DestroyImmediate(&dying);
    engine::GameObject& goblin = w.CreateObject("Goblin");
    goblin.SetTag("Enemy");
    auto& ai = goblin.AddComponent<game::AIsetC>();
    w.RunFor(3.1);
    ASSERT_TRUE(testing_support::ClickText(w, "Retry"));
    engine::GameObject* player = w.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The player is put 0.2 above the respawn point, so a height of 1 becomes 1.2.
    EXPECT_EQ(Near(player->transform().position()), engine::vec3(6, 1.2f, 2));
    const auto& restored = *player->GetComponent<game::StatusC>();
    EXPECT_EQ(restored.level, 7);
    EXPECT_EQ(restored.characterName, "Ann");
    EXPECT_EQ(restored.characterId, 1);
    EXPECT_EQ(restored.health, 150);
    EXPECT_EQ(player->GetComponent<game::InventoryC>()->cash, 900);
    EXPECT_EQ(player->GetComponent<game::SkillWindowC>()->skill, (std::vector<int>{1, 2, 3, 4}))
        << "three shortcuts come back; the fourth keeps the template's";
    EXPECT_EQ(ai.followTarget.get(), player);
    EXPECT_EQ(w.FindWithTag("Player"), player);
    EXPECT_EQ(w.Find("DeathBody"), nullptr) << "the death body and its window are gone";
}

TEST_F(GameOver, RetryWithAPlayerStillAboutOnlyRemovesTheWindow) {
    engine::GameObject& alive = w.MakePlayer({0, 0, 0});
    w.RunFor(3.1);
    // Called directly instead of through the button. With a tagged player present, no second one
    // is made and only the death body goes.
    over.LoadData();
    w.Run(1);
    EXPECT_EQ(w.FindGameObjectsWithTag("Player"), std::vector<engine::GameObject*>{&alive});
    EXPECT_EQ(w.Find("DeathBody"), nullptr);
}

TEST_F(GameOver, WithNoRespawnPointTheRetryStandsAtTheOrigin) {
    // Called before any time has passed: the retry itself does not wait for the window. Without a
    // stored point it uses the origin, again raised by 0.2.
    over.LoadData();
    engine::GameObject* player = w.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Near(player->transform().position()), engine::vec3(0, 0.2f, 0));
}

TEST_F(Flow, TheEndingShowsAtOnceAndBackToTitleDropsThePlayerAndTheMountsAndLoadsTheTitle) {
    ASSERT_TRUE(w.LoadSceneNow("FlowMapA").ok());
    Arrive("");
    auto& ending = w.CreateObject("Ending").AddComponent<game::EndingC>();
    ending.lines = {"The warden is defeated."};
    engine::GameObject& horse = w.CreateObject("Horse");
    horse.SetTag("Mount");
    // Kept across loads on purpose, like the player: if both are gone on the title, the button
    // removed them and not the change of map.
    w.DontDestroyOnLoad(horse);
    w.Run(1);
    EXPECT_TRUE(testing_support::Shows(w, "The End"));
    EXPECT_TRUE(testing_support::Shows(w, "The warden is defeated."));
    EXPECT_TRUE(w.input->cursorVisible());
    ASSERT_TRUE(testing_support::ClickText(w, "Back to Title"));
    // The click only asks for the title; the scene changes during this frame.
    w.Run(1);
    EXPECT_EQ(w.activeScene().name, "FlowTitle");
    EXPECT_EQ(w.FindWithTag("Player"), nullptr);
    EXPECT_EQ(w.FindWithTag("Mount"), nullptr);
}

}  // namespace
