#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/DrawMaterial.h"
#include "engine/render/Image.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class Window;

/// Counters of the last frame, summed over all camera passes.
struct RenderStats {
    int cameraPasses = 0;
    int drawCalls = 0;
    int objectsSubmitted = 0;
    int objectsDrawn = 0;  ///< submitted objects that passed culling, per camera pass
};

/// Forward renderer on the window's OpenGL 3.3 core context.
///
/// A frame is: BeginFrame(), Submit() every visible mesh, RenderCamera() once per camera in the
/// order they should appear (later cameras draw over earlier ones inside their viewports),
/// RenderOverlays() for the GUI, then Window::Present(). The draw list is sorted once per frame by
/// (opaque before transparent, shader, texture, mesh); each camera culls it against its view
/// volume and layer mask and draws every run of equal keys with one instanced draw call, the
/// per-object matrix and material values travelling as instance data. So the cost of a scene
/// grows with the number of distinct meshes and textures, not with the number of objects.
/// The round built-in shapes are drawn with fewer facets when they cover few pixels. Transparent
/// objects are drawn after opaque ones in batches, not sorted back to front.
///
/// Throws std::runtime_error from the constructor if the built-in shaders do not compile on the
/// context, which means the driver cannot render this game.
class Renderer {
public:
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- resources (kept until the renderer goes away) ----

    MeshHandle CreateMesh(const MeshData& mesh);
    /// The built-in shapes, uploaded at construction.
    MeshHandle primitive(PrimitiveType type) const;
    Bounds meshBounds(MeshHandle mesh) const;

    /// Uploads an image; texture coordinate (0, 0) is the image's bottom-left corner.
    TextureHandle CreateTexture(const Image& image, TextureOptions options = {});
    glm::ivec2 textureSize(TextureHandle texture) const;
    /// The GL texture name, for engine code that draws with other GL libraries (Dear ImGui's
    /// ImTextureID). Rows are stored bottom row first, so ImGui::Image wants uv0 (0, 1) and
    /// uv1 (1, 0) to show the picture upright. The empty handle gives a 1 x 1 white texture.
    std::uintptr_t NativeTextureId(TextureHandle texture) const;

    // ---- frame ----

    /// Empties the draw list and takes the window's current size as the screen size.
    void BeginFrame();

    /// Adds one object to this frame's draw list. `layer` (0..31) is matched against each
    /// camera's culling mask. Invalid meshes are ignored.
    void Submit(MeshHandle mesh, const DrawMaterial& material, const glm::mat4& model, int layer = 0);

    /// Draws the draw list as seen by `camera` into its viewport rectangle.
    void RenderCamera(const CameraView& camera, const SceneLighting& lighting);

    /// A pass drawn after every camera, over the whole screen (the GUI). It may change any GL
    /// state; the renderer sets what it needs again at the next camera pass.
    using OverlayPass = std::function<void(glm::ivec2 screenSize)>;
    struct OverlayId {
        std::uint32_t id = 0;
    };
    OverlayId AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(OverlayId id);
    /// Runs the overlay passes in the order they were added.
    void RenderOverlays();

    /// The picture drawn so far this frame (before Present), top row first.
    Image ReadFrame() const;

    /// Size in pixels of the screen this frame is drawn on.
    glm::ivec2 screenSize() const;
    const RenderStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
