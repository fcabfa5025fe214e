#pragma once
// DontDestroyOnloadC: keeps its object across map loads from the moment it is created. On the
// player it also keeps the camera the player brings (the attack controller's Maincam, made
// when the player first starts in a map), so player and camera travel together.

#include "engine/scene/Component.h"

namespace game {

class DontDestroyOnloadC : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<DontDestroyOnloadC>&) {}
};

}  // namespace game
