#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Destroys its object `duration` seconds after it enters the scene.
class DestroyObjectC : public engine::Component {
public:
    float duration = 1.5f;

    void Start() override;
    static void Describe(engine::TypeBuilder<DestroyObjectC>& t);
};

}  // namespace game
