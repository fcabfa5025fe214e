/*
 * Builds the built-in shapes and reads mesh files, both ending in indexed triangles with one
 * normal and one uv per position. Shapes are assembled by a builder that appends vertices and
 * joins them by index. Files are parsed to JSON, checked array by array, and completed with
 * computed normals or zero uvs where those are absent. Triangles of the built-in shapes are wound
 * so that the cross product of their first two edges from the first corner points outwards, and
 * computed normals use the same convention.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"

namespace engine {

namespace {

class MeshBuilder {
public:
    // Fewer than three slices cannot enclose an area, so 3 is the minimum.
    explicit MeshBuilder(int slices) : slices_(std::uint32_t(std::max(slices, 3))) {}

    // Appends to all three arrays together, which keeps them the same length, and returns the
    // index to use in triangles.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(normal);
        mesh_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    // Order matters: (b - a) x (c - a) must point out of the surface. Corners (0,0,0), (0,0,1),
    // (1,0,0) face +Y.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // A flat quad facing `normal`, texture up along `up`, seen unmirrored from the front.
    void AddQuad(glm::vec3 center, glm::vec3 normal, glm::vec3 up, glm::vec2 size) {
        // `normal` and `up` must be unit length and perpendicular, or the quad is skewed or
        // collapses. With normal +Z and up +Y, `right` is -X, so u grows towards -X.
        const glm::vec3 right = glm::cross(normal, up) * (size.x * 0.5f);
        const glm::vec3 top = up * (size.y * 0.5f);
        const auto v0 = AddVertex(center - right - top, normal, {0, 0});
        const auto v1 = AddVertex(center + right - top, normal, {1, 0});
        const auto v2 = AddVertex(center + right + top, normal, {1, 1});
        const auto v3 = AddVertex(center - right + top, normal, {0, 1});
        AddTriangle(v0, v2, v1);
        AddTriangle(v0, v3, v2);
    }

    // Rings of a surface of revolution around Y. Each ring is (height, radius, normal y, normal
    // radial scale, v); consecutive rings are stitched, rings go from top to bottom.
    struct Ring {
        float y, radius, normalY, normalRadial, v;
    };
    void AddRevolution(const std::vector<Ring>& rings) {
        // Indices are offset by the vertices already present, so a surface can be added to a
        // builder that holds other parts.
        const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
        for (const Ring& ring : rings) {
            // Runs to `slices_` inclusive: the last vertex repeats the first position but has u =
            // 1 instead of 0. Sharing one vertex would squeeze the whole texture backwards into
            // the last slice.
            for (std::uint32_t j = 0; j <= slices_; ++j) {
                const float phi = glm::two_pi<float>() * float(j) / slices_;
                const glm::vec3 radial{std::cos(phi), 0.0f, std::sin(phi)};
                AddVertex(radial * ring.radius + glm::vec3(0, ring.y, 0),
                          glm::normalize(radial * ring.normalRadial + glm::vec3(0, ring.normalY, 0)),
                          {float(j) / slices_, ring.v});
            }
        }
        const std::uint32_t stride = slices_ + 1;
        // Written as i + 1 < size so that an empty ring list gives no passes; size() - 1 would
        // wrap around.
        for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
            for (std::uint32_t j = 0; j < slices_; ++j) {
                // a and d lie on the upper ring, b and c below them. With 24 slices the stride is
                // 25, so the first quad uses first, first + 25, first + 26 and first + 1.
                const std::uint32_t a = first + i * stride + j, b = a + stride, c = b + 1, d = a + 1;
                AddTriangle(a, c, b);
                AddTriangle(a, d, c);
            }
        }
    }

    void AddCap(float y, float radius, bool facingUp) {
        const glm::vec3 normal{0, facingUp ? 1.0f : -1.0f, 0};
        // The cap has its own rim vertices because its normal differs from the side's; sharing
        // them would round off the edge.
        const auto center = AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
        for (std::uint32_t j = 0; j <= slices_; ++j) {
            const float phi = glm::two_pi<float>() * float(j) / slices_;
            const glm::vec2 dir{std::cos(phi), std::sin(phi)};
            AddVertex({dir.x * radius, y, dir.y * radius}, normal, dir * 0.5f + 0.5f);
        }
        for (std::uint32_t j = 0; j < slices_; ++j) {
            const std::uint32_t a = center + 1 + j, b = a + 1;
            // Rim vertices run from +X towards +Z, so the upward cap needs b before a and the
            // downward cap the reverse.
            if (facingUp) {
                AddTriangle(center, b, a);
            } else {
                AddTriangle(center, a, b);
            }
        }
    }

    // Moves the mesh out, so the builder is finished after this call.
    MeshData Take() { return std::move(mesh_); }

private:
    const std::uint32_t slices_;
    MeshData mesh_;
};

// Rings of a sphere of `radius` whose upper half is raised by `halfGap` and lower half lowered
// by it: a sphere for 0, a capsule otherwise (the equator ring is doubled to open the gap).
std::vector<MeshBuilder::Ring> SphereRings(float radius, float halfGap, int segments) {
    // An even number of stacks so the equator is a ring; about a third as many as slices.
    const int stacks = std::max(2, 2 * int(std::lround(segments / 3.0)));
    // With 24 segments there are 16 stacks. A sphere then gets 17 rings, and a capsule 18 because
    // both equator rings stay.
    std::vector<MeshBuilder::Ring> rings;
    const float totalHeight = 2 * (radius + halfGap);
    // Theta runs from 0 at the top pole to pi at the bottom. The texture's v follows height, not
    // angle: for a capsule with radius and half gap 0.5, the total height is 2 and the equator
    // rings at y = 0.5 and -0.5 get v = 0.75 and 0.25.
    auto addRing = [&](int stack, float offset) {
        const float theta = glm::pi<float>() * float(stack) / stacks;
        const float y = std::cos(theta) * radius + offset;
        rings.push_back(
            {y, std::sin(theta) * radius, std::cos(theta), std::sin(theta), (y + radius + halfGap) / totalHeight});
    };
    for (int i = 0; i <= stacks / 2; ++i) addRing(i, halfGap);
    // Without a gap both loops would emit the same equator ring, so the first copy is removed.
    if (halfGap == 0.0f) rings.pop_back();
    for (int i = stacks / 2; i <= stacks; ++i) addRing(i, -halfGap);
    // Poles: a ring of zero radius yields a degenerate fan, which is harmless and keeps seams.
    return rings;
}

MeshData Box() {
    MeshBuilder b(4);
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Each face has its own four vertices, 24 in all, so the edges stay sharp. The top and bottom
    // faces need a different up vector, since Y is parallel to their normals and the cross product
    // would be zero.
    for (glm::vec3 n : {x, -x, z, -z}) b.AddQuad(n * 0.5f, n, y, {1, 1});
    b.AddQuad(y * 0.5f, y, z, {1, 1});
    b.AddQuad(-y * 0.5f, -y, -z, {1, 1});
    return b.Take();
}

MeshData Cylinder(int segments) {
    MeshBuilder b(segments);
    // Two rings are enough for a straight side; their normals are purely radial. With 24 segments
    // the sides take 50 vertices and each cap 26.
    b.AddRevolution({{1.0f, 0.5f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}});
    b.AddCap(1.0f, 0.5f, true);
    b.AddCap(-1.0f, 0.5f, false);
    return b.Take();
}

MeshData Plane() {
    MeshBuilder b(4);
    b.AddQuad({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 10});
    return b.Take();
}

// Reads an array of N-component vectors at document[key]; records the first problem in `error`.
template <int N>
bool ReadVectors(const nlohmann::json& document, const char* key, bool required, std::vector<glm::vec<N, float>>& out,
                 std::string& error) {
    const std::string path = std::string("/") + key;
    // An absent optional array counts as success and leaves `out` empty. The check must come
    // before the lookup, because operator[] on a const JSON object requires the key to exist.
    if (!document.contains(key)) {
        if (required) error = path + ": missing";
        return !required;
    }
    const auto& array = document[key];
    if (!array.is_array()) {
        error = path + ": expected an array";
        return false;
    }
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        const auto& item = array[i];
        if (!item.is_array() || item.size() != N) {
            error = path + "/" + std::to_string(i) + ": expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        glm::vec<N, float> v;
        for (int c = 0; c < N; ++c) {
            const std::optional<float> number = FloatOf(item[c]);
            if (!number) {
                error =
                    path + "/" + std::to_string(i) + "/" + std::to_string(c) + ": expected a number in the float range";
                return false;
            }
            v[c] = *number;
        }
        out.push_back(v);
    }
    return true;
}

void ComputeSmoothNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    // Each triangle adds to its three corners, so larger triangles weigh more. Vertices are joined
    // by index only: two entries at the same position keep separate normals, which leaves a hard
    // edge there.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Area-weighted: the unnormalised cross product.
        const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (auto& n : mesh.normals) {
        const float length = glm::length(n);
        // An unused vertex, or one whose contributions cancel out, has zero length and gets
        // straight up instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
}

}  // namespace

Bounds MeshData::ComputeBounds() const {
    if (positions.empty()) return {};
    // Starts from a real position rather than the origin, which would stretch the box of an
    // off-centre mesh. Positions spanning x = -1 to 3 give centre 1 and half size 2.
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// `segments` shapes only the round primitives; Box and Plane ignore it. A value outside the enum
// gives an empty mesh.
MeshData MeshData::Primitive(PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere: {
            MeshBuilder b(segments);
            b.AddRevolution(SphereRings(0.5f, 0.0f, segments));
            return b.Take();
        }
        case PrimitiveType::Capsule: {
            MeshBuilder b(segments);
            b.AddRevolution(SphereRings(0.5f, 0.5f, segments));
            return b.Take();
        }
        case PrimitiveType::Cylinder:
            return Cylinder(segments);
        case PrimitiveType::Plane:
            return Plane();
    }
    return {};
}

MeshLoadResult ParseMesh(const nlohmann::json& document, const std::string& sourceName) {
    MeshLoadResult result;
    std::string error;
    // Clears whatever was read so far, so a failed result never carries half a mesh.
    auto fail = [&](const std::string& message) {
        result.mesh = {};
        result.error = sourceName + ": " + message;
        return result;
    };
    if (!document.is_object()) return fail("expected a JSON object");
    MeshData& mesh = result.mesh;
    if (!ReadVectors<3>(document, "positions", true, mesh.positions, error)) return fail(error);
    if (mesh.positions.empty()) return fail("/positions: a mesh needs at least one position");
    if (!ReadVectors<3>(document, "normals", false, mesh.normals, error)) return fail(error);
    if (!ReadVectors<2>(document, "uvs", false, mesh.uvs, error)) return fail(error);
    // Every later check depends on this count, which is why positions are read first and must not
    // be empty.
    const std::size_t count = mesh.positions.size();
    // Tests for the key rather than for content, so an explicit empty array is an error and not a
    // request for computed normals.
    if (document.contains("normals") && mesh.normals.size() != count) {
        return fail("/normals: expected " + std::to_string(count) + " entries, one per position");
    }
    if (document.contains("uvs") && mesh.uvs.size() != count) {
        return fail("/uvs: expected " + std::to_string(count) + " entries, one per position");
    }

    if (!document.contains("triangles")) return fail("/triangles: missing");
    const auto& triangles = document["triangles"];
    // An empty array passes, giving a mesh with positions but no triangles.
    if (!triangles.is_array() || triangles.size() % 3 != 0) {
        return fail("/triangles: expected an array of indices, three per triangle");
    }
    mesh.indices.reserve(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto& index = triangles[i];
        // Checked as a signed 64-bit value before narrowing, so a negative index is rejected
        // instead of wrapping. With 4 positions, 0 to 3 are accepted.
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::int64_t>() >= std::int64_t(count)) {
            return fail("/triangles/" + std::to_string(i) + ": expected an index from 0 to " +
                        std::to_string(count - 1));
        }
        mesh.indices.push_back(index.get<std::uint32_t>());
    }

    // Needs the triangles, so it runs after they are read. Normals from the file are rescaled to
    // unit length, with zero vectors replaced by straight up.
    if (mesh.normals.empty()) {
        ComputeSmoothNormals(mesh);
    } else {
        for (auto& n : mesh.normals) {
            const float length = glm::length(n);
            n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
        }
    }
    if (mesh.uvs.empty()) mesh.uvs.assign(count, glm::vec2(0.0f));
    return result;
}

MeshLoadResult LoadMeshFile(const std::string& path) {
    std::string text, error;
    if (!ReadContentFile(path, text, error)) return {{}, error};
    nlohmann::json document;
    if (auto reason = ParseJson(text, document)) return {{}, path + ": not valid JSON (" + *reason + ")"};
    return ParseMesh(document, path);
}

}  // namespace engine
