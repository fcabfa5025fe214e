#pragma once
// BulletShotC: a straight-flying projectile. It flies along its own rotation applied to
// `relativeDirection`, removes itself after `duration`, and is stopped by any wall whatever the
// carrier's penetrate setting.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class BulletShotC : public engine::Component {
public:
    float Speed = 20.0f;
    engine::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;
    std::string shooterTag = "Player";  // kept for content; the flight does not use it
    engine::Prefab hitEffect;           // taken from the carrier on start

    /// A collider of `other` entered the projectile: a wall ends its flight.
    void OnContact(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<BulletShotC>& t);
};

}  // namespace game
