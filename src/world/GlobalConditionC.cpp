/*
 * Acts on an object when an event variable is high enough. Start() and Update() both lead to
 * CheckCondition(), which asks ConditionHolds() and then carries out `eventAction`. With
 * `destroyWhenPass` the first success also ends the watch; without it, `keepUpdate` repeats the
 * action each frame for as long as the condition holds.
 */
#include "world/GlobalConditionC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "common/GameState.h"

namespace game {

void GlobalConditionC::Describe(engine::TypeBuilder<GlobalConditionC>& t) {
    t.Field("eventId", &GlobalConditionC::eventId)
        .Field("conditionValue", &GlobalConditionC::conditionValue)
        .Field("targetObject", &GlobalConditionC::targetObject)
        .Field("eventAction", &GlobalConditionC::eventAction)
        .Field("sendMsgTo", &GlobalConditionC::sendMsgTo)
        .Field("keepUpdate", &GlobalConditionC::keepUpdate)
        .Field("checkFromStart", &GlobalConditionC::checkFromStart)
        .Field("destroyWhenPass", &GlobalConditionC::destroyWhenPass)
        .Method("CheckCondition", &GlobalConditionC::CheckCondition);
}

void GlobalConditionC::Start() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::Update() {
    if (keepUpdate) CheckCondition();
}

bool GlobalConditionC::ConditionHolds() {
    if (!GameState::IsEventId(eventId)) {
        // With `keepUpdate` this runs every frame, so repeating the warning would flood the log.
        if (!reportedBadId_)
            world().log().Warning(gameObject().name() + ": event id " + std::to_string(eventId) +
                                  " is outside the event variables (0 to 19)");
        reportedBadId_ = true;
        return false;
    }
    // With the defaults, eventVar[1] at 0 fails, while 1 and anything above it pass.
    return GameState::Of(world()).eventVar[eventId] >= conditionValue;
}

void GlobalConditionC::CheckCondition() {
    // A watcher that removed itself acts no more, even in the frame of its removal.
    if (gameObject().destroyPending() || !ConditionHolds()) return;
    engine::GameObject* target = targetObject.source();
    switch (eventAction) {
        case EvAction::Spawn: {
            engine::Transform& self = transform();
            engine::GameObject* copy = world().Instantiate(targetObject, self.position(), self.rotation());
            // The message goes to the new copy, not to the template it was made from.
            if (copy && !sendMsgTo.empty()) copy->SendMessage(sendMsgTo);
            break;
        }
        case EvAction::Enable:
            if (target) {
                target->SetActive(true);
                if (!sendMsgTo.empty()) target->SendMessage(sendMsgTo);
            }
            break;
        case EvAction::Delete:
            // `sendMsgTo` plays no part in this case.
            if (target) world().Destroy(target);
            break;
        case EvAction::None:
            if (target && !sendMsgTo.empty()) target->SendMessage(sendMsgTo);
            break;
    }
    // Reached even when Enable, Delete or None found no target, so a watcher without one still
    // removes itself.
    if (destroyWhenPass) world().Destroy(&gameObject());
}

}  // namespace game
