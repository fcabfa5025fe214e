/*
 * Turns a touch by an object tagged "Player" into a stored respawn point. OnTriggerEnter() keeps
 * the touching object in `player` and calls SaveData(), which works from that field, so a direct
 * call needs it set beforehand. Each save overwrites the same four settings, so the latest one
 * wins.
 */
#include "world/CheckPointC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"

namespace game {

namespace {
constexpr int kRespawnAtCheckPoint = 10;  // "PreviousSave": the respawn point is a checkpoint's
}  // namespace

void CheckPointC::Describe(engine::TypeBuilder<CheckPointC>& t) {
    t.Field("player", &CheckPointC::player).Method("SaveData", &CheckPointC::SaveData);
}

void CheckPointC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = &other.gameObject();
    SaveData();
}

void CheckPointC::SaveData() {
    const std::string who = gameObject().name() + ".CheckPointC";
    engine::Settings* settings = world().Get<engine::Settings>();
    // With both missing, the log names the player, since `player` alone picks the text.
    if (!player || !settings) {
        world().log().Error(who + (player ? ": no settings store to write the respawn point to"
                                          : ": no player whose position to record"));
        return;
    }
    // One frame's writes commit together, so the point lands whole.
    const engine::vec3 at = player->transform().position();
    engine::SettingsStore& store = settings->store();
    store.SetInt("PreviousSave", kRespawnAtCheckPoint);
    // A player at (3, 0, -7) leaves PlayerX 3, PlayerY 0 and PlayerZ -7.
    store.SetFloat("PlayerX", at.x);
    store.SetFloat("PlayerY", at.y);
    store.SetFloat("PlayerZ", at.z);
    world().log().Info("Saved");
}

}  // namespace game
