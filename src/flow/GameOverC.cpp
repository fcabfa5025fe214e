/*
 * Waits out the delay in a routine, then shows a window offering a retry or an exit. A retry
 * builds a new player from the template, fills it from the carried-over record, points cameras and
 * monsters at it, and finally destroys this object, which closes the window.
 */
#include "flow/GameOverC.h"

#include "ads/Fb_AdManager.h"
#include "engine/app/Application.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "flow/PlayerRecord.h"
#include "flow/SaveLoadC.h"
#include "flow/StageStartC.h"

namespace game {

namespace {
constexpr float kRespawnRaise = 0.2f;  // the new player appears a little above the respawn point
}

void GameOverC::Describe(engine::TypeBuilder<GameOverC>& t) {
    t.Field("delay", &GameOverC::delay)
        .Field("player", &GameOverC::player)
        .Field("menu", &GameOverC::menu)
        .Field("lastPosition", &GameOverC::lastPosition)
        .Field("mainCam", &GameOverC::mainCam)
        .Field("oldPlayer", &GameOverC::oldPlayer)
        .Field("nativeSize", &GameOverC::nativeSize)
        .Method("Delay", &GameOverC::Delay)
        .Method("LoadData", &GameOverC::LoadData);
}

void GameOverC::Start() {
    StartRoutine(Delay(), "Delay");
}

engine::Routine GameOverC::Delay() {
    co_await engine::WaitSeconds(delay);
    menu = true;
    FreeCursor(world());
}

void GameOverC::OnGUI() {
    // Stays false until Delay has run its wait, so nothing is drawn before then.
    if (!menu) return;
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    const engine::vec2 centre = nativeSize / 2.0f;
    gui->Box({centre.x - 100, centre.y - 120, 200, 160}, engine::GuiContent("Game Over"));
    if (gui->Button({centre.x - 80, centre.y - 80, 160, 40}, engine::GuiContent("Retry"))) {
        ShowInterstitialAndLoadNext(world());
        LoadData();
    }
    if (gui->Button({centre.x - 80, centre.y - 20, 160, 40}, engine::GuiContent("Quit Game"))) {
        if (engine::GameObject* camera = world().FindWithTag("MainCamera")) {
            mainCam = camera;
            world().Destroy(camera);
        }
        if (auto* app = world().Get<engine::Application>()) app->Quit();
    }
}

void GameOverC::LoadData() {
    oldPlayer = world().FindWithTag("Player");
    // A player is already there, so a second one must not be made; only this object is removed.
    if (oldPlayer) {
        world().Destroy(&gameObject());
        return;
    }
    engine::SettingsStore* store = StoreOf(world(), "GameOverC");
    if (!store) return;
    lastPosition = ReadRespawnPoint(*store) + engine::vec3(0, kRespawnRaise, 0);
    engine::GameObject* copy = world().Instantiate(player, lastPosition, transform().rotation());
    const PlayerParts parts = PlayerParts::Of(copy);
    if (!parts) {
        world().log().Warning("GameOverC: the player template has no StatusC; nothing to retry with");
        // Without its parts the copy cannot take the record, so it is removed again. This object
        // stays, and the window with it.
        if (copy) world().Destroy(copy);
        return;
    }
    RestoreRecord(world(), *store, RecordKeys::CarriedOver(), RestoreRules::CarriedOver(), parts);
    PointCamerasAt(world(), copy);
    PointMonstersAt(world(), copy);
    // Comes last, once the new player is complete; the earlier failure returns leave the window
    // open.
    world().Destroy(&gameObject());
}

}  // namespace game
