#pragma once
// SaveLoadC: the in-game system menu ("Save Game", "Load Game", "Quit Game"), toggled with
// Escape (or the touch menu button), and the restore of a slot when the title continues a saved game. It writes and
// reads the slot record of the slot chosen on the title screen ("SaveSlot").
//
// A restored slot puts the player at the saved position in the saved map: the player's spawn
// point name is cleared on the way, so the spawner of the saved map leaves the player there.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SaveLoadC : public engine::Component {
public:
    bool autoLoad = false;
    engine::ObjectRef player;
    bool menu = false;
    engine::vec3 lastPosition{0, 0, 0};
    engine::ObjectRef mainCam;
    engine::ObjectRef oldPlayer;
    int saveSlot = 0;
    engine::vec2 nativeSize{640, 480};

    void SaveData();
    void LoadGame();
    void LoadData();
    void OnOffMenu();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<SaveLoadC>& t);

private:
    /// Moves the player to the slot's position (raised by 0.5) and loads the slot's map.
    void TravelToSavedPlace();
};

/// Points the main camera and the minimap camera at `player`; returns the main camera.
engine::GameObject* PointCamerasAt(engine::World& world, engine::GameObject* player);

}  // namespace game
