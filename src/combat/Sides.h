#pragma once
// Which characters a carrier of a side may hit, and small helpers shared by carriers and skills.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace game::sides {

/// A carrier shot by the player's side ("Player": the player and allies) hits monsters ("Enemy");
/// one shot by monsters hits the player and allies. Everything else is ignored.
inline bool IsOpponent(std::string_view shooterTag, const engine::GameObject& other) {
    if (shooterTag == "Player") return other.CompareTag("Enemy");
    if (shooterTag == "Enemy") return other.CompareTag("Player") || other.CompareTag("Ally");
    return false;
}

/// The unit direction from `from` to `to`; zero when they coincide.
inline engine::vec3 DirectionFromTo(engine::vec3 from, engine::vec3 to) {
    const engine::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : engine::vec3(0);
}

}  // namespace game::sides
