/*
 * Applies one of four operations to a configured object while a quest's counter lies in a window.
 * Start and outside callers enter through CheckCondition, which picks the operation from `by`.
 * Each operation tests QuestInRange itself, so one called directly by its registered name is gated
 * as well. The three that act on an existing object resolve it through SceneTarget, while Spawn
 * hands the prefab to the world.
 */
#include "world/SpawnFromQuestC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/QuestStatC.h"

namespace game {

void SpawnFromQuestC::Describe(engine::TypeBuilder<SpawnFromQuestC>& t) {
    t.Field("questId", &SpawnFromQuestC::questId)
        .Field("spawnObject", &SpawnFromQuestC::spawnObject)
        .Field("progressAbove", &SpawnFromQuestC::progressAbove)
        .Field("progressBelow", &SpawnFromQuestC::progressBelow)
        .Field("player", &SpawnFromQuestC::player)
        .Field("by", &SpawnFromQuestC::by)
        .Method("CheckCondition", &SpawnFromQuestC::CheckCondition)
        .Method("Spawn", &SpawnFromQuestC::Spawn)
        .Method("Activate", &SpawnFromQuestC::Activate)
        .Method("Deactivate", &SpawnFromQuestC::Deactivate)
        .Method("DeleteObj", &SpawnFromQuestC::DeleteObj);
}

void SpawnFromQuestC::Start() {
    CheckCondition();
}

void SpawnFromQuestC::CheckCondition() {
    switch (by) {
        case SpawmQType::Instantiate:
            Spawn();
            break;
        case SpawmQType::Active:
            Activate();
            break;
        case SpawmQType::Deactivate:
            Deactivate();
            break;
        case SpawmQType::Destroy:
            DeleteObj();
            break;
    }
}

bool SpawnFromQuestC::QuestInRange() {
    // The player found by tag is kept in the field, so the search is repeated only while the
    // reference is empty.
    if (!player) player = world().FindWithTag("Player");
    QuestStatC* log = player ? player->GetComponent<QuestStatC>() : nullptr;
    if (!log || !log->CheckQuestSlot(questId)) return false;
    const int progress = log->CheckQuestProgress(questId);
    // The lower bound is inclusive and the upper one exclusive: with 2 and 5, progress 2 to 4
    // passes and 5 does not.
    return progressAbove <= progress && progress < progressBelow;
}

engine::GameObject* SpawnFromQuestC::SceneTarget() {
    engine::GameObject* target = spawnObject.source();
    if (target && !target->isTemplate()) return target;
    world().log().Error(gameObject().name() + ".SpawnFromQuestC: " +
                        (target ? "a template is not an object of the scene to act on" : "no object to act on"));
    return nullptr;
}

void SpawnFromQuestC::Spawn() {
    if (!QuestInRange()) return;
    const engine::Transform& self = transform();
    // Instantiate may return null, so the source's name is read only once a copy exists.
    if (engine::GameObject* copy = world().Instantiate(spawnObject, self.position(), self.rotation()))
        copy->SetName(spawnObject.source()->name());
}

void SpawnFromQuestC::Activate() {
    if (!QuestInRange()) return;
    if (engine::GameObject* target = SceneTarget()) target->SetActive(true);
}

void SpawnFromQuestC::Deactivate() {
    if (!QuestInRange()) return;
    if (engine::GameObject* target = SceneTarget()) target->SetActive(false);
}

void SpawnFromQuestC::DeleteObj() {
    if (!QuestInRange()) return;
    if (engine::GameObject* target = SceneTarget()) world().Destroy(target);
}

}  // namespace game
