#pragma once
// WaterZoneC: on a trigger round a pond. A body of water counts by height alone, over the whole
// map; this keeps the `water` object (the one with the UnderwaterC) active only while the player
// is inside the trigger, so that a chasm elsewhere on the same map stays dry: the ground controls
// stay on down there and the view is not tinted. A player taken out of the zone while the water
// still holds him (a retry or a teleporter in mid-swim) is first handed back to his ground
// controls by the water itself; only then does it switch off.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class WaterZoneC : public engine::Component {
public:
    engine::ObjectRef water;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<WaterZoneC>& t) { t.Field("water", &WaterZoneC::water); }

private:
    /// Switches the water off unless the player is inside or still in its hands.
    void SwitchOffWhenFree();

    bool playerInside_ = false;
};

}  // namespace game
