#pragma once

// Strict reading of animation assets: every fault names the source and the JSON path.
// Internal to the animation module.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

namespace engine::anim_json {

/// Looks `text` up in a table of enumeration names; false when it is none of them.
template <typename E, size_t N>
bool ParseName(const std::pair<std::string_view, E> (&names)[N], std::string_view text, E& out) {
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    return false;
}

/// Reads a JSON file for an asset loader and turns it into T with
/// `read(json, name, source)`; on failure returns null and sets `error` to one line naming the
/// file (and, for content faults, the JSON path).
template <typename T, typename Read>
std::shared_ptr<T> LoadJsonAsset(const std::filesystem::path& file, std::string& error, Read read);

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const;

    /// Fails on any member of `object` not in `allowed` (catches misspelt fields).
    void OnlyFields(const nlohmann::json& object, const std::string& path,
                    std::initializer_list<std::string_view> allowed) const;

    const nlohmann::json& Object(const nlohmann::json& j, const std::string& path) const;
    const nlohmann::json& Array(const nlohmann::json& j, const std::string& path) const;
    float Number(const nlohmann::json& j, const std::string& path) const;
    int Integer(const nlohmann::json& j, const std::string& path) const;
    bool Bool(const nlohmann::json& j, const std::string& path) const;
    std::string String(const nlohmann::json& j, const std::string& path) const;
    glm::vec3 Vec3(const nlohmann::json& j, const std::string& path) const;

    /// The member `key` of `object`, or nullptr when absent.
    static const nlohmann::json* Member(const nlohmann::json& object, std::string_view key);

    const std::string& source() const { return source_; }

private:
    std::string source_;
};

/// The parsed contents of `file`; throws AnimationLoadError when it cannot be read or parsed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

template <typename T, typename Read>
std::shared_ptr<T> LoadJsonAsset(const std::filesystem::path& file, std::string& error, Read read) {
    try {
        return std::make_shared<T>(read(ReadJsonFile(file), file.stem().string(), file.string()));
    } catch (const std::exception& e) {  // AnimationLoadError, or allocation failure
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine::anim_json
