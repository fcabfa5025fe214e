#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

/// Leaves its parent and survives map loads, but never outlives the player.
class Unparent : public engine::Component {
public:
    engine::ObjectRef player;

    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<Unparent>& t);
};

}  // namespace game
