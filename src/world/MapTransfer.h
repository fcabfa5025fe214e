#pragma once
// What the map transfers share: sending the player to a map by name.

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

/// Whether `map` names a scene that can be loaded; logs, naming `who`, when it does not.
bool MapExists(engine::World& world, const std::string& map, const std::string& who);

/// Writes `spawnPointName` into the player's StatusC (where the map's spawner will place it),
/// logging, naming `who`, when the player has none.
void NameArrivalPoint(engine::GameObject& player, const std::string& spawnPointName, const std::string& who);

}  // namespace game
