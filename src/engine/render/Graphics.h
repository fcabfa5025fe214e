#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Renderer;
class Texture;
class Window;
class World;

struct GraphicsOptions {
    /// Where F12 screenshots and relative screenshot paths of scripts go.
    std::filesystem::path screenshotDir = ".";
};

/// The rendering subsystem: keeps track of the enabled cameras, lights and mesh renderers and,
/// when it has a window, draws them in the world's Draw phase: every enabled camera in order of
/// depth, then (at the end of the frame) the overlay passes such as the GUI, a requested
/// screenshot, and the swap to the screen. With a window, pressing F12 saves
/// screenshot-<n>.png into the screenshot folder.
///
/// The GUI draws on the same context: it initialises Dear ImGui with window()->native() (see
/// NativeWindow.h) and renders its draw data in an overlay pass added with
/// renderer()->AddOverlayPass, which runs after every camera, before screenshots and the swap.
///
/// Without a window it runs in no-graphics mode: the components register and answer questions
/// (camera projections use a screen of kDefaultScreenSize), the environment can be read and
/// changed, and nothing is drawn.
class Graphics final : public Subsystem {
public:
    static constexpr glm::ivec2 kDefaultScreenSize{1280, 720};

    /// No-graphics mode.
    explicit Graphics(World& world, GraphicsOptions options = {});
    /// Draws into `window`. If no renderer can start on it, logs why and runs without drawing.
    Graphics(World& world, std::unique_ptr<Window> window, GraphicsOptions options = {});
    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    const GraphicsOptions& options() const { return options_; }
    /// True when frames are really drawn.
    bool drawing() const { return renderer_ != nullptr; }
    /// The drawable size of the window, or kDefaultScreenSize without one.
    glm::ivec2 screenSize() const;

    /// The scene's ambient light and fog, as drawn from now on.
    Environment& environment() { return environment_; }
    const Environment& environment() const { return environment_; }
    /// Sets the environment on behalf of the loaded scene (its RenderSettings); a scene load
    /// without one puts the defaults back.
    void SetSceneEnvironment(const Environment& environment);

    /// The light the scene is lit by: the first enabled directional light, or null.
    Light* sun() const;
    /// Enabled cameras in drawing order (depth, then the order they were enabled).
    const std::vector<Camera*>& cameras();

    /// Saves this frame (with the GUI) as a PNG at its end; a relative path goes into the
    /// screenshot folder. The outcome is logged ("Screenshot saved: <file>" or why not).
    void RequestScreenshot(std::filesystem::path file);

    // ---- engine-internal access (GUI backend, tools) ----

    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    /// The GL name of a texture for Dear ImGui, uploading it on first use; 0 without graphics.
    /// Rows are bottom-up: draw with uv0 (0, 1), uv1 (1, 0).
    std::uintptr_t NativeTextureId(const std::shared_ptr<const Texture>& texture);

    // ---- called by the components as they are enabled and disabled ----

    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);

    // ---- frame phases ----

    void Draw() override;
    void FrameEnd() override;
    void SceneLoaded() override;

private:
    void SubmitRenderers();
    MeshHandle UploadedMesh(MeshRenderer& renderer);
    TextureHandle UploadedTexture(MeshRenderer& renderer);
    TextureHandle UploadTexture(const std::shared_ptr<const Texture>& texture);
    void SaveScreenshot();
    void CheckScreenshotKey();

    World& world_;
    GraphicsOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    Environment environment_;
    bool sceneEnvironmentSet_ = false;

    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;

    // Uploads, keyed by the asset they came from (kept alive while uploaded).
    template <class Handle>
    struct Upload {
        std::shared_ptr<const void> source;
        Handle handle;
    };
    std::unordered_map<const void*, Upload<MeshHandle>> meshUploads_;
    std::unordered_map<const void*, Upload<TextureHandle>> textureUploads_;

    std::filesystem::path pendingScreenshot_;
    bool screenshotKeyDown_ = false;
    int screenshotCount_ = 0;
};

}  // namespace engine
