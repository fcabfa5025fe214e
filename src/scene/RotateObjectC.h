#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Spins its object about its own axes, degrees per second.
class RotateObjectC : public engine::Component {
public:
    float rotateX = 0, rotateY = 5, rotateZ = 0;

    void Update() override;
    static void Describe(engine::TypeBuilder<RotateObjectC>& t);
};

}  // namespace game
