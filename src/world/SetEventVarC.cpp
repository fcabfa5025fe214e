#include "world/SetEventVarC.h"

#include <algorithm>
#include <string>

#include "common/GameState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void SetEventVarC::Describe(engine::TypeBuilder<SetEventVarC>& t) {
    t.Field("eventId", &SetEventVarC::eventId)
        .Field("value", &SetEventVarC::value)
        .Method("Raise", &SetEventVarC::Raise);
}

void SetEventVarC::Start() {
    Raise();
}

void SetEventVarC::Raise() {
    if (!GameState::IsEventId(eventId)) {
        world().log().Warning(gameObject().name() + ": event id " + std::to_string(eventId) +
                              " is outside the event variables (0 to 19)");
        return;
    }
    // Only raises: a later, smaller event never undoes a step the story has taken.
    int& var = GameState::Of(world()).eventVar[eventId];
    var = std::max(var, value);
}

}  // namespace game
