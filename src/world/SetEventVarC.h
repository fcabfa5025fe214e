#pragma once
// SetEventVarC: raises an event variable when its object enters the scene. Placed on a death
// body (the boss's, say), it turns a defeat into a world event that condition watchers act on.

#include "engine/scene/Component.h"

namespace game {

class SetEventVarC : public engine::Component {
public:
    int eventId = 1;
    int value = 1;

    void Raise();

    void Start() override;

    static void Describe(engine::TypeBuilder<SetEventVarC>& t);
};

}  // namespace game
