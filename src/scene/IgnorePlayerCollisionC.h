#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

/// Stops its object's collider from colliding with the player's, once a player exists. A player
/// that replaces the first one later is not looked up again.
class IgnorePlayerCollisionC : public engine::Component {
public:
    engine::ObjectRef player;

    void Update() override;
    static void Describe(engine::TypeBuilder<IgnorePlayerCollisionC>& t);
};

}  // namespace game
