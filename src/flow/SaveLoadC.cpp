/*
 * Runs the in-game menu and moves the player's state between the running world and the slot record
 * that saveSlot picks. Start settles the slot and may restore it at once through LoadGame; after
 * that Escape toggles the menu, whose buttons reach SaveData and LoadData. Both load paths first
 * restore the record into the player's parts and then end in TravelToSavedPlace, which needs a
 * player and a store that its callers have already checked.
 */
#include "flow/SaveLoadC.h"

#include "flow/SettingsWindowC.h"

#include "common/GameState.h"
#include "common/LinkedField.h"
#include "common/WindowPause.h"
#include "engine/app/Application.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "flow/FlowState.h"
#include "flow/PlayerRecord.h"
#include "movement/ARPGcameraC.h"
#include "movement/MinimapCameraC.h"
#include "status/StatusC.h"

namespace game {

namespace {
constexpr float kSlotRaise = 0.5f;  // a restored player stands a little above the saved spot
}

void SaveLoadC::Describe(engine::TypeBuilder<SaveLoadC>& t) {
    t.Field("autoLoad", &SaveLoadC::autoLoad)
        .Field("player", &SaveLoadC::player)
        .Field("menu", &SaveLoadC::menu)
        .Field("lastPosition", &SaveLoadC::lastPosition)
        .Field("mainCam", &SaveLoadC::mainCam)
        .Field("oldPlayer", &SaveLoadC::oldPlayer)
        .Field("saveSlot", &SaveLoadC::saveSlot)
        .Field("nativeSize", &SaveLoadC::nativeSize)
        .Method("SaveData", &SaveLoadC::SaveData)
        .Method("LoadGame", &SaveLoadC::LoadGame)
        .Method("LoadData", &SaveLoadC::LoadData)
        .Method("OnOffMenu", &SaveLoadC::OnOffMenu);
}

// Either camera may be absent: a missing rig or minimap is skipped, and the result is null when no
// object carries the MainCamera tag.
engine::GameObject* PointCamerasAt(engine::World& world, engine::GameObject* player) {
    engine::GameObject* camera = world.FindWithTag("MainCamera");
    if (auto* rig = camera ? camera->GetComponent<ARPGcameraC>() : nullptr) rig->target = player;
    if (engine::GameObject* minimap = world.FindWithTag("Minimap")) {
        // The minimap toggle belongs to the HUD; its camera field is reached by name.
        LinkedField minimapCam;
        minimapCam.Bind(minimap, "MinimapOnOffC", "minimapCam");
        engine::GameObject* cameraObject = minimapCam.ReadObject();
        if (auto* follow = cameraObject ? cameraObject->GetComponent<MinimapCameraC>() : nullptr)
            follow->target = player;
    }
    return camera;
}

void SaveLoadC::OnEnable() {
    FlowState::Of(world()).systemMenu = this;
}

void SaveLoadC::OnDisable() {
    // Clears the shared pointer only while it still names this menu, so disabling an old menu
    // after a newer one was enabled keeps the newer registration.
    if (SaveLoadC*& current = FlowState::Of(world()).systemMenu; current == this) current = nullptr;
}

void SaveLoadC::Start() {
    if (!player) player = FindPlayer(world());
    engine::SettingsStore* store = StoreOf(world(), "SaveLoadC");
    if (!store) return;
    saveSlot = store->GetInt(keys::kSaveSlot);
    // With three slots, 0 to 2 pass; a stored 3 or -1 becomes 0 in the member only, and the store
    // keeps its value.
    if (saveSlot < 0 || saveSlot >= keys::kSlotCount) {
        world().log().Warning("SaveLoadC: \"SaveSlot\" holds " + std::to_string(saveSlot) +
                              ", not a slot; slot 0 is used");
        saveSlot = 0;
    }
    if (store->GetInt(keys::kLoadgame) == keys::kMarker || autoLoad) {
        LoadGame();
        // Consumes the marker so that a later Start does not restore again; this happens even when
        // LoadGame found no player. With autoLoad set the marker is left alone, since the load
        // does not depend on it.
        if (!autoLoad) store->SetInt(keys::kLoadgame, 0);
    }
}

void SaveLoadC::Update() {
    const auto* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown("escape")) OnOffMenu();
}

void SaveLoadC::OnOffMenu() {
    // Opening is refused while something else already holds the game paused, so the resume below
    // ends a pause that this method took itself.
    if (!menu && !GamePaused(world())) {
        menu = true;
        PauseForWindow(world());
    } else if (menu) {
        menu = false;
        ResumeFromWindow(world());
    }
}

void SaveLoadC::OnGUI() {
    if (!menu) return;
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    // Positions are in nativeSize units: a width of 640 puts the centre at 320 and the box from
    // 210 to 430.
    const float centre = nativeSize.x / 2;
    gui->Box({centre - 110, 130, 220, 240}, engine::GuiContent("Menu"));
    if (gui->Button({centre - 45, 185, 90, 40}, engine::GuiContent("Save Game"))) {
        SaveData();
        OnOffMenu();
    }
    if (gui->Button({centre - 45, 245, 90, 40}, engine::GuiContent("Load Game"))) {
        LoadData();
        OnOffMenu();
    }
    if (gui->Button({centre - 45, 305, 90, 40}, engine::GuiContent("Quit Game")))
        if (auto* app = world().Get<engine::Application>()) app->Quit();
    if (gui->Button({centre + 55, 135, 30, 30}, engine::GuiContent("X"))) OnOffMenu();
    if (gui->Button({centre - 105, 135, 70, 30}, engine::GuiContent("Settings"))) OpenSettingsWindow(world());
}

void SaveLoadC::SaveData() {
    // The player may not have existed yet when Start looked for it, so an empty reference is
    // filled here.
    if (!player) player = FindPlayer(world());
    const PlayerParts parts = PlayerParts::Of(player);
    engine::SettingsStore* store = StoreOf(world(), "SaveLoadC");
    if (!store) return;
    if (!parts) {
        world().log().Warning("SaveLoadC: no player with a StatusC; nothing is saved");
        return;
    }
    WriteSlotRecord(world(), *store, parts, saveSlot);
}

void SaveLoadC::LoadGame() {
    // Uses the player already held and does not search for one, so Start fills the reference
    // before calling this.
    const PlayerParts parts = PlayerParts::Of(player);
    engine::SettingsStore* store = StoreOf(world(), "SaveLoadC");
    if (!store) return;
    if (!parts) {
        world().log().Warning("SaveLoadC: no player with a StatusC; the slot is not restored");
        return;
    }
    RestoreRecord(world(), *store, RecordKeys::Slot(saveSlot), RestoreRules::SlotContinue(), parts);
    TravelToSavedPlace();
    world().log().Info("Loaded");
}

void SaveLoadC::LoadData() {
    engine::SettingsStore* store = StoreOf(world(), "SaveLoadC");
    if (!store) return;
    const RecordKeys k = RecordKeys::Slot(saveSlot);
    // A stored level below 1 ends the load before anything is touched, leaving the running game as
    // it was.
    if (store->GetInt(k.Scalar("PlayerLevel")) < 1) return;
    // Looked up afresh, replacing the held reference, so the cameras and the restore below work on
    // the player now in the world.
    player = FindPlayer(world());
    const PlayerParts parts = PlayerParts::Of(player);
    if (!parts) {
        world().log().Warning("SaveLoadC: no player with a StatusC; the slot is not restored");
        return;
    }
    mainCam = PointCamerasAt(world(), player);
    RestoreRecord(world(), *store, k, RestoreRules::SlotMenu(), parts);
    // The message goes to the root of the player's hierarchy, the same object that
    // TravelToSavedPlace moves.
    if (GameState::Of(world()).freezePlayer) player->transform().root().gameObject().SendMessage("Deactivate");
    for (engine::GameObject* mount : world().FindGameObjectsWithTag("Mount")) mount->SendMessage("DestroySelf");
    TravelToSavedPlace();
}

void SaveLoadC::TravelToSavedPlace() {
    engine::SettingsStore* store = StoreOf(world(), "SaveLoadC");
    const RecordKeys k = RecordKeys::Slot(saveSlot);
    // A saved height of 2.0 becomes 2.5 here; x and z are used as stored.
    lastPosition = {store->GetFloat(k.Scalar(keys::kPlayerX)), store->GetFloat(k.Scalar(keys::kPlayerY)) + kSlotRaise,
                    store->GetFloat(k.Scalar(keys::kPlayerZ))};
    engine::Transform& root = player->transform().root();
    root.SetPosition(lastPosition);
    if (auto* status = player->GetComponent<StatusC>()) status->spawnPointName.clear();
    // A negative index means there is no map to load, so the player is only moved within the
    // current one.
    const int scene = ReadSceneIndex(world(), *store, saveSlot);
    if (scene >= 0) world().LoadScene(scene);
    // Written again after the load call, so the saved spot stands even if loading moved the root.
    root.SetPosition(lastPosition);
}

}  // namespace game
