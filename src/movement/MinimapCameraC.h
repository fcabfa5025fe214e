#pragma once
// MinimapCameraC: keeps the minimap camera above the player, following the player's horizontal
// position at the camera's own height. Without a target it takes the object tagged "Player".
// While a window pauses the game the minimap's camera does not draw.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class MinimapCameraC : public engine::Component {
public:
    engine::ObjectRef target;

    void Update() override;

    static void Describe(engine::TypeBuilder<MinimapCameraC>& t) { t.Field("target", &MinimapCameraC::target); }
};

}  // namespace game
