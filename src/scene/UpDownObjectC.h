#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Moves its object along its own axes, turning back every `duration` seconds.
class UpDownObjectC : public engine::Component {
public:
    float moveX = 0, moveY = 5, moveZ = 0;
    /// Seconds run since the last turn.
    float wait = 0;
    float duration = 1;

    void Update() override;
    static void Describe(engine::TypeBuilder<UpDownObjectC>& t);
};

}  // namespace game
