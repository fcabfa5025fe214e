/*
 * Reads materials from content, gives access to their values by shader name, and flattens them for
 * drawing. A material inside other content goes through the reader set up in `ReflectType`, while
 * a material file goes through `LoadAsset`, which accepts only the full object form. Built-in
 * shader names are translated to fields on both set and get, so the two stay in step.
 */
#include "engine/render/Material.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kScaleOffset = "_MainTex_ST";
constexpr std::string_view kEmission = "_EmissionColor";

constexpr EnumEntry kShaderNames[] = {{"Lit", int(ShaderKind::Lit)}, {"Unlit", int(ShaderKind::Unlit)}};

vec4 ToVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

// Reading a material file: it may name textures, but no scene objects or templates.
class AssetFileContext final : public LoadContext {
public:
    // `file` is inherited from LoadContext. The context keeps a reference to the world, so it must
    // not outlive it.
    explicit AssetFileContext(World& world, std::string fileName) : world_(world) { file = std::move(fileName); }
    bool ResolveObject(void*, const TypeDesc&, const std::string&) override {
        return Fail("a material cannot refer to scene objects");
    }
    bool ResolvePrefab(void*, const std::string&) override { return Fail("a material cannot refer to templates"); }
    World* world() override { return &world_; }

private:
    World& world_;
};

}  // namespace

std::span<const EnumEntry> DescribeEnum(ShaderKind) {
    return kShaderNames;
}

// These strings are the keys used in material content, so renaming one changes the format.
void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("emissionColor", &Material::emissionColor)
        .Field("transparent", &Material::transparent)
        .Field("parameters", &Material::parameters);
}

// Starts from the ordinary record description and replaces its reader with one that picks the form
// by JSON shape. The description is built once, on the first call.
const TypeDesc& Material::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d = detail::MakeRecordDesc<Material>("Material");
        d.fromJson = [](void* field, const Json& json, LoadContext& ctx) {
            auto& material = *static_cast<Material*>(field);
            if (json.is_array()) {
                // Resets everything first, so `[1, 0, 0]` gives a lit, untextured red whatever the
                // field held before.
                material = Material{};
                return TypeOf<Color>().fromJson(&material.color, json, ctx);
            }
            if (json.is_object() && json.contains("asset")) {
                Asset<Material> asset;
                if (!TypeOf<Asset<Material>>().fromJson(&asset, json, ctx)) return false;
                // Copies the values out of the shared asset, so later changes to this material do
                // not reach it.
                material = *asset;
                return true;
            }
            // Calls the record reader directly because this lambda has taken the place of
            // `d.fromJson`. Unlike the colour form, nothing is reset beforehand.
            return RecordFromJson(*TypeOf<Material>().record, field, json, ctx);
        };
        return d;
    }();
    return desc;
}

std::shared_ptr<Material> Material::LoadAsset(const std::filesystem::path& file, World& world, std::string& error) {
    std::string text;
    if (!ReadContentFile(file, text, error)) return nullptr;
    Json json;
    if (auto reason = ParseJson(text, json)) {
        error = file.string() + ": not valid JSON (" + *reason + ")";
        return nullptr;
    }
    AssetFileContext ctx(world, file.string());
    auto material = std::make_shared<Material>();
    // A file holding "asset" is refused, so one material file cannot stand for another. The colour
    // array form is refused here too.
    if (!json.is_object() || json.contains("asset")) {
        ctx.Fail("expected a material object");
    } else {
        RecordFromJson(*TypeOf<Material>().record, material.get(), json, ctx);
    }
    // Both branches above report through the context, so this one check covers them; a partly
    // filled material is dropped with the pointer.
    if (ctx.failed()) {
        error = ctx.error();
        return nullptr;
    }
    return material;
}

// Built-in names are tested first and never reach `parameters`. For example, "_MainTex_ST" set to
// (2, 3, 0.5, 0) gives scale (2, 3) and offset (0.5, 0).
void Material::SetVector(std::string_view name, vec4 value) {
    if (name == kColor) {
        color = ToColor(value);
    } else if (name == kScaleOffset) {
        mainTextureScale = {value.x, value.y};
        mainTextureOffset = {value.z, value.w};
    } else if (name == kEmission) {
        emissionColor = ToColor(value);
    } else {
        // Overwrites an existing entry before considering an append, so repeated sets of one name
        // do not grow the list.
        for (auto& p : parameters) {
            if (p.name == name) {
                p.value = value;
                return;
            }
        }
        parameters.push_back({std::string(name), value});
    }
}

std::optional<vec4> Material::GetVector(std::string_view name) const {
    if (name == kColor) return ToVec4(color);
    if (name == kScaleOffset) {
        return vec4(mainTextureScale.x, mainTextureScale.y, mainTextureOffset.x, mainTextureOffset.y);
    }
    if (name == kEmission) return ToVec4(emissionColor);
    for (const auto& p : parameters) {
        if (p.name == name) return p.value;
    }
    return std::nullopt;
}

std::optional<Color> Material::GetColor(std::string_view name) const {
    const auto v = GetVector(name);
    if (!v) return std::nullopt;
    return ToColor(*v);
}

std::optional<float> Material::GetFloat(std::string_view name) const {
    const auto v = GetVector(name);
    if (!v) return std::nullopt;
    // Floats live in x, so asking for "_Color" as a float gives its red component.
    return v->x;
}

// The values are matched to DrawMaterial by position, so their order matters. `parameters` is left
// out, and the caller supplies the handle that belongs to `texture`.
DrawMaterial Material::ToDraw(TextureHandle uploadedTexture) const {
    return {shader,
            ToVec4(color),
            uploadedTexture,
            {mainTextureScale.x, mainTextureScale.y, mainTextureOffset.x, mainTextureOffset.y},
            ToVec4(emissionColor),
            transparent};
}

}  // namespace engine
