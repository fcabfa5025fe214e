#pragma once
// ResetPlayerPositionC: a volume that puts the player back at `returnToPos` (a fall off the map,
// a dead end); the player's rotation stays as it was.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class ResetPlayerPositionC : public engine::Component {
public:
    /// The place the player is put back at.
    engine::ObjectRef returnToPos;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ResetPlayerPositionC>& t);
};

}  // namespace game
