#pragma once
// PlayerZoneC: on a trigger collider. Keeps `target` active only while the player is inside the
// trigger. A body of water counts by height alone, over the whole map; kept inside a zone around
// its pond, it leaves a chasm elsewhere on the same map dry (the ground controls stay on down
// there, and the view is not tinted blue).

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerZoneC : public engine::Component {
public:
    engine::ObjectRef target;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PlayerZoneC>& t) { t.Field("target", &PlayerZoneC::target); }

private:
    void Show(bool inside);
};

}  // namespace game
