#pragma once
// Reading and writing declared fields by path, for scripts, the summary and tools:
//
//   <object>.<Component>.<field>[.<nested field or list index>...][.x|.y|.z|.w]
//
// <object> is a name or tag ("Player"), the n-th live object of a name counted from 0
// ("Goblin[2]", in the order the world keeps them), or a path of names from a root
// ("Shop/Window"). Vector, colour and rectangle fields read and write one coordinate with a
// last part x, y, z, w (colours also r, g, b, a; rectangles x, y, width, height).
// Besides the declared fields:
//   - every component has "enabled";
//   - "Transform" gives position, rotation, eulerAngles, localPosition, localRotation,
//     localEulerAngles and localScale;
//   - "GameObject" gives name, tag, layer and active;
//   - "Animator" gives state (the current state of layer 0) and parameters.<name>;
//   - "Animation" gives currentClip (the playing state of most weight, null when none) and
//     playing (the names of the playing states).
// Roots registered with FieldRoots stand in for an object and component: "Time.timeScale" (the
// world's clock, only the time scale writable), and whatever the game adds ("GameState.freezeAll").
//
// Values read the way content writes them: enums by name, object references as
// { "object": name }, templates as { "template": name }. Compare() accepts an enum also by
// number and a reference also by bare name.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

class World;
class GameObject;
class Component;

struct FieldAccess {
    FieldAccess(std::string failure = {}, Json read = nullptr) : error(std::move(failure)), value(std::move(read)) {}
    std::string error;               // empty on success
    Json value;                      // what was read (after the write, for writes)
    const TypeDesc* type = nullptr;  // the declared type, when the path ends on a declared field
    bool ok() const { return error.empty(); }
};

/// Extra path roots: a name that stands for an object and component ("GameState"). The handler
/// gets the parts after the root and, for writes, the value.
class FieldRoots {
public:
    using Handler = std::function<FieldAccess(World&, std::span<const std::string_view> parts, const Json* write)>;

    /// Adds a root; "Time" is built in.
    FieldRoots();
    void Add(std::string name, Handler handler);
    const Handler* Find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> roots_;
};

/// The live object named `nameOrTag` (active or not), else the first active object so tagged.
GameObject* FindByNameOrTag(World& world, std::string_view nameOrTag);
/// As FindByNameOrTag, also taking "Name[index]" and "Root/Child" paths.
GameObject* FindObject(World& world, std::string_view selector);

FieldAccess ReadField(World& world, std::string_view path, const FieldRoots* roots = nullptr);
/// Writes `value` in the content format of the field (references as { "object": name }).
FieldAccess WriteField(World& world, std::string_view path, const Json& value, const FieldRoots* roots = nullptr);

/// The same for a field path inside one component ("stats.level", "enabled", "aim.x").
FieldAccess ReadComponentField(World& world, Component& component, std::string_view fieldPath);
FieldAccess WriteComponentField(World& world, Component& component, std::string_view fieldPath, const Json& value);

/// Compares `found` with `expected` under one of == != < <= > >= ~ (numbers within 0.01).
bool CompareJson(const Json& found, const std::string& op, const Json& expected, std::string& error);

/// Compares a value read from a field with an expected one under one of == != < <= > >= ~
/// (numbers within 0.01). With the field's type known, an enum also matches its number and a
/// reference its bare name. Arrays compare element by element.
bool CompareField(const FieldAccess& found, const std::string& op, const Json& expected, std::string& error);

}  // namespace engine
