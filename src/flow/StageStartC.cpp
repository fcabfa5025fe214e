/*
 * Writes or restores the stage record as a stage begins, then turns on a tip picture. The
 * "Loadgame" marker decides between the two: when it is set the record is read back into the
 * player, otherwise the player's present state becomes the record. The marker is only read here,
 * not cleared.
 */
#include "flow/StageStartC.h"

#include "ai/AIsetC.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "flow/FlowState.h"
#include "flow/PlayerRecord.h"

namespace game {

void StageStartC::Describe(engine::TypeBuilder<StageStartC>& t) {
    t.Field("player", &StageStartC::player)
        .Field("tip", &StageStartC::tip)
        .Field("duration", &StageStartC::duration)
        .Field("show", &StageStartC::show)
        .Field("nativeSize", &StageStartC::nativeSize)
        .Method("SaveData", &StageStartC::SaveData)
        .Method("LoadGame", &StageStartC::LoadGame);
}

void PointMonstersAt(engine::World& world, engine::GameObject* player) {
    // Enemies without an AIsetC are passed over.
    for (engine::GameObject* monster : world.ObjectsWithTag("Enemy"))
        if (auto* ai = monster->GetComponent<AIsetC>()) ai->followTarget = player;
}

void StageStartC::Start() {
    if (!player) player = FindPlayer(world());
    const engine::SettingsStore* store = StoreOf(world(), "StageStartC");
    // Without a store this falls to SaveData, which returns without writing; the tip is shown
    // either way.
    if (store && store->GetInt(keys::kLoadgame) == keys::kMarker)
        LoadGame();
    else
        SaveData();
    show = true;
}

void StageStartC::SaveData() {
    const PlayerParts parts = PlayerParts::Of(player);
    engine::SettingsStore* store = StoreOf(world(), "StageStartC");
    if (!store) return;
    if (!parts) {
        world().log().Warning("StageStartC: no player with a StatusC; the stage record is not written");
        return;
    }
    WriteStageRecord(world(), *store, parts);
}

void StageStartC::LoadGame() {
    // Works on the player reference Start has filled; no new search is made here.
    const PlayerParts parts = PlayerParts::Of(player);
    const engine::SettingsStore* store = StoreOf(world(), "StageStartC");
    if (!store) return;
    if (!parts) {
        world().log().Warning("StageStartC: no player with a StatusC; the stage record is not restored");
        return;
    }
    RestoreRecord(world(), *store, RecordKeys::Stage(), RestoreRules::Stage(), parts);
    // Done only after a restore, so the monsters follow the player that now holds the restored
    // state.
    PointMonstersAt(world(), player);
    world().log().Info("Loaded");
}

void StageStartC::OnGUI() {
    if (!show) return;
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    // Leaves 20 units free at the right: for a width of 640 the picture runs from 320 to 620.
    gui->DrawTexture({nativeSize.x - 320, 5, 300, 204}, tip);
}

}  // namespace game
