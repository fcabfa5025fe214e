#pragma once
// StageStartC: when a map starts it writes the stage record (the player's state on arrival), or,
// while a saved game is being continued ("Loadgame" 10), restores it; then it shows the map's
// tip picture at the top of the screen for as long as the map runs.

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class StageStartC : public engine::Component {
public:
    engine::ObjectRef player;
    engine::Asset<engine::Texture> tip;
    float duration = 8;
    bool show = false;
    engine::vec2 nativeSize{640, 480};

    void SaveData();
    void LoadGame();

    void Start() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<StageStartC>& t);
};

/// Points every monster at `player` (after a restore or a retry).
void PointMonstersAt(engine::World& world, engine::GameObject* player);

}  // namespace game
