/*
 * Gives a starting map its player. Start asks FindPlayer: a player who is already there is placed
 * and the map's spare cameras are removed, otherwise one is made from the prefab, and both paths
 * store the resulting position as the respawn point. The onLoadGame flag lives in FlowState and
 * holds back the move for a single arrival.
 */
#include "flow/SpawnPlayerC.h"

#include "combat/AttackTriggerC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "flow/FlowState.h"
#include "flow/PlayerRecord.h"
#include "movement/ARPGcameraC.h"
#include "status/StatusC.h"

namespace game {

void SpawnPlayerC::Describe(engine::TypeBuilder<SpawnPlayerC>& t) {
    t.Field("player", &SpawnPlayerC::player).Field("mainCam", &SpawnPlayerC::mainCam);
}

bool& SpawnPlayerC::onLoadGame(engine::World& world) {
    return FlowState::Of(world).onLoadGame;
}

void SpawnPlayerC::Awake() {
    // The flow state retires the map's scene player once the map has loaded.
    FlowState::Of(world());
}

void SpawnPlayerC::Start() {
    if (engine::GameObject* arriving = FindPlayer(world()))
        PlaceArrivingPlayer(*arriving);
    else
        CreatePlayer();
}

void SpawnPlayerC::PlaceArrivingPlayer(engine::GameObject& arriving) {
    engine::Transform& root = arriving.transform().root();
    const auto* status = arriving.GetComponent<StatusC>();
    engine::GameObject* spawnPoint =
        status && !status->spawnPointName.empty() ? world().Find(status->spawnPointName) : nullptr;
    bool& continuing = onLoadGame(world());
    // An empty or unknown spawn point name leaves the player where it stands, as does continuing a
    // slot.
    if (spawnPoint && !continuing)
        root.SetPositionAndRotation(spawnPoint->transform().position(), spawnPoint->transform().rotation());
    // Comes after the move, so the respawn point is where the player ended up.
    if (engine::SettingsStore* store = StoreOf(world(), "SpawnPlayerC")) WriteRespawnPoint(*store, root.position());
    // This is a reference into FlowState, so the next map uses its spawn point again.
    continuing = false;
    const auto* attack = arriving.GetComponent<AttackTriggerC>();
    engine::GameObject* ownCamera = attack ? attack->Maincam.get() : nullptr;
    // A player without a camera of its own still needs the map's, so none is destroyed.
    if (!ownCamera) return;
    for (engine::GameObject* camera : world().FindGameObjectsWithTag("MainCamera"))
        if (camera != ownCamera) world().Destroy(camera);
}

void SpawnPlayerC::CreatePlayer() {
    engine::GameObject* created = world().Instantiate(player, transform().position(), transform().rotation());
    if (!created) return;
    if (engine::GameObject* camera = world().FindWithTag("MainCamera")) {
        mainCam = camera;
        if (auto* rig = camera->GetComponent<ARPGcameraC>()) rig->target = created;
    }
    if (engine::SettingsStore* store = StoreOf(world(), "SpawnPlayerC"))
        WriteRespawnPoint(*store, created->transform().position());
    LockCursor(world());
}

}  // namespace game
