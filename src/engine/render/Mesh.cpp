/*
 * Loads mesh assets and implements the reference that can hold a built-in shape, a mesh asset or
 * nothing. One name table serves both reading and writing of shapes. A reference has at most one
 * of its two members set, because its constructors fill one and assignments replace the whole
 * value; the accessors rely on that.
 */
#include "engine/render/Mesh.h"

#include <array>

namespace engine {

namespace {

struct NamedPrimitive {
    const char* name;
    PrimitiveType type;
};
// Searched from the front in both directions. "Box" must stay ahead of "Cube" so that a shape read
// as "Cube" is written back as "Box".
constexpr std::array kPrimitiveNames{
    NamedPrimitive{"Box", PrimitiveType::Box},           NamedPrimitive{"Cube", PrimitiveType::Box},
    NamedPrimitive{"Sphere", PrimitiveType::Sphere},     NamedPrimitive{"Capsule", PrimitiveType::Capsule},
    NamedPrimitive{"Cylinder", PrimitiveType::Cylinder}, NamedPrimitive{"Plane", PrimitiveType::Plane},
};

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::filesystem::path& file, World&, std::string& error) {
    MeshLoadResult loaded = LoadMeshFile(file.string());
    if (!loaded.ok()) {
        error = loaded.error;
        return nullptr;
    }
    return std::make_shared<Mesh>(std::move(loaded.mesh));
}

// The comparison is exact, including case: "sphere" gives nullopt.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
    for (const auto& entry : kPrimitiveNames) {
        if (name == entry.name) return entry.type;
    }
    return std::nullopt;
}

const char* PrimitiveName(PrimitiveType type) {
    for (const auto& entry : kPrimitiveNames) {
        if (entry.type == type) return entry.name;
    }
    return "";
}

std::string MeshRef::name() const {
    if (primitive_) return PrimitiveName(*primitive_);
    return asset_ ? asset_.name() : std::string();
}

Bounds MeshRef::bounds() const {
    if (asset_) return asset_->bounds();
    if (!primitive_) return {};
    // These are centres and half sizes written out by hand, and they must agree with the shapes
    // MeshData::Primitive builds. A capsule reaches from y = -1 to 1, hence 0.5, 1, 0.5; the plane
    // is 10 x 10 with no thickness.
    switch (*primitive_) {
        case PrimitiveType::Box:
        case PrimitiveType::Sphere:
            return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
        case PrimitiveType::Plane:
            return {{0, 0, 0}, {5.0f, 0.0f, 5.0f}};
    }
    return {};
}

// The reader chooses by JSON type: null clears the reference, a string names a shape, and anything
// else is handed to the asset reader. Both failure paths return before assigning, so the old
// reference is kept. The writer produces the same three forms.
const TypeDesc& MeshRef::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d(TypeKind::Asset);
        d.name = Mesh::kAssetFolder;
        d.fromJson = [](void* field, const Json& json, LoadContext& ctx) {
            auto& ref = *static_cast<MeshRef*>(field);
            if (json.is_null()) {
                ref = {};
                return true;
            }
            if (json.is_string()) {
                const auto primitive = PrimitiveFromName(json.get<std::string>());
                if (!primitive) {
                    return ctx.Fail("unknown shape \"" + json.get<std::string>() +
                                    "\" (Box, Sphere, Capsule, Cylinder or Plane; a mesh file "
                                    "is { \"asset\": \"<name>\" })");
                }
                ref = *primitive;
                return true;
            }
            Asset<Mesh> asset;
            if (!TypeOf<Asset<Mesh>>().fromJson(&asset, json, ctx)) return false;
            ref = std::move(asset);
            return true;
        };
        d.toJson = [](const void* field) {
            const auto& ref = *static_cast<const MeshRef*>(field);
            if (ref.primitive_) return Json(PrimitiveName(*ref.primitive_));
            if (ref.asset_) return Json{{"asset", ref.asset_.name()}};
            return Json(nullptr);
        };
        return d;
    }();
    return desc;
}

}  // namespace engine
