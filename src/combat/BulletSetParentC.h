#pragma once
// BulletSetParentC: a hit volume that moves with its shooter (a sword swing, a breath). On start
// it attaches itself to the shooter, lines up with the shooter's depth and removes itself after
// `duration`; walls stop it unless its own `penetrate` is set.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class BulletSetParentC : public engine::Component {
public:
    float duration = 1.0f;
    bool penetrate = false;    // passes through walls
    engine::Prefab hitEffect;  // taken from the carrier on start
    bool setRotation = false;
    engine::vec3 rotationSetTo{0};  // Euler degrees, applied when setRotation

    /// A collider of `other` entered the volume: a wall ends it unless it penetrates.
    void OnContact(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;

    void Start() override;

    static void Describe(engine::TypeBuilder<BulletSetParentC>& t);
};

}  // namespace game
