#pragma once
// SetAnimationSpeedC: sets the playback speed of some clips of a clip-based model, once at setup.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "common/ClipPlayback.h"

namespace game {

class SetAnimationSpeedC : public engine::Component {
public:
    engine::ObjectRef model;
    std::vector<Clip> animations{Clip()};
    float speed = 1.5f;

    void Start() override;

    static void Describe(engine::TypeBuilder<SetAnimationSpeedC>& t);
};

}  // namespace game
