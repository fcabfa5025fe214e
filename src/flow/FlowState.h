#pragma once
// The game-flow state of one world, and the look-up of the player every flow component shares.
//
//   onLoadGame  set by the title when it continues a slot, cleared by the first spawner that
//               runs: the first map after "continue" does not move the player to its spawn
//               point (the save component places it at the saved position instead).
//
// After each map load it also retires the map's own scene player when the persistent one has
// arrived (before anything in the map starts, so the scene player never sets up its camera or
// interface): there is one player. What the map wired to its scene player goes to the arriving
// one: the allies that served it and the on-screen touch sticks.

#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class FlowState : public engine::Subsystem {
public:
    explicit FlowState(engine::World& world) : world_(world) {}

    bool onLoadGame = false;

    static FlowState& Of(engine::World& world);

    void SceneLoaded() override;

private:
    void HandAlliesOver(const std::vector<engine::GameObject*>& retired, engine::GameObject& arriving);
    static void HandTouchSticksOver(engine::GameObject& retired, engine::GameObject& arriving);

    engine::World& world_;
};

/// The object tagged "Player"; when a map that has its own scene player receives the persistent
/// one, the persistent one.
engine::GameObject* FindPlayer(engine::World& world);

}  // namespace game
