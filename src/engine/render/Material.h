#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine {

/// How a material is shaded.
enum class ShaderKind : std::uint8_t {
    Lit,    ///< ambient plus one directional light, then fog
    Unlit,  ///< colour and texture as they are, then fog
};

/// Surface description for mesh renderers: a colour, an optional texture and named shader
/// parameters, in the manner of the engines this game was designed for.
///
/// Named parameters are vectors (a float is stored in x). The built-in shaders read:
///  - "_Color": the tint, the same value as `color` (setting one sets the other);
///  - "_MainTex_ST": texture scale (xy) and offset (zw), default (1, 1, 0, 0);
///  - "_EmissionColor": light the surface gives off regardless of lighting, default black.
/// Any other name is kept and can be read back (scripts and effects may use it) but does not
/// change the picture. All three built-in values are per-object data on the GPU, so objects that
/// differ only in them are still drawn together in one batch.
struct Material {
    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.0f};
    TextureHandle texture;
    /// Blended over what is behind it using `color.a`; drawn after all opaque objects, without
    /// writing depth, so transparent objects do not hide each other.
    bool transparent = false;

    void SetVector(const std::string& name, glm::vec4 value);
    void SetColor(const std::string& name, glm::vec4 value) { SetVector(name, value); }
    void SetFloat(const std::string& name, float value) { SetVector(name, {value, 0, 0, 0}); }

    /// The named value, or nullopt when it was never set (built-in names always have a value).
    std::optional<glm::vec4> GetVector(const std::string& name) const;
    std::optional<float> GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return GetVector(name).has_value(); }

    glm::vec4 textureScaleOffset() const { return textureScaleOffset_; }
    glm::vec4 emission() const { return emission_; }

  private:
    glm::vec4 textureScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 emission_{0.0f};
    std::map<std::string, glm::vec4, std::less<>> custom_;
};

}  // namespace engine
