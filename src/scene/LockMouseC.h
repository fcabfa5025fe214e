#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Locks the mouse cursor to the window and hides it when the scene starts.
class LockMouseC : public engine::Component {
public:
    void Start() override;
    static void Describe(engine::TypeBuilder<LockMouseC>&) {}
};

}  // namespace game
