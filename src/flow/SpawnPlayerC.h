#pragma once
// SpawnPlayerC: every map's spawner. When the map starts it places the persistent player (made
// on the title screen) at the spawn point named by the player's StatusC spawnPointName, records
// the respawn point, and removes the map's own cameras in favour of the one the player brings.
// A map entered with no player at all (started directly, as the scripted tour does) gets one
// from `player`.
//
// A map that has a player of its own in its scene data keeps it only while no persistent player
// exists: when the persistent one arrives, the scene's is removed so there is one player.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SpawnPlayerC : public engine::Component {
public:
    engine::Prefab player;
    engine::ObjectRef mainCam;

    /// The world's flag set by the title when continuing a slot.
    static bool& onLoadGame(engine::World& world);

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<SpawnPlayerC>& t);

private:
    void PlaceArrivingPlayer(engine::GameObject& arriving);
    void CreatePlayer();
};

}  // namespace game
