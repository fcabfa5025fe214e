#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The built-in shapes, sized like the primitives of the engines this game was designed for.
enum class PrimitiveType : std::uint8_t {
    Box,       ///< 1 x 1 x 1 cube centred on the origin
    Sphere,    ///< diameter 1, centred on the origin
    Capsule,   ///< along Y: height 2 from tip to tip, diameter 1
    Cylinder,  ///< along Y: height 2, diameter 1, with flat caps
    Plane,     ///< 10 x 10 on the XZ plane, facing +Y
};

/// Axis-aligned box given by centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

/// A triangle mesh in CPU memory. Triangles wind clockwise seen from their front side (left-handed
/// convention), i.e. cross(b - a, c - a) points out of the front face in right-handed arithmetic.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      ///< one per position, unit length
    std::vector<glm::vec2> uvs;          ///< one per position
    std::vector<std::uint32_t> indices;  ///< three per triangle

    /// Box enclosing all positions (empty box at the origin for an empty mesh).
    Bounds ComputeBounds() const;

    /// Facets around the round shapes at full detail.
    static constexpr int kDefaultSegments = 24;

    /// Builds one of the built-in shapes; round ones get `segments` facets around their axis
    /// (at least 3; a third as many rings from pole to pole). Box and plane ignore it.
    static MeshData Primitive(PrimitiveType type, int segments = kDefaultSegments);
};

/// Result of reading a mesh file: the mesh, or a message naming the file and the JSON path.
struct MeshLoadResult {
    MeshData mesh;
    std::string error;  ///< empty on success

    bool ok() const { return error.empty(); }
};

/// Reads the mesh file format:
///
///     { "positions": [[x, y, z], ...],      required, at least one
///       "normals":   [[x, y, z], ...],      optional, one per position; smooth normals otherwise
///       "uvs":       [[u, v], ...],         optional, one per position; (0, 0) otherwise
///       "triangles": [i0, i1, i2, ...] }    required, indices into positions, clockwise fronts
///
/// `sourceName` labels error messages (usually the file path).
MeshLoadResult ParseMesh(const nlohmann::json& document, const std::string& sourceName);

/// Reads and parses a mesh file from disk.
MeshLoadResult LoadMeshFile(const std::string& path);

}  // namespace engine
