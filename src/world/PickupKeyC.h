#pragma once
// PickupKeyC: a key lying in the world. When the player walks into its volume it counts one key
// on the GateC of `mainGate` and disappears.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class PickupKeyC : public engine::Component {
public:
    /// The object that carries the GateC this key opens.
    engine::ObjectRef mainGate;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PickupKeyC>& t);

private:
    bool taken_ = false;  // the key counts once, even if the player touches it twice in a frame
};

}  // namespace game
