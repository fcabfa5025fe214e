/*
 * Adds one step to a quest in the player's log, either when the object starts or when the player
 * touches it, and leaves it to QuestStatC::Progress to decide whether the step counts.
 */
#include "world/QuestProgressiveC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/QuestStatC.h"

namespace game {

void QuestProgressiveC::Describe(engine::TypeBuilder<QuestProgressiveC>& t) {
    t.Field("questId", &QuestProgressiveC::questId)
        .Field("player", &QuestProgressiveC::player)
        .Field("type", &QuestProgressiveC::type);
}

void QuestProgressiveC::Start() {
    if (type != progressType::Auto) return;
    player = world().FindWithTag("Player");
    // The result is ignored: a step for a quest that is not in the log, or is already at its
    // finish value, is lost.
    if (QuestStatC* log = player ? player->GetComponent<QuestStatC>() : nullptr) log->Progress(questId);
}

void QuestProgressiveC::OnTriggerEnter(engine::Collider& other) {
    if (type != progressType::Trigger || counted_ || !other.gameObject().CompareTag("Player")) return;
    QuestStatC* log = other.gameObject().GetComponent<QuestStatC>();
    // A refused step leaves the object in place with counted_ unset, so the player can come back
    // to it after taking the quest.
    if (!log || !log->Progress(questId)) return;
    // Counted once: a second collider of the player touching it in the same frame adds nothing.
    counted_ = true;
    world().Destroy(&gameObject());
}

}  // namespace game
