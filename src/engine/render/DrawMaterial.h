#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"

namespace engine {

/// How a surface is shaded.
enum class ShaderKind : std::uint8_t {
    Lit,    ///< ambient plus one directional light, then fog
    Unlit,  ///< colour and texture as they are, then fog
};

/// What the renderer needs to know about a surface, with resources already uploaded. Colour,
/// texture scale/offset and emission travel as per-object data, so objects that differ only in
/// them are still drawn together in one batch.
struct DrawMaterial {
    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.0f};
    TextureHandle texture;                                 ///< none: plain white
    glm::vec4 textureScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  ///< uv * xy + zw
    glm::vec4 emission{0.0f};                              ///< added after lighting (rgb)
    /// Blended over what is behind it using `color.w`; drawn after all opaque objects, without
    /// writing depth.
    bool transparent = false;
};

}  // namespace engine
