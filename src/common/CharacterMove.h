#pragma once
// Walking and turning of monsters and patrolling characters.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

/// Moves `character` by `displacement` through its character controller (collide and slide); a
/// character without one does not move.
void MoveCharacter(engine::GameObject& character, engine::vec3 displacement);

/// Walks `character` at `velocity` units per second horizontally (its y is ignored) through its
/// character controller for this frame, falling under gravity while it is off the ground.
void WalkCharacter(engine::GameObject& character, engine::vec3 velocity);

/// Turns `who` about the vertical axis only, to look at `point` taken at its own height.
/// Nothing happens when the point is straight above or below.
void FaceLevel(engine::Transform& who, engine::vec3 point);

}  // namespace game
