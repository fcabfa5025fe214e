#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
/// The GUI draws on the same context, in an overlay added with AddOverlay, which runs after every
/// camera, before screenshots and the swap.
///
/// When the app goes to the background (a phone may take the GL context away then), Suspend
/// releases every GL object, the overlays' too, and the context; nothing is drawn until Resume
/// makes a new context and renderer. Meshes and textures upload again on first use.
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

    /// A pass drawn after the cameras over the whole screen (the GUI). `release` frees its GL
    /// objects before the context goes (suspension, shutdown); `draw` builds them again.
    struct Overlay {
        std::function<void(glm::ivec2 screenSize)> draw;
        std::function<void()> release;
    };
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    /// The app leaves the foreground: frees the GL objects and the context. Nothing is drawn
    /// until Resume. Does nothing without a window.
    void Suspend();
    /// Back in the foreground: a new context and renderer. False (and logged) when the context
    /// cannot be made; drawing then stays off.
    bool Resume();
    bool suspended() const { return suspended_; }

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
    bool StartRenderer();
    void StopRenderer();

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

    struct OverlayEntry {
        int id;
        Overlay overlay;
        std::uint32_t rendererPass = 0;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlayId_ = 1;
    bool suspended_ = false;
    unsigned generation_ = 1;  // bumped with every new renderer: cached handles of older ones are stale

    std::filesystem::path pendingScreenshot_;
    bool screenshotKeyDown_ = false;
    int screenshotCount_ = 0;
};

}  // namespace engine
