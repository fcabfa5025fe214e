#pragma once
// Spawning a damage carrier for an attack or skill: a copy of its template at the attack point,
// handed the attacker's values through the carrier's Setting(str, mag, tag, owner).

#include <string>

#include "engine/scene/Handles.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

/// Spawns `prefab` at the pose of `at` and calls Setting(str, mag, tag, owner) on it; a template
/// without a carrier to receive it is logged. Returns the copy (null when the template is unset).
engine::GameObject* SpawnDamageCarrier(engine::World& world, const engine::Prefab& prefab, const engine::Transform& at,
                                       int str, int mag, const std::string& tag, engine::GameObject& owner);

}  // namespace game
