#pragma once
// What the touch controls share: whether they are shown, the screen they are laid out on, and
// the player they act for.

#include "engine/core/Math.h"
#include "engine/scene/Handles.h"

namespace engine {
class World;
}

namespace game {

/// Whether the touch controls are shown: on phones, and on a desktop asked to show them. A
/// world without the application (a test) shows them.
bool TouchControlsShown(const engine::World& world);

/// The screen touches are reported on, in pixels.
engine::vec2 TouchScreenSize(const engine::World& world);

/// The player: `player` when set, otherwise the object tagged "Player", kept in `player`.
engine::GameObject* FindPlayer(engine::World& world, engine::ObjectRef& player);

}  // namespace game
