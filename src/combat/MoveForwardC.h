#pragma once
// MoveForwardC: the straight flight of a carrier without wall handling; removes its object after
// `duration`.

#include "engine/scene/Component.h"

namespace game {

class MoveForwardC : public engine::Component {
public:
    float Speed = 20.0f;
    engine::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;
    engine::vec3 absoluteDirection{0};  // the world direction of the last frame

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MoveForwardC>& t);
};

}  // namespace game
