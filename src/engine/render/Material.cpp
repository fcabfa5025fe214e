#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr const char* kColor = "_Color";
constexpr const char* kScaleOffset = "_MainTex_ST";
constexpr const char* kEmission = "_EmissionColor";
}  // namespace

void Material::SetVector(const std::string& name, glm::vec4 value) {
    if (name == kColor) {
        color = value;
    } else if (name == kScaleOffset) {
        textureScaleOffset_ = value;
    } else if (name == kEmission) {
        emission_ = value;
    } else {
        custom_[name] = value;
    }
}

std::optional<glm::vec4> Material::GetVector(const std::string& name) const {
    if (name == kColor) return color;
    if (name == kScaleOffset) return textureScaleOffset_;
    if (name == kEmission) return emission_;
    const auto it = custom_.find(name);
    if (it == custom_.end()) return std::nullopt;
    return it->second;
}

std::optional<float> Material::GetFloat(const std::string& name) const {
    const auto value = GetVector(name);
    if (!value) return std::nullopt;
    return value->x;
}

}  // namespace engine
