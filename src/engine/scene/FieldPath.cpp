/*
 * Reads and writes single values in a running world, addressed by dotted text paths and exchanged
 * as JSON. ReadField and WriteField both go through Access, which splits the path, finds the
 * object, and then handles Transform, GameObject or a reflected component. Component fields are
 * reached by walking type descriptions alongside a raw pointer, so nested records and list
 * elements need no code of their own. Writes return the value read back afterwards, and failures
 * come back as a message in the FieldAccess.
 */
#include "engine/scene/FieldPath.h"

#include <charconv>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

// Keeps empty parts: "a..b" gives "a", "" and "b", and an empty path gives one empty part. The
// views point into `path`, which must outlive them. An object whose name contains a dot cannot be
// addressed, as the name is split too.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        // On the last part `dot` is npos, so the count is huge and substr cuts it at the end of
        // the path.
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

/// Resolves references written in scripts against the running world.
class ScriptContext final : public LoadContext {
public:
    explicit ScriptContext(World& world) : world_(world) { file = "script"; }
    World* world() override { return &world_; }
    bool ResolveObject(void* field, const TypeDesc& type, const std::string& path) override {
        GameObject* target = world_.Find(path);
        // The world's own path lookup has precedence; the looser name or tag search is only a
        // fallback.
        if (!target) target = FindByNameOrTag(world_, path);
        if (!target) return Fail("no object \"" + path + "\"");
        std::string error;
        return type.assignObject(field, target, error) || Fail(error);
    }
    bool ResolvePrefab(void* field, const std::string& name) override {
        // Loaded into a local first, so a failed load leaves the field as it was.
        Prefab prefab;
        if (LoadResult r = world_.LoadTemplate(name, prefab); !r.ok()) return Fail(r.error);
        *static_cast<Prefab*>(field) = prefab;
        return true;
    }

private:
    World& world_;
};

struct Property {
    const char* name;
    Json (*get)(Transform&);
    void (*set)(Transform&, vec3);
};

Json Vec(vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// One row per property name, searched in order by TransformProperty. Every value travels as three
// numbers; "rotation" is an alias of "eulerAngles", and "localRotation" of "localEulerAngles".
const Property kTransformProperties[] = {
    {"position", [](Transform& t) { return Vec(t.position()); }, [](Transform& t, vec3 v) { t.SetPosition(v); }},
    {"rotation", [](Transform& t) { return Vec(t.eulerAngles()); }, [](Transform& t, vec3 v) { t.SetEulerAngles(v); }},
    {"eulerAngles", [](Transform& t) { return Vec(t.eulerAngles()); },
     [](Transform& t, vec3 v) { t.SetEulerAngles(v); }},
    {"localPosition", [](Transform& t) { return Vec(t.localPosition()); },
     [](Transform& t, vec3 v) { t.SetLocalPosition(v); }},
    {"localRotation", [](Transform& t) { return Vec(t.localEulerAngles()); },
     [](Transform& t, vec3 v) { t.SetLocalEulerAngles(v); }},
    {"localEulerAngles", [](Transform& t) { return Vec(t.localEulerAngles()); },
     [](Transform& t, vec3 v) { t.SetLocalEulerAngles(v); }},
    {"localScale", [](Transform& t) { return Vec(t.localScale()); }, [](Transform& t, vec3 v) { t.SetLocalScale(v); }},
};

FieldAccess TransformProperty(Transform& t, std::string_view name, const Json* write, World& world) {
    for (const Property& p : kTransformProperties) {
        if (name != p.name) continue;
        if (!write) return {{}, p.get(t)};
        vec3 v;
        ScriptContext ctx(world);
        // Converted into a local before the setter runs, so JSON that does not convert leaves the
        // transform unchanged.
        if (!TypeOf<vec3>().fromJson(&v, *write, ctx)) return {ctx.error()};
        p.set(t, v);
        // Read back through the getter, so the caller gets what the transform now reports rather
        // than its own input.
        return {{}, p.get(t)};
    }
    return {"Transform has no property \"" + std::string(name) + "\""};
}

FieldAccess ObjectProperty(GameObject& o, std::string_view name, const Json* write) {
    if (name == "name") {
        if (write && write->is_string()) o.SetName(write->get<std::string>());
        return {{}, o.name()};
    }
    if (name == "tag") {
        if (write && write->is_string()) o.SetTag(write->get<std::string>());
        return {{}, o.tag()};
    }
    if (name == "layer") {
        if (write && write->is_number_integer()) {
            // Compared as a double because a large JSON integer, such as 5000000000, may not fit
            // an int; the cast below runs only for 0 to 31.
            const double layer = write->get<double>();
            if (layer < 0 || layer > 31) return {"layer must be from 0 to 31"};
            o.SetLayer(static_cast<int>(layer));
        }
        return {{}, o.layer()};
    }
    if (name == "active") {
        if (write && write->is_boolean()) o.SetActive(write->get<bool>());
        // Reports the state in the hierarchy, which can differ from the value just passed to
        // SetActive.
        return {{}, o.activeInHierarchy()};
    }
    return {"GameObject has no property \"" + std::string(name) + "\""};
}

// A null `write` means read only. Transform and GameObject are handled first, as they are not
// looked up among the object's components.
FieldAccess Access(World& world, std::string_view path, const Json* write) {
    const std::vector<std::string_view> parts = Split(path);
    if (parts.size() < 3) return {"a field path is <object>.<Component>.<field>: \"" + std::string(path) + "\""};
    GameObject* o = FindByNameOrTag(world, parts[0]);
    if (!o) return {"no object named or tagged \"" + std::string(parts[0]) + "\""};
    if (parts[1] == "Transform") {
        if (parts.size() == 4 && !write) {
            // One coordinate of a vector property, for checks that allow a tolerance.
            const std::string_view axes = "xyz";
            // The length check keeps an empty part from being indexed and "xy" from passing as x.
            // For "Hero.Transform.position.y" the axis is 1, which picks the second number of the
            // array.
            const std::size_t axis = parts[3].size() == 1 ? axes.find(parts[3][0]) : std::string_view::npos;
            if (axis == std::string_view::npos)
                return {"a Transform coordinate is x, y or z: \"" + std::string(path) + "\""};
            FieldAccess whole = TransformProperty(o->transform(), parts[2], nullptr, world);
            return whole.ok() ? FieldAccess{{}, whole.value[axis]} : whole;
        }
        if (parts.size() != 3) return {"Transform properties have no nested fields other than x, y and z"};
        return TransformProperty(o->transform(), parts[2], write, world);
    }
    if (parts[1] == "GameObject") {
        if (parts.size() != 3) return {"GameObject properties have no nested fields"};
        return ObjectProperty(*o, parts[2], write);
    }
    Component* component = nullptr;
    // The first live component of that type is taken; further ones of the same type on the object
    // cannot be reached by a path.
    for (const auto& c : o->components())
        if (!c->destroyed() && c->type().name() == parts[1]) {
            component = c.get();
            break;
        }
    if (!component) return {"\"" + o->name() + "\" has no " + std::string(parts[1])};

    void* ptr = component->type().Self(component);
    const RecordDesc* record = &component->type().record();
    const TypeDesc* type = nullptr;
    // `ptr`, `type` and `record` move together, one path part per turn. With
    // "Hero.Bag.items.2.count", "items" leads to a list, "2" moves to its third element, and
    // "count" is looked up in that element's record. `type` is null on the first turn, so the
    // first part is taken as a field name.
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (type && type->kind == TypeKind::List) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number: "2x" stops early, "-1" does not parse as unsigned,
            // and a number too large for size_t sets `ec`.
            if (ec != std::errc() || end != part.data() + part.size())
                return {"\"" + std::string(part) + "\" is not a list index"};
            if (index >= type->size(ptr))
                return {"index " + std::string(part) + " is past the end (size " + std::to_string(type->size(ptr)) +
                        ")"};
            ptr = type->at(ptr, index);
            type = type->element;
        } else {
            if (!record) return {"\"" + std::string(parts[i - 1]) + "\" has no nested fields"};
            const FieldDesc* field = record->FindField(part);
            if (!field) return {record->name + " has no field \"" + std::string(part) + "\""};
            ptr = field->Of(ptr);
            type = field->type;
        }
        // Null for anything but a record, which makes a further part fail above unless the value
        // is a list.
        record = type->kind == TypeKind::Record ? type->record : nullptr;
    }
    if (write) {
        ScriptContext ctx(world);
        // Converts straight into the live field, with ScriptContext resolving object and prefab
        // references against this world.
        if (!type->fromJson(ptr, *write, ctx)) return {ctx.error()};
    }
    return {{}, type->toJson(ptr)};
}

}  // namespace

// An active object with the name wins, then the first inactive one, and only then the tag. So an
// inactive object named "Boss" is chosen over an active one merely tagged "Boss".
GameObject* FindByNameOrTag(World& world, std::string_view nameOrTag) {
    for (GameObject* o : world.ObjectsNamed(nameOrTag))
        if (o->activeInHierarchy()) return o;
    auto named = world.ObjectsNamed(nameOrTag);
    if (!named.empty()) return named.front();
    return world.FindWithTag(nameOrTag);
}

FieldAccess ReadField(World& world, std::string_view path) {
    return Access(world, path, nullptr);
}

FieldAccess WriteField(World& world, std::string_view path, const Json& value) {
    return Access(world, path, &value);
}

}  // namespace engine
