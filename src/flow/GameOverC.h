#pragma once
// GameOverC: on the player's death body. `delay` seconds of game time after death it shows the
// "Game Over" window: "Retry" makes a new player at the respawn point with the state the player
// had when dying (the carried-over record), in the same map, without reloading it; "Quit Game"
// ends the application.

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class GameOverC : public engine::Component {
public:
    float delay = 3.0f;
    engine::Prefab player;
    bool menu = false;
    engine::vec3 lastPosition{0, 0, 0};
    engine::ObjectRef mainCam;
    engine::ObjectRef oldPlayer;
    engine::vec2 nativeSize{640, 480};

    engine::Routine Delay();
    void LoadData();

    void Start() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<GameOverC>& t);
};

}  // namespace game
