#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/MeshData.h"

namespace engine {

class World;

/// A mesh file asset (content/meshes/<name>.json, format in MeshData.h), kept in CPU memory and
/// uploaded by the graphics subsystem the first time it is drawn.
class Mesh {
public:
    static constexpr const char* kAssetFolder = "meshes";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<Mesh> LoadAsset(const std::filesystem::path& file, World& world, std::string& error);

    explicit Mesh(MeshData data) : data_(std::move(data)), bounds_(data_.ComputeBounds()) {}

    const MeshData& data() const { return data_; }
    const Bounds& bounds() const { return bounds_; }

private:
    MeshData data_;
    Bounds bounds_;
};

/// The names of the built-in shapes in content ("Box", "Sphere", "Capsule", "Cylinder",
/// "Plane"; "Cube" is accepted for "Box").
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);
const char* PrimitiveName(PrimitiveType type);

/// What a mesh renderer draws: nothing, a built-in shape or a mesh asset. In content it is
/// either a shape name, `"mesh": "Sphere"`, or a mesh file, `"mesh": { "asset": "Rock" }`.
class MeshRef {
public:
    MeshRef() = default;
    MeshRef(PrimitiveType primitive) : primitive_(primitive) {}  // NOLINT: a shape is a mesh
    MeshRef(Asset<Mesh> asset) : asset_(std::move(asset)) {}     // NOLINT

    std::optional<PrimitiveType> primitive() const { return primitive_; }
    const Asset<Mesh>& asset() const { return asset_; }
    bool empty() const { return !primitive_ && !asset_; }
    /// The shape or asset name; empty for nothing.
    std::string name() const;
    /// Box enclosing the mesh in its own space.
    Bounds bounds() const;

    static const TypeDesc& ReflectType();

private:
    std::optional<PrimitiveType> primitive_;
    Asset<Mesh> asset_;
};

}  // namespace engine
