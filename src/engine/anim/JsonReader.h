#pragma once

// Strict reading of animation assets: every fault names the source and the JSON path.
// Internal to the animation module.

#include <nlohmann/json.hpp>

#include <initializer_list>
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

}  // namespace engine::anim_json
