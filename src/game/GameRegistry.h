#pragma once
// The wiring of the whole game: every component class of the engine and of the game's
// subsystems, registered by name so content can use them.

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

/// Registers the engine's and the game's component classes.
void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace game
