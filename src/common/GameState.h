#pragma once
// GameState: the game-wide state that every subsystem shares, one copy per world.
//
// The world outlives scene loads, so this state survives map transfers as the game needs; a new
// world (a new game process, a test) starts from the values below. Condition watchers read the
// event variables, the save data writes and restores them with each slot.
//
//   eventVar      event variables by event id (0..kEventVarCount-1), saved with each slot;
//   freezeAll     a conversation that does not pause time is open: characters hold still;
//   freezePlayer  the player rides a mount: player input, attacks and ailments stop;
//   interacting   a shop or crafting window is open;
//   playerId      the character id chosen on the title screen.

#include <array>

#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

namespace game {

class GameState : public engine::Subsystem {
public:
    static constexpr int kEventVarCount = 20;

    std::array<int, kEventVarCount> eventVar{};
    bool freezeAll = false;
    bool freezePlayer = false;
    bool interacting = false;
    int playerId = 0;

    /// True when `id` names an event variable.
    static constexpr bool IsEventId(int id) { return id >= 0 && id < kEventVarCount; }

    /// The world's game state; a world that has none yet gets one (every game world shares one).
    static GameState& Of(engine::World& world);
};

}  // namespace game
