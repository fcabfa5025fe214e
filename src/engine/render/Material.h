#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/DrawMaterial.h"
#include "engine/render/Texture.h"

namespace engine {

std::span<const EnumEntry> DescribeEnum(ShaderKind);

/// A named shader value that the built-in shaders do not read (effects and scripts may).
struct ShaderParameter {
    std::string name;
    vec4 value{0.0f};

    static void Describe(TypeBuilder<ShaderParameter>& t) {
        t.Field("name", &ShaderParameter::name).Field("value", &ShaderParameter::value);
    }
};

/// How a surface looks: a shader, a colour, an optional texture and named shader parameters, in
/// the manner of the engines this game was designed for.
///
/// Named parameters are 4-vectors (a float is stored in x, a colour as r, g, b, a). The names
/// the built-in shaders read are views of the fields:
///  - "_Color" is `color`;
///  - "_MainTex_ST" is (`mainTextureScale`, `mainTextureOffset`);
///  - "_EmissionColor" is `emissionColor` (light given off regardless of lighting).
/// Any other name lands in `parameters`, is kept and can be read back, but does not change the
/// picture.
///
/// In content a material is written in one of three ways:
///  - `{ "asset": "Water" }`: a copy of content/materials/Water.json (same fields as below);
///  - `{ "shader": "Unlit", "color": [1, 0, 0], "texture": { "asset": "Grass" }, ... }`;
///  - `[r, g, b]` or `[r, g, b, a]`: a lit material of that colour.
/// Each renderer owns its copy, so changing one renderer's material never changes another's.
class Material {
public:
    static constexpr const char* kAssetFolder = "materials";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<Material> LoadAsset(const std::filesystem::path& file, World& world, std::string& error);

    ShaderKind shader = ShaderKind::Lit;
    Color color;
    Asset<Texture> texture;
    vec2 mainTextureScale{1.0f, 1.0f};
    vec2 mainTextureOffset{0.0f, 0.0f};
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Blended over what is behind it with `color.a`; drawn after opaque surfaces.
    bool transparent = false;
    std::vector<ShaderParameter> parameters;

    void SetVector(std::string_view name, vec4 value);
    void SetColor(std::string_view name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }
    void SetFloat(std::string_view name, float value) { SetVector(name, {value, 0, 0, 0}); }

    /// The named value, or nullopt when it was never set (the built-in names always have one).
    std::optional<vec4> GetVector(std::string_view name) const;
    std::optional<Color> GetColor(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return GetVector(name).has_value(); }

    /// The renderer's view of this material, with the texture already uploaded.
    DrawMaterial ToDraw(TextureHandle uploadedTexture) const;

    static void Describe(TypeBuilder<Material>& t);
    static const TypeDesc& ReflectType();
};

}  // namespace engine
