/*
 * Turns the field lists of the registered components into one JSON Schema document. ContentSchema
 * walks the registry and has RecordProperties describe each component's fields, which in turn asks
 * TypeSchema for the schema of each field type. The results are stored as named definitions, and
 * objects, components and children refer to them by "$ref", so the nesting of objects needs no
 * recursion here. The functions only build and return values and share no state.
 */
#include "engine/scene/Schema.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// Equal bounds fix the length, so (3, 3) takes exactly three numbers, while (3, 4) lets a colour
// leave out its fourth.
Json NumberArray(std::size_t min, std::size_t max) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min}, {"maxItems", max}};
}

// The key is required and no other is allowed, so an object fits at most one reference form. The
// "oneOf" lists below depend on that, since they demand exactly one match.
Json RefSchema(const char* key) {
    return {{"type", "object"},
            {"properties", {{key, {{"type", "string"}}}}},
            {"required", Json::array({key})},
            {"additionalProperties", false}};
}

// Declared ahead because records hold typed fields and types can be records, so the two functions
// call each other.
Json RecordProperties(const RecordDesc& record);

Json TypeSchema(const TypeDesc& type) {
    switch (type.kind) {
        case TypeKind::Bool:
            return {{"type", "boolean"}};
        case TypeKind::Int:
            return {{"type", "integer"}};
        case TypeKind::Float:
            return {{"type", "number"}};
        case TypeKind::String:
            return {{"type", "string"}};
        case TypeKind::Vec2:
            return NumberArray(2, 2);
        case TypeKind::Vec3:
            return NumberArray(3, 3);
        case TypeKind::Vec4:
            return NumberArray(4, 4);
        case TypeKind::Color:
            return NumberArray(3, 4);
        case TypeKind::Rect:
            return NumberArray(4, 4);
        case TypeKind::Rotation: {
            Json s = NumberArray(3, 3);
            s["description"] = "Euler angles in degrees";
            return s;
        }
        // An enum may be written by name or by value: entries Idle = 0 and Run = 1 accept "Run" as
        // well as 1. With no entries there is nothing to list, so any integer passes.
        case TypeKind::Enum: {
            Json names = Json::array(), values = Json::array();
            for (const EnumEntry& e : type.enumEntries) {
                names.push_back(e.name);
                values.push_back(e.value);
            }
            if (names.empty()) return {{"type", "integer"}};
            return {{"oneOf", Json::array({{{"enum", names}}, {{"enum", values}}})}};
        }
        case TypeKind::Record: {
            Json s = {{"type", "object"},
                      {"title", type.name},
                      {"properties", RecordProperties(*type.record)},
                      {"additionalProperties", false}};
            return s;
        }
        case TypeKind::List:
            return {{"type", "array"}, {"items", TypeSchema(*type.element)}};
        case TypeKind::ObjectRef:
            return {{"oneOf", Json::array({RefSchema("object"), {{"type", "null"}}})}};
        // The schema has the same shape as for a plain object reference. Whether the object really
        // carries the component cannot be expressed here, so that goes into the description for
        // the person editing.
        case TypeKind::ComponentRef: {
            Json s = {{"oneOf", Json::array({RefSchema("object"), {{"type", "null"}}})}};
            s["description"] = "an object with a " + type.name;
            return s;
        }
        case TypeKind::Prefab:
            return {{"oneOf", Json::array({RefSchema("template"), RefSchema("object"), {{"type", "null"}}})}};
        case TypeKind::Asset: {
            Json s = RefSchema("asset");
            s["description"] = "a " + type.name + " asset";
            return s;
        }
    }
    // An empty schema accepts any value, so a kind without a case above is left unchecked rather
    // than rejected.
    return Json::object();
}

// None of the fields is listed as required, because a file may leave out whatever should keep its
// default.
Json RecordProperties(const RecordDesc& record) {
    Json props = Json::object();
    for (const FieldDesc& f : record.fields) props[f.name] = TypeSchema(*f.type);
    return props;
}

}  // namespace

Json ContentSchema(const ComponentRegistry& registry) {
    Json defs = Json::object();
    Json componentRefs = Json::array();
    for (const auto& [name, type] : registry.types()) {
        Json props = RecordProperties(type->record());
        // A component with a field called "type" is named under "component" instead.
        const char* nameKey = props.contains("type") ? "component" : "type";
        // The constant ties a definition to one class name, so in the "oneOf" over all components
        // an entry matches the definition it names.
        props[nameKey] = {{"const", name}};
        props["enabled"] = {{"type", "boolean"}};
        defs[name] = {{"title", name},
                      {"type", "object"},
                      {"properties", props},
                      {"required", Json::array({nameKey})},
                      {"additionalProperties", false}};
        componentRefs.push_back({{"$ref", "#/$defs/" + name}});
    }
    const Json vec3Schema = NumberArray(3, 3);
    // Children point back to this same definition, which describes any depth of nesting with a
    // single entry. Layers run from 0 to 31.
    defs["GameObject"] = {{"title", "GameObject"},
                          {"type", "object"},
                          {"properties",
                           {{"name", {{"type", "string"}}},
                            {"tag", {{"type", "string"}}},
                            {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                            {"active", {{"type", "boolean"}}},
                            {"persistent", {{"type", "boolean"}}},
                            {"template", {{"type", "string"}}},
                            {"position", vec3Schema},
                            {"rotation", vec3Schema},
                            {"scale", vec3Schema},
                            {"components", {{"type", "array"}, {"items", {{"oneOf", componentRefs}}}}},
                            {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/GameObject"}}}}}}},
                          {"additionalProperties", false}};
    // "$schema" is listed as a property because unknown keys are refused; without it a content
    // file could not name the schema it follows.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "arpg scene or template"},
            {"type", "object"},
            {"properties",
             {{"$schema", {{"type", "string"}}},
              {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/GameObject"}}}}}}},
            {"required", Json::array({"objects"})},
            {"additionalProperties", false},
            {"$defs", defs}};
}

}  // namespace engine
