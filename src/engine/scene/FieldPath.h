#pragma once
// Reading and writing declared fields by path: "<object name or tag>.<Component>.<field>[.<nested>]",
// with list elements by index ("Player.StatusC.elementEffective.1.effective"). "Transform" gives
// position, rotation, eulerAngles, localPosition, localRotation, localEulerAngles and localScale,
// and reads one coordinate of them ("Player.Transform.position.x");
// "GameObject" gives name, tag, layer and active.

#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

class World;
class GameObject;

struct FieldAccess {
    FieldAccess(std::string failure = {}, Json read = nullptr) : error(std::move(failure)), value(std::move(read)) {}
    std::string error;  // empty on success
    Json value;         // what was read
    bool ok() const { return error.empty(); }
};

/// The live object named `nameOrTag` (active or not), else the first active object so tagged.
GameObject* FindByNameOrTag(World& world, std::string_view nameOrTag);

FieldAccess ReadField(World& world, std::string_view path);
/// Writes `value` in the content format of the field (references as { "object": name }).
FieldAccess WriteField(World& world, std::string_view path, const Json& value);

}  // namespace engine
