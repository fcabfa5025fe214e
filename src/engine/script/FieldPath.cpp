/*
 * Reads, writes and compares values in a running world through dotted text paths such as
 * "Player.Transform.position.y". Access splits the path, tries the named roots first, then finds
 * an object and a component and hands the remaining parts to the code for transforms, objects,
 * animation state or declared fields. The same JSON pointer, write, travels down all of these:
 * null means read, anything else is checked, stored and then read back, so a write reports what
 * the engine now holds. Bad paths and refused values come back as error text in the FieldAccess.
 * CompareField then judges a value that was read against an expected one, using the field's type
 * when it is known.
 */
#include "engine/script/FieldPath.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/ContentFile.h"
#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Yields one part more than there are dots, so even an empty path gives one empty part and callers
// may use parts[0] unchecked. The parts are views into `path`, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        // On the last part `dot` is npos, so the length is huge and substr cuts it at the end of
        // the text.
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Accepts digits alone: the parse must succeed and stop exactly at the end of the text. "12" gives
// 12, while "12a", "-1", an empty text and a number too large for size_t are refused.
bool ParseIndex(std::string_view text, std::size_t& index) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

/// Resolves references written in scripts against the running world.
class ScriptContext final : public LoadContext {
public:
    explicit ScriptContext(World& world) : world_(world) { file = "script"; }
    World* world() override { return &world_; }
    // References in scripts use the same selectors as the first part of a path, so "Enemy[1]" or
    // "Player/Model" works here as well. The type then decides whether the object found fits the
    // field.
    bool ResolveObject(void* field, const TypeDesc& type, const std::string& path) override {
        GameObject* target = FindObject(world_, path);
        if (!target) return Fail("no object \"" + path + "\"");
        std::string error;
        return type.assignObject(field, target, error) || Fail(error);
    }
    // `field` must point at a Prefab, as the cast below does no check. It is assigned after the
    // load has succeeded, so a failed load leaves the old value in place.
    bool ResolvePrefab(void* field, const std::string& name) override {
        Prefab prefab;
        if (LoadResult r = world_.LoadTemplate(name, prefab); !r.ok()) return Fail(r.error);
        *static_cast<Prefab*>(field) = prefab;
        return true;
    }

private:
    World& world_;
};

// Coordinates --------------------------------------------------------------------------------

/// The position of coordinate `name` in a value of `kind`, or -1.
int CoordinateIndex(TypeKind kind, std::string_view name) {
    static constexpr std::string_view kXyzw[] = {"x", "y", "z", "w"};
    static constexpr std::string_view kRgba[] = {"r", "g", "b", "a"};
    static constexpr std::string_view kRect[] = {"x", "y", "width", "height"};
    // `count` limits how much of the name table applies: with 2, "z" is not found and gives -1.
    auto find = [&](std::span<const std::string_view> names, int count) {
        for (int i = 0; i < count; ++i)
            if (names[i] == name) return i;
        return -1;
    };
    switch (kind) {
        case TypeKind::Vec2:
            return find(kXyzw, 2);
        case TypeKind::Vec3:
        // A rotation is addressed by three angles, so "w" is not a coordinate of it.
        case TypeKind::Rotation:
            return find(kXyzw, 3);
        case TypeKind::Vec4:
            return find(kXyzw, 4);
        // Colours answer to both sets of names: "g" and "y" each give index 1.
        case TypeKind::Color: {
            const int i = find(kRgba, 4);
            return i >= 0 ? i : find(kXyzw, 4);
        }
        case TypeKind::Rect:
            return find(kRect, 4);
        default:
            return -1;
    }
}

/// Reads (and, with `write`, replaces) one coordinate of a vector-like JSON array.
FieldAccess Coordinate(Json whole, int index, const Json* write,
                       const std::function<FieldAccess(const Json&)>& writeWhole) {
    // Callers must pass an index of 0 or more, since only the upper end is tested here. `whole` is
    // a copy, so nothing reaches the engine until writeWhole stores it.
    if (!whole.is_array() || index >= static_cast<int>(whole.size())) return {"no such coordinate"};
    if (!write) return {{}, whole[index]};
    if (!write->is_number()) return {"a coordinate takes a number, found " + write->dump()};
    whole[index] = *write;
    // The whole vector is stored even when one number changes, because setters and fromJson take
    // complete values. writeWhole returns the vector as read back, from which the one coordinate
    // is picked.
    FieldAccess done = writeWhole(whole);
    if (done.ok()) done.value = done.value[index];
    return done;
}

// Transform and GameObject -------------------------------------------------------------------

struct Property {
    // Matched exactly against the first part after "Transform".
    const char* name;
    vec3 (*get)(Transform&);
    // Takes all three components, so writing a single axis means reading the others through `get`
    // first.
    void (*set)(Transform&, vec3);
};

// Rotations are exchanged as Euler angles in both directions, so "rotation" and "eulerAngles" are
// two names for the same value, as are their local forms. A new entry needs a getter and a setter,
// both lambdas without captures so that they convert to function pointers.
const Property kTransformProperties[] = {
    {"position", [](Transform& t) { return t.position(); }, [](Transform& t, vec3 v) { t.SetPosition(v); }},
    {"rotation", [](Transform& t) { return t.eulerAngles(); }, [](Transform& t, vec3 v) { t.SetEulerAngles(v); }},
    {"eulerAngles", [](Transform& t) { return t.eulerAngles(); }, [](Transform& t, vec3 v) { t.SetEulerAngles(v); }},
    {"localPosition", [](Transform& t) { return t.localPosition(); },
     [](Transform& t, vec3 v) { t.SetLocalPosition(v); }},
    {"localRotation", [](Transform& t) { return t.localEulerAngles(); },
     [](Transform& t, vec3 v) { t.SetLocalEulerAngles(v); }},
    {"localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
     [](Transform& t, vec3 v) { t.SetLocalEulerAngles(v); }},
    {"localScale", [](Transform& t) { return t.localScale(); }, [](Transform& t, vec3 v) { t.SetLocalScale(v); }},
};

Json Vec(vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Needs at least one part, which Access ensures by asking for three in the full path. Writing 5 to
// position.y when the position is (1, 2, 3) builds [1, 5, 3], calls SetPosition with it and
// returns the y read back.
FieldAccess TransformProperty(Transform& t, std::span<const std::string_view> parts, const Json* write, World& world) {
    for (const Property& p : kTransformProperties) {
        if (parts[0] != p.name) continue;
        auto writeWhole = [&](const Json& value) -> FieldAccess {
            vec3 v;
            ScriptContext ctx(world);
            // Parses into a local first, so a malformed value is refused before the setter runs.
            if (!TypeOf<vec3>().fromJson(&v, value, ctx)) return {ctx.error()};
            p.set(t, v);
            return {{}, Vec(p.get(t))};
        };
        if (parts.size() == 2) {
            const int axis = CoordinateIndex(TypeKind::Vec3, parts[1]);
            if (axis < 0) return {"a Transform coordinate is x, y or z, not \"" + std::string(parts[1]) + "\""};
            return Coordinate(Vec(p.get(t)), axis, write, writeWhole);
        }
        if (parts.size() > 2) return {"Transform properties have no nested fields other than x, y and z"};
        return write ? writeWhole(*write) : FieldAccess{{}, Vec(p.get(t))};
    }
    return {"Transform has no property \"" + std::string(parts[0]) + "\""};
}

// In each branch the value's type is checked before the setter is called, and the result is taken
// from the object afterwards.
FieldAccess ObjectProperty(GameObject& o, std::span<const std::string_view> parts, const Json* write) {
    if (parts.size() != 1) return {"GameObject properties have no nested fields"};
    const std::string_view name = parts[0];
    // Dereferences `write`, so it may be called only on the write path.
    auto refuse = [&](const char* kind) {
        return FieldAccess{"GameObject." + std::string(name) + " takes " + kind + ", found " + write->dump()};
    };
    if (name == "name") {
        if (write && !write->is_string()) return refuse("a text");
        if (write) o.SetName(write->get<std::string>());
        return {{}, o.name()};
    }
    if (name == "tag") {
        if (write && !write->is_string()) return refuse("a text");
        if (write) o.SetTag(write->get<std::string>());
        return {{}, o.tag()};
    }
    if (name == "layer") {
        if (write && !write->is_number_integer()) return refuse("an integer");
        // The range is tested as a double, before narrowing to int, so a huge integer such as
        // 4294967297 is refused instead of possibly wrapping round to a valid layer.
        if (write && (write->get<double>() < 0 || write->get<double>() > 31)) return {"layer must be from 0 to 31"};
        if (write) o.SetLayer(write->get<int>());
        return {{}, o.layer()};
    }
    if (name == "active") {
        if (write && !write->is_boolean()) return refuse("true or false");
        if (write) o.SetActive(write->get<bool>());
        // Reads back activeInHierarchy rather than the flag just passed to SetActive, so the
        // result may differ from the value written.
        return {{}, o.activeInHierarchy()};
    }
    return {"GameObject has no property \"" + std::string(name) + "\""};
}

// Animation state ----------------------------------------------------------------------------

/// The properties a component offers beside its declared fields; nullopt when `parts` names none.
using PropertyAccess = std::optional<FieldAccess>;

// Returning nullopt means "not one of these names, try the declared fields"; returning an error
// ends the lookup. The names are tested before the machine, so declared fields of an Animator
// without a running controller stay reachable.
PropertyAccess AnimatorProperty(Animator& animator, std::span<const std::string_view> parts, const Json* write) {
    const bool state = parts.size() == 1 && parts[0] == "state";
    if (!state && (parts.size() != 2 || parts[0] != "parameters")) return std::nullopt;
    AnimatorStateMachine* machine = animator.machine();
    if (!machine) return FieldAccess{"the Animator has no running controller"};
    if (state) {
        if (write) return FieldAccess{"Animator.state is read only (send \"Play\" to change it)"};
        return FieldAccess{{}, std::string(machine->GetCurrentAnimatorStateInfo(0).name)};
    }
    const std::string name(parts[1]);
    // The parameter's declared type picks both the accepted JSON kind and the machine call, so a
    // script cannot set a parameter through the wrong setter.
    for (const AnimatorParameter& p : machine->controller().parameters) {
        if (p.name != name) continue;
        switch (p.type) {
            case AnimatorParameterType::Float:
                if (write && !write->is_number()) return FieldAccess{"parameter \"" + name + "\" takes a number"};
                if (write) machine->SetFloat(name, write->get<float>());
                return FieldAccess{{}, machine->GetFloat(name)};
            case AnimatorParameterType::Int:
                // Stricter than Float: 2 is accepted but 2.0 is not, whereas a Float parameter
                // takes either.
                if (write && !write->is_number_integer())
                    return FieldAccess{"parameter \"" + name + "\" takes an integer"};
                if (write) machine->SetInteger(name, write->get<int>());
                return FieldAccess{{}, machine->GetInteger(name)};
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                // A trigger is written as a boolean: true sets it and false resets it. It is read
                // back through GetBool, like a Bool.
                if (write && !write->is_boolean()) return FieldAccess{"parameter \"" + name + "\" takes true or false"};
                if (write && p.type == AnimatorParameterType::Trigger)
                    write->get<bool>() ? machine->SetTrigger(name) : machine->ResetTrigger(name);
                else if (write)
                    machine->SetBool(name, write->get<bool>());
                return FieldAccess{{}, machine->GetBool(name)};
        }
    }
    return FieldAccess{"the Animator has no parameter \"" + name + "\""};
}

// Both names are answered from one pass over the enabled states: "playing" lists their names and
// "currentClip" is the one with the greatest weight. With nothing enabled they read as an empty
// list and null.
PropertyAccess AnimationProperty(Animation& animation, std::span<const std::string_view> parts, const Json* write) {
    if (parts.size() != 1 || (parts[0] != "currentClip" && parts[0] != "playing")) return std::nullopt;
    if (write) return FieldAccess{"Animation." + std::string(parts[0]) + " is read only (send \"Play\" to change it)"};
    Json playing = Json::array();
    // Used after ForEachState returns, so it relies on the callback receiving references to states
    // that outlive the call. On equal weights the first state visited wins: weights 0.3, 0.7 and
    // 0.7 give the second.
    const AnimationState* strongest = nullptr;
    animation.player().ForEachState([&](const AnimationState& s) {
        if (!s.enabled) return;
        playing.push_back(s.name());
        if (!strongest || s.weight > strongest->weight) strongest = &s;
    });
    if (parts[0] == "playing") return FieldAccess{{}, playing};
    return FieldAccess{{}, strongest ? Json(strongest->name()) : Json(nullptr)};
}

// Declared fields ----------------------------------------------------------------------------

/// Walks `parts` through the declared fields of the record at `ptr`.
FieldAccess DeclaredField(World& world, void* ptr, const RecordDesc* record, std::span<const std::string_view> parts,
                          const Json* write) {
    // `ptr`, `type` and `record` move together: `type` describes what `ptr` points at, and is null
    // only while `ptr` is still the starting record. For "items.2.speed" the walk goes to the
    // list, then its element 2, then that element's field. `parts` must not be empty, or `type`
    // would still be null after the loop.
    const TypeDesc* type = nullptr;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (type && type->kind == TypeKind::List) {
            std::size_t index = 0;
            if (!ParseIndex(part, index)) return {"\"" + std::string(part) + "\" is not a list index"};
            // Writing through a path replaces existing elements and cannot grow the list: with
            // size 3 the last valid index is 2.
            if (index >= type->size(ptr))
                return {"index " + std::string(part) + " is past the end (size " + std::to_string(type->size(ptr)) +
                        ")"};
            ptr = type->at(ptr, index);
            type = type->element;
        } else if (type && i + 1 == parts.size() && CoordinateIndex(type->kind, part) >= 0) {
            // Kept in locals of their own for the callback, which converts the whole vector in
            // both directions while Coordinate swaps a single number. A coordinate must be the
            // last part, so "pos.x.y" ends in the "no nested fields" error.
            const TypeDesc* whole = type;
            void* field = ptr;
            return Coordinate(whole->toJson(field), CoordinateIndex(whole->kind, part), write,
                              [&](const Json& value) -> FieldAccess {
                                  ScriptContext ctx(world);
                                  if (!whole->fromJson(field, value, ctx)) return {ctx.error()};
                                  return {{}, whole->toJson(field)};
                              });
        } else {
            // `record` starts out set and can be null only after a part has been taken, so parts[i
            // - 1] exists here.
            if (!record) return {"\"" + std::string(parts[i - 1]) + "\" has no nested fields"};
            const FieldDesc* field = record->FindField(part);
            if (!field) return {record->name + " has no field \"" + std::string(part) + "\""};
            ptr = field->Of(ptr);
            type = field->type;
        }
        // Clearing `record` for other kinds is what stops the walk from going below a plain value.
        record = type->kind == TypeKind::Record ? type->record : nullptr;
    }
    if (write) {
        ScriptContext ctx(world);
        if (!type->fromJson(ptr, *write, ctx)) return {ctx.error()};
    }
    FieldAccess out{{}, type->toJson(ptr)};
    // Passed along so that CompareField can bring the expected value into the form this type reads
    // back.
    out.type = type;
    return out;
}

FieldAccess ComponentField(World& world, Component& component, std::span<const std::string_view> parts,
                           const Json* write) {
    // A component that declares its own "enabled" field keeps it; the built-in switch answers only
    // when there is none.
    if (parts.size() == 1 && parts[0] == "enabled" && !component.type().record().FindField("enabled")) {
        if (write && !write->is_boolean()) return {"enabled takes true or false, found " + write->dump()};
        if (write) component.SetEnabled(write->get<bool>());
        return {{}, component.enabled()};
    }
    PropertyAccess property;
    if (auto* animator = dynamic_cast<Animator*>(&component))
        property = AnimatorProperty(*animator, parts, write);
    else if (auto* animation = dynamic_cast<Animation*>(&component))
        property = AnimationProperty(*animation, parts, write);
    // An error from the animation code is also a set value and ends here; only nullopt goes on to
    // the declared fields.
    if (property) return *property;
    // Self supplies the address the walk starts from, which must belong to the same type
    // description as the record passed beside it.
    return DeclaredField(world, component.type().Self(&component), &component.type().record(), parts, write);
}

// Every path starting from text comes through here. Since the path is split at dots before the
// object is looked up, an object selector cannot contain one.
FieldAccess Access(World& world, std::string_view path, const Json* write, const FieldRoots* roots) {
    static const FieldRoots kBuiltInRoots;
    const std::vector<std::string_view> parts = Split(path);
    const std::span<const std::string_view> all(parts);
    // The caller's roots come before the built-in ones and so can replace "Time". Roots also win
    // over objects of the same name. They are tried before the length check below because
    // "Time.timeScale" has just two parts.
    for (const FieldRoots* r : {roots, &kBuiltInRoots})
        if (const FieldRoots::Handler* root = r ? r->Find(parts[0]) : nullptr) {
            if (parts.size() < 2) return {"\"" + std::string(parts[0]) + "\" needs a field after it"};
            return (*root)(world, all.subspan(1), write);
        }
    if (parts.size() < 3) return {"a field path is <object>.<Component>.<field>: \"" + std::string(path) + "\""};
    GameObject* o = FindObject(world, parts[0]);
    if (!o) return {"no object named or tagged \"" + std::string(parts[0]) + "\""};
    if (parts[1] == "Transform") return TransformProperty(o->transform(), all.subspan(2), write, world);
    if (parts[1] == "GameObject") return ObjectProperty(*o, all.subspan(2), write);
    // Takes the first component whose exact type name matches, skipping destroyed ones so that a
    // live component of the same type further on can be found. To reach another of the same type,
    // use ReadComponentField or WriteComponentField.
    for (const auto& c : o->components())
        if (!c->destroyed() && c->type().name() == parts[1]) return ComponentField(world, *c, all.subspan(2), write);
    return {"\"" + o->name() + "\" has no " + std::string(parts[1])};
}

FieldAccess TimeRoot(World& world, std::span<const std::string_view> parts, const Json* write) {
    Time& time = world.time();
    if (parts.size() != 1) return {"Time fields have no nested fields"};
    if (parts[0] == "timeScale") {
        // The number test comes first because the conversions after it need a number. Zero is
        // allowed and pauses fixed steps. The finite test is needed as well, since NaN is not
        // below 0.
        if (write && (!write->is_number() || write->get<double>() < 0 || !std::isfinite(write->get<double>())))
            return {"Time.timeScale takes a number of 0 or more, found " + write->dump()};
        if (write) time.timeScale = write->get<float>();
        return {{}, time.timeScale};
    }
    Json value;
    if (parts[0] == "time")
        value = time.time;
    else if (parts[0] == "unscaledTime")
        value = time.unscaledTime;
    else if (parts[0] == "deltaTime")
        value = time.deltaTime;
    else if (parts[0] == "frameCount")
        value = time.frameCount;
    else
        return {"Time has no field \"" + std::string(parts[0]) +
                "\" (timeScale, time, unscaledTime, deltaTime, "
                "frameCount)"};
    // Refused after the name has been looked up, so a misspelt field is reported as unknown rather
    // than as read only.
    if (write) return {"Time." + std::string(parts[0]) + " is read only"};
    return {{}, value};
}

// Comparison ---------------------------------------------------------------------------------

/// The expected value in the form `type` reads back, so "2" matches an enum named "Idle" = 2.
Json Normalised(const TypeDesc* type, const Json& expected) {
    // Values without a declared type, such as transform properties, roots and single coordinates,
    // are compared as given.
    if (!type) return expected;
    if (type->kind == TypeKind::Enum && expected.is_number_integer()) {
        for (const EnumEntry& e : type->enumEntries)
            if (e.value == expected.get<int>()) return e.name;
        // A number that matches no entry stays a number and will not equal the name the field
        // reads as.
        return expected;
    }
    // Shorthand for references: "Player" becomes {"object": "Player"}, the object form these
    // fields are compared in. Anything but a string, such as null or a full object, passes
    // through. Only the outermost value is converted, not the elements of a list.
    const bool reference = type->kind == TypeKind::ObjectRef || type->kind == TypeKind::ComponentRef;
    if (reference && expected.is_string()) return Json{{"object", expected}};
    if (type->kind == TypeKind::Prefab && expected.is_string()) return Json{{"template", expected}};
    if (type->kind == TypeKind::Asset && expected.is_string()) return Json{{"asset", expected}};
    return expected;
}

}  // namespace

// Every FieldRoots starts with "Time", including one a caller makes for its own roots.
FieldRoots::FieldRoots() {
    Add("Time", TimeRoot);
}

// Adding a name again replaces its handler, which is how "Time" can be overridden.
void FieldRoots::Add(std::string name, Handler handler) {
    roots_[std::move(name)] = std::move(handler);
}

// Returns a pointer to the stored handler, not a copy, or null when the name is not a root.
const FieldRoots::Handler* FieldRoots::Find(std::string_view name) const {
    auto it = roots_.find(name);
    return it == roots_.end() ? nullptr : &it->second;
}

// Names beat tags: an active object of that name comes first, then an inactive one, and tags are
// tried only when no object has the name. An inactive "Boss" is therefore chosen over an active
// object tagged "Boss".
GameObject* FindByNameOrTag(World& world, std::string_view nameOrTag) {
    auto named = world.ObjectsNamed(nameOrTag);
    for (GameObject* o : named)
        if (o->activeInHierarchy()) return o;
    if (!named.empty()) return named.front();
    return world.FindWithTag(nameOrTag);
}

// Takes a path with '/', a name with an index, or a plain name or tag. The index counts from 0
// over all live objects of that name, active or not, and the indexed form never falls back to
// tags.
GameObject* FindObject(World& world, std::string_view selector) {
    if (selector.find('/') != std::string_view::npos) return world.Find(selector);
    const std::size_t open = selector.find('[');
    // For an empty selector the first test already holds, so back() is not called on empty text.
    if (open == std::string_view::npos || selector.back() != ']') return FindByNameOrTag(world, selector);
    std::size_t index = 0;
    // For "Enemy[1]" the bracket is at 5 and the length is 8, so this takes 8 - 5 - 2 = 1
    // character, "1". The length cannot go below zero because ']' comes after '['. "Enemy[]"
    // leaves no digits and finds nothing.
    if (!ParseIndex(selector.substr(open + 1, selector.size() - open - 2), index)) return nullptr;
    auto named = world.ObjectsNamed(selector.substr(0, open));
    return index < named.size() ? named[index] : nullptr;
}

FieldAccess ReadField(World& world, std::string_view path, const FieldRoots* roots) {
    return Access(world, path, nullptr, roots);
}

FieldAccess WriteField(World& world, std::string_view path, const Json& value, const FieldRoots* roots) {
    return Access(world, path, &value, roots);
}

// Returns true when the comparison holds. `error` is filled in on failure and left alone on
// success.
bool CompareJson(const Json& found, const std::string& op, const Json& expected, std::string& error) {
    // Returns false so that it can end an expression: `ok || describe(op)` sets the message only
    // when the test fails.
    auto describe = [&](const char* how) {
        error = "expected " + std::string(how) + " " + JsonText(expected) + ", found " + JsonText(found);
        return false;
    };
    if (found.is_array() && expected.is_array()) {
        if (op != "==" && op != "~" && op != "!=") return describe(op.c_str());
        // Arrays match when their sizes and all their elements do, so "~" applies its tolerance to
        // each element separately. Element messages are dropped, as the final one shows both
        // arrays in full.
        bool same = found.size() == expected.size();
        for (std::size_t i = 0; same && i < found.size(); ++i) {
            std::string ignored;
            same = CompareJson(found[i], op == "!=" ? "==" : op, expected[i], ignored);
        }
        // Succeeds when exactly one of "the op is !=" and "the arrays match" is true: [1, 2] !=
        // [1, 3] gives same = false and passes, while == on the same arrays fails.
        return (op == "!=") != same ? true : describe(op.c_str());
    }
    if (found.is_number() && expected.is_number()) {
        // Both sides become doubles, so 1 equals 1.0. A value stored as a float may miss ==: a
        // timeScale written as 0.1 comes back slightly above 0.1, and "~" is the op for that.
        const double a = found.get<double>(), b = expected.get<double>();
        bool ok = false;
        if (op == "==")
            ok = a == b;
        else if (op == "!=")
            ok = a != b;
        else if (op == "<")
            ok = a < b;
        else if (op == "<=")
            ok = a <= b;
        else if (op == ">")
            ok = a > b;
        else if (op == ">=")
            ok = a >= b;
        else if (op == "~")
            ok = std::fabs(a - b) <= 0.01 + 1e-9;
        else
            return error = "unknown op \"" + op + "\"", false;
        return ok || describe(op.c_str());
    }
    // Text, booleans, null, objects and values of differing kinds can only be equal or unequal;
    // any other op fails, "~" included.
    if (op == "==") return found == expected || describe("==");
    if (op == "!=") return found != expected || describe("!=");
    return describe(op.c_str());
}

// The path starts at the field, as in "speed" or "target.x", because the component is already
// known. Roots and object lookup are not involved.
FieldAccess ReadComponentField(World& world, Component& component, std::string_view fieldPath) {
    const std::vector<std::string_view> parts = Split(fieldPath);
    return ComponentField(world, component, parts, nullptr);
}

FieldAccess WriteComponentField(World& world, Component& component, std::string_view fieldPath, const Json& value) {
    const std::vector<std::string_view> parts = Split(fieldPath);
    return ComponentField(world, component, parts, &value);
}

// Looks at found.value without testing ok(), so callers should handle a failed read first or its
// error text is lost.
bool CompareField(const FieldAccess& found, const std::string& op, const Json& expected, std::string& error) {
    return CompareJson(found.value, op, Normalised(found.type, expected), error);
}

}  // namespace engine
