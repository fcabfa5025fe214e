#pragma once
// MinimapOnOffC: switches the minimap camera on and off, by the key "m" or an on-screen button
// (OnOffCamera). It sits on the object tagged "Minimap", through which the attack controller
// and the loaders reach the minimap camera.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class MinimapOnOffC : public engine::Component {
public:
    engine::ObjectRef minimapCam;

    void OnOffCamera();

    void Update() override;

    static void Describe(engine::TypeBuilder<MinimapOnOffC>& t);
};

}  // namespace game
