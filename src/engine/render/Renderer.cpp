/*
 * Draws a frame from submitted instances with OpenGL. BeginFrame empties the draw list, Submit
 * adds items with a packed sort key and a bounding sphere, and each RenderCamera call sorts the
 * list if needed, culls it for that camera, groups what is left into instanced batches and draws
 * them. RenderOverlays then runs the registered callbacks over the whole screen. All of it shares
 * one Impl, which owns the GL objects and the per-frame lists. The calls need the window's GL
 * context to be current.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Shader bodies stay within the GLSL ES 3.00 subset so the phone build compiles the same text
// after its own #version line.
constexpr const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_scaleOffset;
layout(location = 9) in vec4 i_emission;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;

out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_emission;
out vec3 v_fromCamera;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose of rotation * scale without a matrix inverse per vertex.
    vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                       dot(model[2].xyz, model[2].xyz));
    v_normal = mat3(model) * (a_normal / max(scale2, vec3(1e-12)));
    v_uv = a_uv * i_scaleOffset.xy + i_scaleOffset.zw;
    v_color = i_color;
    v_emission = i_emission.rgb;
    v_fromCamera = world.xyz - u_cameraPosition;
    gl_Position = u_viewProjection * world;
}
)";

// The same body serves both programs: BuildProgram puts LIT in front of it for the lit one.
// u_fogParams holds start, end and density, and `keep` is the share of the surface colour that
// survives. With linear fog from 0 to 300, a point 75 units away keeps (300 - 75) / 300 = 0.75 of
// its colour. Fog changes only the colour; alpha passes through.
constexpr const char* kFragmentShader = R"(
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_emission;
in vec3 v_fromCamera;  // interpolated as a vector: its length is not linear across a face

uniform sampler2D u_texture;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;

layout(location = 0) out vec4 o_color;

void main() {
    vec4 base = v_color * texture(u_texture, v_uv);
#ifdef LIT
    float diffuse = max(dot(normalize(v_normal), u_toLight), 0.0);
    vec3 color = base.rgb * (u_ambient + u_lightColor * diffuse);
#else
    vec3 color = base.rgb;
#endif
    color += v_emission;
    float distance = length(v_fromCamera);
    float keep = 1.0;
    if (u_fogMode == 1) {
        keep = (u_fogParams.y - distance) / max(u_fogParams.y - u_fogParams.x, 1e-5);
    } else if (u_fogMode == 2) {
        keep = exp(-u_fogParams.z * distance);
    } else if (u_fogMode == 3) {
        float d = u_fogParams.z * distance;
        keep = exp(-d * d);
    }
    o_color = vec4(mix(u_fogColor, color, clamp(keep, 0.0, 1.0)), base.a);
}
)";

// Copied byte for byte into the instance buffer, so the field order must match shader inputs 3 to
// 9. The matrix fills four vec4s and the other fields one each: 7 vec4s, 112 bytes. A new field
// must be a whole vec4 and needs a matching shader input.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 scaleOffset;
    glm::vec4 emission;
};
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceVec4Count = sizeof(InstanceData) / sizeof(glm::vec4);

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Levels of detail: full, medium, coarse. A level is chosen by the object's projected diameter.
constexpr int kDetailLevels = 3;
constexpr std::array<int, kDetailLevels> kDetailSegments{MeshData::kDefaultSegments, 12, 8};
// Entry i is the smallest diameter in pixels at which level i is still used: 120 and up draws full
// detail, 40 up to 120 medium, below 40 coarse. There is one entry fewer than levels because the
// last level has no lower limit.
constexpr std::array<float, kDetailLevels - 1> kDetailMinPixels{120.0f, 40.0f};

// The entries of `detail` are zero-based positions in Impl::meshes, unlike handle ids and key
// meshes, which are one higher.
struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
    float boundingRadius = 0.0f;
    /// Mesh index drawn at each detail level; all the same for meshes without coarser versions.
    std::array<std::uint32_t, kDetailLevels> detail{};
};

struct GpuTexture {
    GLuint name = 0;
    glm::ivec2 size{0};
};

// A location of -1 means the linked program has no such uniform, as with the light uniforms in the
// unlit one. GL ignores writes to -1, so SetCameraUniforms can treat both programs alike.
struct Program {
    GLuint name = 0;
    GLint viewProjection = -1, cameraPosition = -1, toLight = -1, lightColor = -1, ambient = -1, fogMode = -1,
          fogColor = -1, fogParams = -1, texture = -1;
};

// Sort key: transparent | shader | texture | mesh, so opaque goes first and equal keys batch.
constexpr int kMeshBits = 24;
constexpr int kTextureBits = 24;
// The mesh is a handle id (index + 1) in bits 0 to 23, the texture an index in bits 24 to 47.
// Opaque, shader value 0, texture 2 and mesh 5 give 2 * 16777216 + 5 = 33554437. The shader has
// the single bit 62, so a third ShaderKind value would spill into the transparent bit. CreateMesh
// and CreateTexture keep ids within 24 bits.
std::uint64_t MakeKey(bool transparent, ShaderKind shader, std::uint32_t texture, std::uint32_t mesh) {
    return (std::uint64_t(transparent) << 63) | (std::uint64_t(shader) << 62) | (std::uint64_t(texture) << kMeshBits) |
           std::uint64_t(mesh);
}
bool KeyIsTransparent(std::uint64_t key) {
    return key >> 63;
}
ShaderKind KeyShader(std::uint64_t key) {
    return ShaderKind((key >> 62) & 1u);
}
std::uint32_t KeyTexture(std::uint64_t key) {
    return std::uint32_t((key >> kMeshBits) & ((1u << kTextureBits) - 1));
}
std::uint32_t KeyMesh(std::uint64_t key) {
    return std::uint32_t(key & ((1u << kMeshBits) - 1));
}

// A layerBit of 0 matches no culling mask, so such an item is never drawn.
struct DrawItem {
    std::uint64_t key;
    std::uint32_t layerBit;
    glm::vec4 sphere;  // world-space bounding sphere: centre, radius
    InstanceData instance;
};

Program BuildProgram(const char* versionLine, bool lit) {
    // GLSL wants the #version line ahead of everything else, so the define follows it and the
    // shader bodies carry no version of their own.
    const std::string header = std::string(versionLine) + "\n" + (lit ? "#define LIT 1\n" : "");
    Program p;
    try {
        p.name = LinkProgram(header + kVertexShader, header + kFragmentShader);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("renderer: ") + e.what());
    }
    p.viewProjection = glGetUniformLocation(p.name, "u_viewProjection");
    p.cameraPosition = glGetUniformLocation(p.name, "u_cameraPosition");
    p.toLight = glGetUniformLocation(p.name, "u_toLight");
    p.lightColor = glGetUniformLocation(p.name, "u_lightColor");
    p.ambient = glGetUniformLocation(p.name, "u_ambient");
    p.fogMode = glGetUniformLocation(p.name, "u_fogMode");
    p.fogColor = glGetUniformLocation(p.name, "u_fogColor");
    p.fogParams = glGetUniformLocation(p.name, "u_fogParams");
    p.texture = glGetUniformLocation(p.name, "u_texture");
    return p;
}

// Expects four bytes per pixel in tightly packed rows. The new texture stays bound to the active
// texture unit.
GpuTexture UploadTexture(const Image& image, TextureOptions options) {
    // GL's first row is the bottom one; images come top row first.
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        // Destination row y takes source row height - 1 - y: in an image 4 rows high, row 0 comes
        // from row 3.
        std::copy_n(&image.pixels[std::size_t(image.height - 1 - y) * rowBytes], rowBytes,
                    &flipped[std::size_t(y) * rowBytes]);
    }
    GpuTexture texture{0, {image.width, image.height}};
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (options.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minification filter reads mipmaps. None are generated on this path, so
        // without this line the texture would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return texture;
}

// Planes (normal xyz, offset w) of the view volume, normals pointing inside.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm matrices are indexed column first, so a row has to be gathered across the columns. A
    // point is inside when -w <= x, y, z <= w in clip space; each of these six inequalities is the
    // sum or difference of the last row and another one.
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<glm::vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With a unit normal, the plane equation yields a distance in world units, which SphereVisible
    // can compare directly with a radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. With radius 2 and a centre 1.5 units
// outside, -1.5 is not below -2, so it stays. A sphere near a corner may pass although it is out
// of view; that costs a draw but never drops a visible object.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec4& sphere) {
    for (const auto& p : planes) {
        if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w) return false;
    }
    return true;
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    glm::ivec2 screen{0};
    std::array<Program, 2> programs;   // indexed by ShaderKind
    std::vector<GpuMesh> meshes;       // handle id - 1
    std::vector<GpuTexture> textures;  // handle id; [0] is the white texture
    std::array<MeshHandle, 5> primitives;
    GLuint instanceBuffer = 0;
    // Counted in instances, not bytes; it only grows.
    std::size_t instanceCapacity = 0;

    std::vector<DrawItem> items;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;  // key, item index
    // Cleared by BeginFrame and Submit, so cameras rendered without a submission in between share
    // one sort.
    bool orderValid = false;
    std::vector<InstanceData> staging;
    struct Batch {
        std::uint64_t key;
        std::uint32_t mesh;  // index into meshes, the key's mesh at the chosen detail
        std::uint32_t first, count;
    };
    // Scratch lists, one per detail level, emptied after every run of equal keys; reusing them
    // keeps their memory between runs and cameras.
    std::array<std::vector<InstanceData>, kDetailLevels> detailStaging;
    std::vector<Batch> batches;
    // Visible transparent items of the camera in hand, drawn farthest first.
    struct Blended {
        float depth;  // along the camera's view direction
        std::uint64_t key;
        std::uint32_t mesh;
        std::uint32_t item;
    };
    std::vector<Blended> blended;

    std::vector<std::pair<std::uint32_t, OverlayPass>> overlays;
    std::uint32_t nextOverlayId = 1;
    RenderStats stats;

    explicit Impl(Window& w) : window(w) {}

    // Returns null for id 0 and for ids past the end. The pointer goes into a vector, so it must
    // not be held across CreateMesh, which may move the elements.
    const GpuMesh* FindMesh(MeshHandle handle) const {
        return handle.id >= 1 && handle.id <= meshes.size() ? &meshes[handle.id - 1] : nullptr;
    }
    // Unknown ids fall back to the white texture in slot 0, which the constructor creates before
    // anything can look one up.
    const GpuTexture& FindTexture(TextureHandle handle) const {
        return handle.id < textures.size() ? textures[handle.id] : textures[0];
    }

    void SortDrawList() {
        if (orderValid) return;
        order.clear();
        order.reserve(items.size());
        for (std::uint32_t i = 0; i < items.size(); ++i) order.emplace_back(items[i].key, i);
        // Pairs compare by key first and then by item index, so items with equal keys keep their
        // order of submission.
        std::sort(order.begin(), order.end());
        orderValid = true;
    }

    // Fills `staging` and `batches` with what `camera` sees, in draw order.
    // Fills `staging` and `batches` with what `camera` sees, in draw order, each run of equal
    // keys split by detail level.
    void CollectVisible(const CameraView& camera, const glm::mat4& viewProjection, int viewportHeight) {
        const auto planes = FrustumPlanes(viewProjection);
        // Projected diameter in pixels = radius * pixelScale / distance (perspective) or
        // radius * pixelScale (orthographic).
        const float pixelScale = camera.orthographic
                                     ? viewportHeight / std::max(camera.orthographicSize, 1e-6f)
                                     : viewportHeight / std::tan(glm::radians(std::max(camera.fieldOfView, 1e-3f)) / 2);
        staging.clear();
        batches.clear();
        blended.clear();
        const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);  // cameras look along +z
        for (std::size_t runStart = 0; runStart < order.size();) {
            const std::uint64_t key = order[runStart].first;
            // The key holds a handle id, hence the - 1. Submit drops meshes it can't find, so the
            // index is in range.
            const GpuMesh& mesh = meshes[KeyMesh(key) - 1];
            const bool transparent = KeyIsTransparent(key);
            // Comparing the first and last level is enough: CreateMesh fills all levels with the
            // mesh itself, and the constructor gives round shapes a separate mesh for each level.
            const bool hasDetail = mesh.detail[0] != mesh.detail[kDetailLevels - 1];
            std::size_t runEnd = runStart;
            for (; runEnd < order.size() && order[runEnd].first == key; ++runEnd) {
                const DrawItem& item = items[order[runEnd].second];
                // Rejected items still advance runEnd, so the run covers all items of this key
                // whether visible or not.
                if (!(item.layerBit & camera.cullingMask) || !SphereVisible(planes, item.sphere)) {
                    continue;
                }
                int level = 0;
                if (hasDetail) {
                    // Clamping to the near plane keeps the division well behaved when the camera
                    // is at or inside the object. Orthographic size does not depend on distance,
                    // so there the divisor is 1.
                    const float distance =
                        camera.orthographic
                            ? 1.0f
                            : std::max(glm::distance(glm::vec3(item.sphere), camera.position), camera.nearClip);
                    const float pixels = item.sphere.w * pixelScale / distance;
                    while (level < kDetailLevels - 1 && pixels < kDetailMinPixels[level]) ++level;
                }
                if (transparent) {
                    // Depth is measured along the view direction from the centre of the bounding
                    // sphere, so objects are ordered as wholes, not by triangle.
                    const float depth = glm::dot(glm::vec3(item.sphere) - camera.position, forward);
                    blended.push_back({depth, key, mesh.detail[level], order[runEnd].second});
                } else {
                    detailStaging[level].push_back(item.instance);
                }
            }
            for (int level = 0; level < kDetailLevels; ++level) {
                auto& instances = detailStaging[level];
                if (instances.empty()) continue;
                // `first` is the size of `staging` before the insertion below, so the batch must
                // be recorded before its instances are appended.
                batches.push_back(
                    {key, mesh.detail[level], std::uint32_t(staging.size()), std::uint32_t(instances.size())});
                staging.insert(staging.end(), instances.begin(), instances.end());
                instances.clear();
            }
            runStart = runEnd;
        }
        // Blending needs what is behind drawn first; neighbours alike in the order still batch.
        std::stable_sort(blended.begin(), blended.end(),
                         [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
        // Runs after all opaque batches are in place, so blended ones always come last. Only
        // neighbours in depth order can share a batch: three items with keys A, A, B from far to
        // near make two batches, but A, B, A makes three, because merging the two A items would
        // break the order.
        for (const Blended& b : blended) {
            if (batches.empty() || batches.back().key != b.key || batches.back().mesh != b.mesh ||
                !KeyIsTransparent(batches.back().key) || batches.back().first + batches.back().count != staging.size())
                batches.push_back({b.key, b.mesh, std::uint32_t(staging.size()), 0});
            staging.push_back(items[b.item].instance);
            ++batches.back().count;
        }
    }

    // Leaves instanceBuffer bound to GL_ARRAY_BUFFER, which DrawBatches relies on when it sets its
    // attribute pointers. Nothing may bind another array buffer between the two calls.
    void UploadInstances() {
        const std::size_t bytes = staging.size() * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (staging.size() > instanceCapacity) {
            // Grows at least twofold so a slowly rising count does not resize every time: from a
            // capacity of 100, a need for 150 gives 200 and a need for 500 gives 500.
            instanceCapacity = std::max(staging.size(), instanceCapacity * 2);
        }
        // Orphan the old storage so a pass does not wait for the previous one to finish reading.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), staging.data());
    }

    void SetCameraUniforms(const CameraView& camera, const glm::mat4& viewProjection, const SceneLighting& lighting) {
        const Environment& s = lighting.environment;
        // The shader wants the direction towards the light, hence the minus sign. A zero direction
        // can't be normalized, so it is replaced by straight up; with the sun disabled the vector
        // has no effect, since the light colour is zero.
        const glm::vec3 toLight = lighting.sun.enabled && glm::length(lighting.sun.direction) > 0
                                      ? -glm::normalize(lighting.sun.direction)
                                      : glm::vec3(0, 1, 0);
        const glm::vec3 lightColor =
            lighting.sun.enabled ? glm::vec3(lighting.sun.color) * lighting.sun.intensity : glm::vec3(0.0f);
        // 0 is kept for no fog, so the shader's modes 1, 2 and 3 stand for the FogMode values 0, 1
        // and 2. Reordering that enum means changing the shader too.
        const int fogMode = s.fog ? 1 + int(s.fogMode) : 0;
        // Uniform values belong to a program, so both get the full set here and DrawBatches can
        // switch between them freely.
        for (const Program& p : programs) {
            glUseProgram(p.name);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera.position));
            glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3f(p.ambient, s.ambientLight.x, s.ambientLight.y, s.ambientLight.z);
            glUniform1i(p.fogMode, fogMode);
            glUniform3f(p.fogColor, s.fogColor.x, s.fogColor.y, s.fogColor.z);
            glUniform3f(p.fogParams, s.fogStartDistance, s.fogEndDistance, s.fogDensity);
            glUniform1i(p.texture, 0);
        }
    }

    // Needs `batches` from CollectVisible, the instances from UploadInstances and the uniforms
    // from SetCameraUniforms. The -1 start values match no real state, so the first batch sets
    // both program and blending.
    void DrawBatches() {
        int boundShader = -1;
        int blending = -1;
        for (const Batch& batch : batches) {
            const int shader = int(KeyShader(batch.key));
            if (shader != boundShader) {
                glUseProgram(programs[shader].name);
                boundShader = shader;
            }
            const int transparent = KeyIsTransparent(batch.key);
            if (transparent != blending) {
                if (transparent) {
                    glEnable(GL_BLEND);
                    // Blended surfaces are still tested against opaque depth but do not write
                    // their own, so they don't hide other blended surfaces drawn after them.
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                blending = transparent;
            }
            glBindTexture(GL_TEXTURE_2D, textures[KeyTexture(batch.key)].name);
            const GpuMesh& mesh = meshes[batch.mesh];
            glBindVertexArray(mesh.vao);
            const std::size_t base = std::size_t(batch.first) * sizeof(InstanceData);
            for (GLuint i = 0; i < kInstanceVec4Count; ++i) {
                // GL 3.3 and ES 3.0 have no draw call with a base instance, so the pointers are
                // moved to the batch's slice instead. For first = 10 the slice starts at 1120
                // bytes, and the colour (i = 4) at 1120 + 64 = 1184.
                glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
            ++stats.drawCalls;
        }
        // The depth mask also governs glClear, so depth writes must not stay off after the last
        // blended batch.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
};

Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
    Impl& r = *impl_;
    const char* version = window.native().glslVersion;
    r.programs[int(ShaderKind::Lit)] = BuildProgram(version, true);
    r.programs[int(ShaderKind::Unlit)] = BuildProgram(version, false);
    // Must come before the first CreateMesh, which ties this buffer to the instance attributes of
    // every vertex array.
    glGenBuffers(1, &r.instanceBuffer);

    // Slot 0: untextured materials sample plain white, so one shader serves both.
    r.textures.push_back(UploadTexture(Image{1, 1, {255, 255, 255, 255}}, {false, true}));

    for (auto type : {PrimitiveType::Box, PrimitiveType::Plane}) {
        r.primitives[std::size_t(type)] = CreateMesh(MeshData::Primitive(type));
    }
    // Round shapes lose facets when small on screen, which is most of a crowded field.
    for (auto type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        std::array<std::uint32_t, kDetailLevels> levels{};
        for (int level = 0; level < kDetailLevels; ++level) {
            levels[level] = CreateMesh(MeshData::Primitive(type, kDetailSegments[level])).id - 1;
        }
        // Every level's mesh gets the same table, but `primitives` keeps only the full-detail
        // handle; CollectVisible picks the coarser ones. Handles are one higher than indices,
        // hence the - 1 above and the + 1 below.
        for (std::uint32_t index : levels) r.meshes[index].detail = levels;
        r.primitives[std::size_t(type)] = {levels[0] + 1};
    }
    BeginFrame();
}

// Deletes GL objects, so the context they were created on must still exist and be current.
Renderer::~Renderer() {
    Impl& r = *impl_;
    for (const Program& p : r.programs) glDeleteProgram(p.name);
    for (const GpuMesh& m : r.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (const GpuTexture& t : r.textures) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &r.instanceBuffer);
}

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    Impl& r = *impl_;
    // The next id is size() + 1 and must fit the key's 24 mesh bits, so the highest id handed out
    // is 16777215.
    if (r.meshes.size() + 1 >= (1u << kMeshBits)) {
        throw std::runtime_error("renderer: too many meshes");
    }
    std::vector<Vertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Positions set the vertex count; missing normals or UVs are filled with zeros.
        vertices[i] = {data.positions[i], i < data.normals.size() ? data.normals[i] : glm::vec3(0),
                       i < data.uvs.size() ? data.uvs[i] : glm::vec2(0)};
    }
    GpuMesh mesh;
    mesh.indexCount = GLsizei(data.indices.size());
    mesh.bounds = data.ComputeBounds();
    // Half the diagonal of the box, measured from its centre, so the sphere encloses all
    // positions. A unit cube has extents of 0.5 and a radius of about 0.866.
    mesh.boundingRadius = glm::length(mesh.bounds.extents);
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while mesh.vao is bound;
    // DrawBatches then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Instance attributes: enabled here, pointed at each batch's slice of the instance buffer
    // when it is drawn.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    for (GLuint i = 0; i < kInstanceVec4Count; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
    // Before the push, size() is the index this mesh is about to take; after it, size() is the
    // handle id, one higher.
    mesh.detail.fill(std::uint32_t(r.meshes.size()));
    r.meshes.push_back(mesh);
    return {std::uint32_t(r.meshes.size())};
}

MeshHandle Renderer::primitive(PrimitiveType type) const {
    return impl_->primitives[std::size_t(type)];
}

Bounds Renderer::meshBounds(MeshHandle mesh) const {
    const GpuMesh* m = impl_->FindMesh(mesh);
    return m ? m->bounds : Bounds{};
}

TextureHandle Renderer::CreateTexture(const Image& image, TextureOptions options) {
    Impl& r = *impl_;
    // An empty image yields the default handle, which draws as plain white.
    if (image.empty()) return {};
    if (r.textures.size() >= (1u << kTextureBits)) {
        throw std::runtime_error("renderer: too many textures");
    }
    r.textures.push_back(UploadTexture(image, options));
    return {std::uint32_t(r.textures.size() - 1)};
}

// An unknown or default handle reports 1 x 1, the size of the white texture.
glm::ivec2 Renderer::textureSize(TextureHandle texture) const {
    return impl_->FindTexture(texture).size;
}

std::uintptr_t Renderer::NativeTextureId(TextureHandle texture) const {
    return impl_->FindTexture(texture).name;
}

// The drawable size is read once here, so cameras, overlays and ReadFrame agree on it for the
// whole frame even if the window is resized meanwhile.
void Renderer::BeginFrame() {
    Impl& r = *impl_;
    r.screen = r.window.drawableSize();
    r.items.clear();
    r.orderValid = false;
    r.stats = {};
}

// An unknown mesh is ignored and not counted, and an unknown texture becomes slot 0, so the
// indices in the key are valid when drawing.
void Renderer::Submit(MeshHandle mesh, const DrawMaterial& material, const glm::mat4& model, int layer) {
    Impl& r = *impl_;
    const GpuMesh* gpuMesh = r.FindMesh(mesh);
    if (!gpuMesh) return;
    const std::uint32_t texture = material.texture.id < r.textures.size() ? material.texture.id : 0;
    // The columns' lengths are the scales along the axes, and the largest keeps the sphere big
    // enough under uneven scaling: with scales 1, 2 and 3, a radius of 0.866 becomes about 2.6.
    const float maxScale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    const glm::vec3 center = glm::vec3(model * glm::vec4(gpuMesh->bounds.center, 1.0f));
    r.items.push_back({MakeKey(material.transparent, material.shader, texture, mesh.id),
                       layer >= 0 && layer < 32 ? 1u << layer : 0u,
                       glm::vec4(center, gpuMesh->boundingRadius * maxScale),
                       {model, material.color, material.textureScaleOffset, material.emission}});
    r.orderValid = false;
    ++r.stats.objectsSubmitted;
}

void Renderer::RenderCamera(const CameraView& camera, const SceneLighting& lighting) {
    Impl& r = *impl_;
    const PixelRect rect = CameraPixelRect(camera, r.screen);
    // A camera with no area on screen is neither cleared nor counted as a pass.
    if (rect.width <= 0 || rect.height <= 0) return;
    ++r.stats.cameraPasses;

    glViewport(rect.x, rect.y, rect.width, rect.height);
    // glClear ignores the viewport but respects the scissor box and the write masks. The box keeps
    // one camera's clear out of another's area, and the masks are reset because earlier code may
    // have changed them.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.x, c.y, c.z, c.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const glm::mat4 viewProjection = CameraViewProjection(camera, r.screen);
    r.SortDrawList();
    r.CollectVisible(camera, viewProjection, rect.height);
    // Counts per camera pass, so an object seen by two cameras adds two.
    r.stats.objectsDrawn += int(r.staging.size());
    if (!r.staging.empty()) {
        // Set again on each pass, since overlay callbacks are free to change GL state in between.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // left-handed meshes: fronts wind clockwise on screen
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        r.UploadInstances();
        r.SetCameraUniforms(camera, viewProjection, lighting);
        r.DrawBatches();
    }
    glDisable(GL_SCISSOR_TEST);
}

Renderer::OverlayId Renderer::AddOverlayPass(OverlayPass pass) {
    Impl& r = *impl_;
    r.overlays.emplace_back(r.nextOverlayId, std::move(pass));
    return {r.nextOverlayId++};
}

// An id that is not registered removes nothing.
void Renderer::RemoveOverlayPass(OverlayId id) {
    auto& overlays = impl_->overlays;
    std::erase_if(overlays, [&](const auto& entry) { return entry.first == id.id; });
}

// Passes run in the order they were added, so later ones draw on top. A pass must not add or
// remove passes while it runs, as that would invalidate this loop over the vector.
void Renderer::RenderOverlays() {
    Impl& r = *impl_;
    for (auto& [id, pass] : r.overlays) {
        // Reset before each pass because the previous one may have changed the viewport or the
        // scissor test.
        glViewport(0, 0, r.screen.x, r.screen.y);
        glDisable(GL_SCISSOR_TEST);
        pass(r.screen);
    }
}

// Reads the pixels of the current framebuffer, so call it before the window swaps buffers; after a
// swap the back buffer's contents are undefined. Rows are flipped to put the top one first, the
// reverse of UploadTexture.
Image Renderer::ReadFrame() const {
    const glm::ivec2 size = impl_->screen;
    Image image{size.x, size.y, std::vector<std::uint8_t>(std::size_t(size.x) * size.y * 4)};
    if (image.empty()) return image;
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t rowBytes = std::size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(&bottomUp[std::size_t(size.y - 1 - y) * rowBytes], rowBytes,
                    &image.pixels[std::size_t(y) * rowBytes]);
    }
    return image;
}

glm::ivec2 Renderer::screenSize() const {
    return impl_->screen;
}

// The reference shows live counters that BeginFrame resets, so copy them to keep a frame's
// numbers.
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

}  // namespace engine
