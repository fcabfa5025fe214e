/*
 * Turns the JSON text of the bindings table into an InputBindings value, or into one error line
 * with the source and the JSON path at fault. ReadBindings walks down from the root to the axes,
 * their controls and analog sources, then to the keys, passing the path along so that a failure
 * can say where it sits. The first problem throws a BindingError, which ends the walk and is
 * caught in ParseInputBindings. Values are type-checked before conversion, because an exception
 * from the JSON library itself would not be caught there.
 */
#include "engine/input/InputBindings.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>

#include "engine/core/ContentFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside the parser only, turned into InputBindingsResult::error at the top.
struct BindingError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw BindingError{path, message};
}

// Rejects a misspelt optional field, which would otherwise fall back to its default unnoticed. It
// also makes sure that `object` is an object, which the field lookups after it rely on.
void RequireOnlyFields(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) Fail(path, "expected an object");
    for (const auto& [field, value] : object.items()) {
        bool known = false;
        for (auto name : allowed) known = known || name == field;
        if (!known) Fail(path, "unknown field \"" + field + "\"");
    }
}

// A missing field gives `fallback` unchecked, and zero is accepted. A number that FloatOf cannot
// turn into a float is reported apart from a wrong type.
float ReadNonNegative(const json& object, const char* field, float fallback, const std::string& path) {
    if (!object.contains(field)) return fallback;
    const json& value = object[field];
    if (!value.is_number()) Fail(path + "." + field, "expected a number");
    const std::optional<float> read = FloatOf(value);
    if (!read) Fail(path + "." + field, "number out of range");
    const float number = *read;
    if (number < 0.0f) Fail(path + "." + field, "must not be negative");
    return number;
}

// A missing field and an empty list both give no controls, while one bad name rejects the whole
// table.
std::vector<Control> ReadControls(const json& object, const char* field, const std::string& path) {
    std::vector<Control> controls;
    if (!object.contains(field)) return controls;
    const json& list = object[field];
    const std::string listPath = path + "." + field;
    if (!list.is_array()) Fail(listPath, "expected an array of control names");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string itemPath = listPath + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) Fail(itemPath, "expected a control name");
        auto name = list[i].get<std::string>();
        auto control = ControlFromName(name);
        if (!control) Fail(itemPath, "unknown control \"" + name + "\"");
        controls.push_back(*control);
    }
    return controls;
}

AnalogBinding ReadAnalog(const json& object, const std::string& path) {
    RequireOnlyFields(object, path, {"source", "sensitivity", "dead"});
    if (!object.contains("source") || !object["source"].is_string()) {
        Fail(path + ".source", "expected an analog source name");
    }
    auto name = object["source"].get<std::string>();
    auto source = AnalogSourceFromName(name);
    if (!source) Fail(path + ".source", "unknown analog source \"" + name + "\"");
    AnalogBinding binding;
    binding.source = *source;
    binding.sensitivity = ReadNonNegative(object, "sensitivity", 1.0f, path);
    binding.dead = ReadNonNegative(object, "dead", IsGamepadSource(*source) ? 0.19f : 0.0f, path);
    // The stick value past the dead zone is rescaled to 0..1, and a dead zone of 1 would leave no
    // range to rescale.
    if (binding.dead >= 1.0f) Fail(path + ".dead", "must be below 1");
    return binding;
}

AxisBinding ReadAxis(const json& object, const std::string& path) {
    RequireOnlyFields(object, path, {"name", "positive", "negative", "sensitivity", "gravity", "snap", "analog"});
    AxisBinding axis;
    // The order of these tests matters: operator[] on a const object needs the field to exist, and
    // get<std::string> needs a string.
    if (!object.contains("name") || !object["name"].is_string() || object["name"].get<std::string>().empty()) {
        Fail(path + ".name", "expected a non-empty name");
    }
    axis.name = object["name"].get<std::string>();
    axis.positive = ReadControls(object, "positive", path);
    axis.negative = ReadControls(object, "negative", path);
    // The fallback is the member's own initial value, so the defaults are kept in AxisBinding
    // alone.
    axis.sensitivity = ReadNonNegative(object, "sensitivity", axis.sensitivity, path);
    axis.gravity = ReadNonNegative(object, "gravity", axis.gravity, path);
    if (object.contains("snap")) {
        if (!object["snap"].is_boolean()) Fail(path + ".snap", "expected true or false");
        axis.snap = object["snap"].get<bool>();
    }
    if (object.contains("analog")) {
        const json& list = object["analog"];
        if (!list.is_array()) Fail(path + ".analog", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            axis.analog.push_back(ReadAnalog(list[i], path + ".analog[" + std::to_string(i) + "]"));
        }
    }
    return axis;
}

std::vector<KeyAlias> ReadKeyAliases(const json& root) {
    std::vector<KeyAlias> aliases;
    if (!root.contains("keys")) return aliases;
    const json& keys = root["keys"];
    if (!keys.is_object()) Fail("keys", "expected an object of key names");
    for (const auto& [name, controls] : keys.items()) {
        auto key = KeyFromName(name);
        if (!key) Fail("keys", "unknown key \"" + name + "\"");
        // The key table is passed as the object and the key name as the field, so a bad second
        // control of "e" is reported at keys.e[1]. An empty list still adds an alias, with no
        // controls.
        aliases.push_back({*key, ReadControls(keys, name.c_str(), "keys")});
    }
    return aliases;
}

InputBindings ReadBindings(const json& root) {
    RequireOnlyFields(root, "(root)", {"axes", "keys"});
    // `axes` is required, though it may be empty; `keys` may be left out.
    if (!root.contains("axes") || !root["axes"].is_array()) Fail("axes", "expected an array");
    InputBindings bindings;
    std::unordered_set<std::string> names;
    const json& axes = root["axes"];
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const std::string path = "axes[" + std::to_string(i) + "]";
        AxisBinding axis = ReadAxis(axes[i], path);
        // The insert fails for a name seen before, so the later entry is the one reported. This
        // must run before the move below, which takes the name out of `axis`.
        if (!names.insert(axis.name).second) {
            Fail(path + ".name", "\"" + axis.name + "\" is defined twice");
        }
        bindings.axes.push_back(std::move(axis));
    }
    bindings.keys = ReadKeyAliases(root);
    return bindings;
}

}  // namespace

InputBindingsResult ParseInputBindings(std::string_view jsonText, std::string_view source) {
    InputBindingsResult result;
    json document;
    if (auto reason = ParseJson(jsonText, document)) {
        result.error = std::string(source) + ": not valid JSON (" + *reason + ")";
        return result;
    }
    try {
        // Assigned only once the whole document has been read, so a failure leaves `bindings`
        // empty rather than half filled.
        result.bindings = ReadBindings(document);
    } catch (const BindingError& e) {
        result.error = std::string(source) + ": " + e.path + ": " + e.message;
    }
    return result;
}

InputBindingsResult LoadInputBindings(const std::string& path) {
    std::string text;
    InputBindingsResult result;
    if (!ReadContentFile(path, text, result.error)) return result;
    return ParseInputBindings(text, path);
}

}  // namespace engine
