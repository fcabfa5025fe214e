/*
 * Turns parsed JSON into typed values and refuses input that does not have the expected shape. The
 * typed getters check the kind first and report a mismatch through Fail, which throws, so the
 * conversion after a check only runs on a value of the right kind. Callers extend the path as they
 * descend; it is used for error text alone. ReadJsonFile comes before all this: it loads and
 * parses the document that a Reader then walks.
 */
#include "engine/anim/JsonReader.h"

#include "engine/anim/AnimationLoadError.h"
#include "engine/core/ContentFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::anim_json {

using nlohmann::json;

void Reader::Fail(const std::string& path, const std::string& what) const {
    throw AnimationLoadError(source_ + ": " + (path.empty() ? "/" : path) + ": " + what);
}

void Reader::OnlyFields(const json& object, const std::string& path,
                        std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(path + "/" + key, "unknown field");
}

const json& Reader::Object(const json& j, const std::string& path) const {
    if (!j.is_object()) Fail(path, "expected an object");
    return j;
}

const json& Reader::Array(const json& j, const std::string& path) const {
    if (!j.is_array()) Fail(path, "expected an array");
    return j;
}

float Reader::Number(const json& j, const std::string& path) const {
    if (!j.is_number()) Fail(path, "expected a number");
    float value = j.get<float>();
    // Checked after narrowing: 1e300 is a finite double but too large for a float.
    if (!std::isfinite(value)) Fail(path, "expected a finite number");
    return value;
}

int Reader::Integer(const json& j, const std::string& path) const {
    // A number written as 2.0 is stored as floating point and is refused here.
    if (!j.is_number_integer()) Fail(path, "expected an integer");
    // The range is tested as a double, which holds all 32-bit integers exactly. Going straight to
    // int64 would wrap a huge unsigned value, turning 18446744073709551615 into -1, which would
    // pass.
    const double value = j.get<double>();
    if (value < INT32_MIN || value > INT32_MAX) Fail(path, "integer out of the 32-bit range");
    return static_cast<int>(j.get<std::int64_t>());
}

bool Reader::Bool(const json& j, const std::string& path) const {
    if (!j.is_boolean()) Fail(path, "expected true or false");
    return j.get<bool>();
}

std::string Reader::String(const json& j, const std::string& path) const {
    if (!j.is_string()) Fail(path, "expected a string");
    return j.get<std::string>();
}

glm::vec3 Reader::Vec3(const json& j, const std::string& path) const {
    if (!j.is_array() || j.size() != 3) Fail(path, "expected [x, y, z]");
    return {Number(j[0], path + "/0"), Number(j[1], path + "/1"), Number(j[2], path + "/2")};
}

const json* Reader::Member(const json& object, std::string_view key) {
    auto it = object.find(key);
    // The pointer refers into `object`, so it is valid only while that object lives unchanged.
    return it == object.end() ? nullptr : &*it;
}

json ReadJsonFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!ReadContentFile(file, text, error)) throw AnimationLoadError(error);
    json document;
    if (auto reason = ParseJson(text, document))
        throw AnimationLoadError(file.string() + ": not valid JSON (" + *reason + ")");
    return document;
}

}  // namespace engine::anim_json
