/*
 * Converts described C++ fields to and from JSON and words the values and errors shown in
 * messages. RecordFromJson finds each key's FieldDesc and hands the value to that type's fromJson,
 * which for nested records and lists leads back here through the templates in ReflectImpl.h.
 * Readers return false at the first problem, and LoadContext keeps that one message with the path
 * built up by nested PathScope objects. Callers must pass the false upward, and fields read before
 * the failure may already have changed.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"

namespace engine {

std::string ToStringObject(const GameObject* o);  // GameObject.cpp

// ---------------------------------------------------------------------------------------------
// Values

std::string ToString(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // The JSON writer keeps a fraction mark, so 2.0f prints as 2.0 and stays distinct from the
        // integer 2. NaN and infinity print as null.
        std::string operator()(float f) const { return Json(f).dump(); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(vec3 v) const {
            return "(" + Json(v.x).dump() + ", " + Json(v.y).dump() + ", " + Json(v.z).dump() + ")";
        }
        std::string operator()(GameObject* o) const { return ToStringObject(o); }
    };
    return std::visit(Visitor{}, value);
}

// ---------------------------------------------------------------------------------------------
// Load context

bool LoadContext::Fail(std::string_view message) {
    // The path is taken now, while the PathScope objects of the failing value are still alive;
    // they pop their segments as the readers return.
    if (error_.empty()) {
        const std::string path = Path();
        error_ = file + ": " + (path.empty() ? "/" : path) + ": " + std::string(message);
    }
    return false;
}

bool LoadContext::FailAt(const std::string& jsonPath, std::string_view message) {
    if (error_.empty()) error_ = file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + std::string(message);
    return false;
}

// Segments "objects" and "0" give "/objects/0". At the root the result is empty, which the error
// messages show as "/".
std::string LoadContext::Path() const {
    std::string out;
    for (const std::string& segment : path_) out += "/" + segment;
    return out;
}

const char* JsonKindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        // The parser stores non-negative integers as unsigned and negative ones as signed, so both
        // kinds need the same wording.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unsupported value";
    }
}

namespace {

bool Expect(bool ok, const char* expected, const Json& j, LoadContext& ctx) {
    if (ok) return true;
    return ctx.Fail(std::string("expected ") + expected + ", found " + JsonKindName(j));
}

bool FloatFromJson(const Json& j, float& out, LoadContext& ctx) {
    const std::optional<float> v = FloatOf(j);
    if (!v) return ctx.Fail("number out of the float range");
    out = *v;
    return true;
}

// Checks the whole shape before writing anything, so [1, "a"] is reported against the array
// itself, while an out-of-range number is reported at its own index. The buffer must hold maxCount
// floats; entries past the array's size keep what the caller put there.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* expected,
                LoadContext& ctx) {
    bool ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
    if (ok)
        for (const Json& e : j) ok = ok && e.is_number();
    if (!Expect(ok, expected, j, ctx)) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, i);
        if (!FloatFromJson(j[i], out[i], ctx)) return false;
    }
    return true;
}

// A JSON integer within the 32-bit range (unsigned ones past it included, which a signed read
// would wrap into small numbers).
bool IntFromJson(const Json& j, int& out, LoadContext& ctx) {
    // The caller must already know that j is an integer. The unsigned case is compared as
    // unsigned, so 4294967297 is refused instead of being cut down to 1.
    const bool inRange = j.is_number_unsigned()
                             ? j.get<std::uint64_t>() <= INT32_MAX
                             : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
    if (!inRange) return ctx.Fail("integer out of the 32-bit range");
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
}

// Leaves hasRefs false and remap null, which is how RecordRemap knows to pass over these types.
// The converters are plain function pointers, so the lambdas given here cannot capture anything.
template <class T>
TypeDesc Scalar(TypeKind kind, bool (*from)(void*, const Json&, LoadContext&), Json (*to)(const void*)) {
    TypeDesc d{kind};
    d.fromJson = from;
    d.toJson = to;
    return d;
}

}  // namespace

template <>
const TypeDesc& TypeOf<bool>() {
    // A function-local static is built once and keeps its address until the program ends, which
    // matters because FieldDesc and list descriptions store pointers to it.
    static const TypeDesc d = Scalar<bool>(
        TypeKind::Bool,
        [](void* f, const Json& j, LoadContext& ctx) {
            if (!Expect(j.is_boolean(), "true or false", j, ctx)) return false;
            *static_cast<bool*>(f) = j.get<bool>();
            return true;
        },
        [](const void* f) { return Json(*static_cast<const bool*>(f)); });
    return d;
}

template <>
const TypeDesc& TypeOf<int>() {
    static const TypeDesc d = Scalar<int>(
        TypeKind::Int,
        [](void* f, const Json& j, LoadContext& ctx) {
            // Goes by how the number is written: 3 is accepted, but 3.0 is parsed as a
            // floating-point number and refused.
            if (!Expect(j.is_number_integer(), "an integer", j, ctx)) return false;
            return IntFromJson(j, *static_cast<int*>(f), ctx);
        },
        [](const void* f) { return Json(*static_cast<const int*>(f)); });
    return d;
}

template <>
const TypeDesc& TypeOf<float>() {
    static const TypeDesc d = Scalar<float>(
        TypeKind::Float,
        [](void* f, const Json& j, LoadContext& ctx) {
            // Integers pass as well, so a float field may be written as 3 or 3.0.
            if (!Expect(j.is_number(), "a number", j, ctx)) return false;
            return FloatFromJson(j, *static_cast<float*>(f), ctx);
        },
        [](const void* f) { return Json(*static_cast<const float*>(f)); });
    return d;
}

template <>
const TypeDesc& TypeOf<std::string>() {
    static const TypeDesc d = Scalar<std::string>(
        TypeKind::String,
        [](void* f, const Json& j, LoadContext& ctx) {
            if (!Expect(j.is_string(), "a string", j, ctx)) return false;
            *static_cast<std::string*>(f) = j.get<std::string>();
            return true;
        },
        [](const void* f) { return Json(*static_cast<const std::string*>(f)); });
    return d;
}

template <>
const TypeDesc& TypeOf<vec2>() {
    static const TypeDesc d = Scalar<vec2>(
        TypeKind::Vec2,
        [](void* f, const Json& j, LoadContext& ctx) {
            // Writes through the address of x as if it were an array, which relies on the
            // components lying next to each other in memory in the order of the JSON array.
            return ReadFloats(j, &static_cast<vec2*>(f)->x, 2, 2, "an array of 2 numbers", ctx);
        },
        [](const void* f) {
            auto v = *static_cast<const vec2*>(f);
            return Json::array({v.x, v.y});
        });
    return d;
}

template <>
const TypeDesc& TypeOf<vec3>() {
    static const TypeDesc d = Scalar<vec3>(
        TypeKind::Vec3,
        [](void* f, const Json& j, LoadContext& ctx) {
            return ReadFloats(j, &static_cast<vec3*>(f)->x, 3, 3, "an array of 3 numbers", ctx);
        },
        [](const void* f) {
            auto v = *static_cast<const vec3*>(f);
            return Json::array({v.x, v.y, v.z});
        });
    return d;
}

template <>
const TypeDesc& TypeOf<vec4>() {
    static const TypeDesc d = Scalar<vec4>(
        TypeKind::Vec4,
        [](void* f, const Json& j, LoadContext& ctx) {
            return ReadFloats(j, &static_cast<vec4*>(f)->x, 4, 4, "an array of 4 numbers", ctx);
        },
        [](const void* f) {
            auto v = *static_cast<const vec4*>(f);
            return Json::array({v.x, v.y, v.z, v.w});
        });
    return d;
}

template <>
const TypeDesc& TypeOf<Color>() {
    // [r, g, b] or [r, g, b, a], components from 0 to 1; alpha defaults to 1.
    static const TypeDesc d = Scalar<Color>(
        TypeKind::Color,
        [](void* f, const Json& j, LoadContext& ctx) {
            // Reading into a local array supplies the alpha for three-element input, so [0.5, 0,
            // 0] becomes 0.5, 0, 0, 1. It also leaves the field untouched when reading fails.
            float c[4] = {1, 1, 1, 1};
            if (!ReadFloats(j, c, 3, 4, "a colour [r, g, b] or [r, g, b, a]", ctx)) return false;
            *static_cast<Color*>(f) = {c[0], c[1], c[2], c[3]};
            return true;
        },
        [](const void* f) {
            auto c = *static_cast<const Color*>(f);
            return Json::array({c.r, c.g, c.b, c.a});
        });
    return d;
}

template <>
const TypeDesc& TypeOf<Rect>() {
    // [x, y, width, height].
    static const TypeDesc d = Scalar<Rect>(
        TypeKind::Rect,
        [](void* f, const Json& j, LoadContext& ctx) {
            // Depends on Rect declaring x, y, width and height in exactly this order; reordering
            // the members would silently change what content files mean.
            return ReadFloats(j, &static_cast<Rect*>(f)->x, 4, 4, "a rectangle [x, y, width, height]", ctx);
        },
        [](const void* f) {
            auto r = *static_cast<const Rect*>(f);
            return Json::array({r.x, r.y, r.width, r.height});
        });
    return d;
}

template <>
const TypeDesc& TypeOf<quat>() {
    // Rotations are written as Euler degrees.
    static const TypeDesc d = Scalar<quat>(
        TypeKind::Rotation,
        [](void* f, const Json& j, LoadContext& ctx) {
            vec3 e;
            if (!ReadFloats(j, &e.x, 3, 3, "Euler angles [x, y, z] in degrees", ctx)) return false;
            *static_cast<quat*>(f) = EulerDegrees(e);
            return true;
        },
        [](const void* f) {
            // The angles written may differ from those read while describing the same rotation:
            // -90 about Y comes back as 270, and [120, 0, 0] as about [60, 180, 180], since X is
            // recovered with an arcsine.
            vec3 e = ToEulerDegrees(*static_cast<const quat*>(f));
            return Json::array({e.x, e.y, e.z});
        });
    return d;
}

// ---------------------------------------------------------------------------------------------
// Records, enums, lists

const FieldDesc* RecordDesc::FindField(std::string_view field) const {
    // Searches in declaration order and returns the first match, so of two fields with one name
    // only the earlier is found. The pointer refers into the vector and is valid only while the
    // list is left unchanged.
    for (const FieldDesc& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodDesc* RecordDesc::FindMethod(std::string_view method) const {
    for (const MethodDesc& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

// Walks the keys present in the JSON rather than the record's fields, which is why an absent field
// is never touched. An ignored key is skipped before the lookup, so it is not read even if a field
// has that name.
bool RecordFromJson(const RecordDesc& record, void* owner, const Json& json, LoadContext& ctx,
                    std::span<const std::string_view> ignoredKeys) {
    if (!json.is_object()) return Expect(false, ("an object (" + record.name + ")").c_str(), json, ctx);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool ignored = false;
        for (std::string_view k : ignoredKeys) ignored = ignored || k == key;
        if (ignored) continue;
        const FieldDesc* field = record.FindField(key);
        // Opened before the unknown-field check so that the error's path ends in the offending
        // key.
        PathScope scope(ctx, key);
        if (!field) return ctx.Fail("unknown field \"" + key + "\" of " + record.name);
        if (!field->type->fromJson(field->Of(owner), it.value(), ctx)) return false;
    }
    return true;
}

// Writes every declared field, including those still at their defaults. Json objects sort their
// keys, so the output does not follow declaration order.
Json RecordToJson(const RecordDesc& record, const void* owner) {
    Json out = Json::object();
    for (const FieldDesc& f : record.fields) out[f.name] = f.type->toJson(f.Of(owner));
    return out;
}

// The hasRefs test is required, not just a shortcut: remap is set only for types that hold
// references and is null for the rest.
void RecordRemap(const RecordDesc& record, void* owner, const RefRemap& remap) {
    for (const FieldDesc& f : record.fields)
        if (f.type->hasRefs) f.type->remap(f.Of(owner), remap);
}

namespace detail {
namespace {

std::string EntryNames(std::span<const EnumEntry> entries) {
    std::string names;
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

}  // namespace

// Accepts a number or an exact, case-sensitive name. A number is stored in out before it is
// checked against the entries, so out can change even on failure; MakeEnumDesc passes a local and
// copies it to the field only on success.
bool EnumFromJson(int& out, const Json& json, std::span<const EnumEntry> entries, LoadContext& ctx) {
    if (json.is_number_integer()) {
        if (!IntFromJson(json, out, ctx)) return false;
        // An enumeration without entries has nothing to check against, so it takes any 32-bit
        // integer, while every name fails for it further down.
        if (entries.empty() ||
            std::any_of(entries.begin(), entries.end(), [&](const EnumEntry& e) { return e.value == out; }))
            return true;
        return ctx.Fail("no value " + std::to_string(out) + "; expected one of " + EntryNames(entries));
    }
    if (json.is_string()) {
        const std::string name = json.get<std::string>();
        for (const EnumEntry& e : entries)
            if (name == e.name) return out = e.value, true;
        const std::string names = EntryNames(entries);
        return ctx.Fail("unknown value \"" + name + "\"" + (names.empty() ? "" : "; expected one of " + names));
    }
    return Expect(false, "an enumeration name or number", json, ctx);
}

// If two entries share a value, the first name is the one written, though EnumFromJson reads both.
// A value with no entry is written as its number.
Json EnumToJson(int value, std::span<const EnumEntry> entries) {
    for (const EnumEntry& e : entries)
        if (e.value == value) return e.name;
    return value;
}

// Sets count only on success. The list reader calls this before clearing its vector, so a value
// that is not an array leaves the old elements in place.
bool ListElementsFromJson(const Json& json, LoadContext& ctx, std::size_t& count) {
    if (!Expect(json.is_array(), "an array", json, ctx)) return false;
    count = json.size();
    return true;
}

// Cuts the type name out of a signature such as "... [with R = ns::Name]", giving "Name". The text
// must contain "R = ", so the template parameter of ShortTypeName has to keep that name.
std::string ShortNameFromSignature(std::string_view pretty) {
    const auto start = pretty.find("R = ") + 4;
    const auto end = pretty.find_first_of(";]", start);
    std::string_view full = pretty.substr(start, end - start);
    // Template arguments go first, because they may contain "::" themselves: ns::Box<ns::Item>
    // must yield Box, not a piece of Item.
    if (auto angle = full.find('<'); angle != std::string_view::npos) full = full.substr(0, angle);
    const auto colon = full.rfind("::");
    return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
}

std::string ArgumentError(std::size_t index, const char* expected, const Value& got) {
    // Indexed by the variant's active alternative, so the order here must match the order of the
    // types in Value, and a new alternative needs its own entry.
    static const char* kinds[] = {"nothing", "a flag", "an integer", "a number", "a text", "a 3-vector", "an object"};
    // Arguments are counted from 0 in code but from 1 in the message, so index 0 reads as
    // "argument 1".
    return "argument " + std::to_string(index + 1) + " should be " + expected + ", got " + kinds[got.index()];
}

}  // namespace detail
}  // namespace engine
