#pragma once
// The "summary" script step: a few labelled lines about a scripted run (the tour), kept for the
// game to print when the script has passed.
//
//   { "summary": [ { "label": "Level reached", "value": "Player.StatusC.level" },
//                  { "label": "Monsters defeated", "count": "GoblinBody" },
//                  { "label": "Skills cast", "text": "Fireball, Poison Cloud" } ] }
//
// "value" reads a field path, "count" counts the live objects with that name or tag (as
// "expectCount" does), "stored" shows a value a "store" step kept (for a run that ends where
// the object is gone, such as back on the title) and "text" is written as it stands, for what the script's own checks
// have already shown. Each entry becomes one line "<label>: <what was found>". The step takes no frame of its own; a
// path that cannot be read fails it.

#include <string>
#include <vector>

namespace engine {
class ScriptRunner;
}

namespace game {

/// Registers the step; its lines are appended to `lines`.
void AddSummaryStep(engine::ScriptRunner& runner, std::vector<std::string>& lines);

}  // namespace game
