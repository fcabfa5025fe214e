#pragma once
// The "travel" script step: takes the player to another map as a map transfer does, for scripts
// of maps without a teleporter on the way (and for a return to the title).
//
//   { "travel": "Field2", "spawnPoint": "SpawnFromField1" }
//
// The player (when there is one) gets `spawnPoint` as its arrival point, then the map loads; the
// step lasts until the new map has run its first frame. An unknown map fails the step.

namespace engine {
class ScriptRunner;
}

namespace game {

void AddTravelStep(engine::ScriptRunner& runner);

}  // namespace game
