#pragma once
// Values carried by messages by name and by the script runner.

#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Nothing, a flag, an integer, a float, a text, a 3-vector or an object.
using Value = std::variant<std::monostate, bool, int, float, std::string, vec3, GameObject*>;

/// A short human-readable rendering ("20", "1.5", "(0, 1, 0)", "Goblin"), for messages and checks.
std::string ToString(const Value& value);

}  // namespace engine
