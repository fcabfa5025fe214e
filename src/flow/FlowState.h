#pragma once
// The game-flow state of one world, and the look-up of the player every flow component shares.
//
//   onLoadGame  set by the title when it continues a slot, cleared by the first spawner that
//               runs: the first map after "continue" does not move the player to its spawn
//               point (the save component places it at the saved position instead).

#include "engine/core/Subsystem.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class FlowState : public engine::Subsystem {
public:
    bool onLoadGame = false;

    static FlowState& Of(engine::World& world);
};

/// The object tagged "Player"; when a map that has its own scene player receives the persistent
/// one, the persistent one.
engine::GameObject* FindPlayer(engine::World& world);

}  // namespace game
