#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

/// The OpenGL flavour of the window's context. Phones have OpenGL ES 3.0; desktops 3.3 core.
/// The renderer and the GUI draw the same pictures on both (their shaders are GLSL ES 3.00).
enum class GlApi { Desktop33, Es30 };

/// The flavour asked for by ARPG_GL ("es" or "desktop"), else `fallback`.
GlApi GlApiFromEnvironment(GlApi fallback = GlApi::Desktop33);

struct WindowOptions {
    std::string title = "arpg";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Draw with no display through SDL's offscreen driver, whatever SDL_VIDEODRIVER says. Takes
    /// effect only if SDL video is not running yet.
    bool offscreen = false;
    GlApi api = GlApiFromEnvironment();
};

/// The game window with its OpenGL context (3.3 core or ES 3.0), made current on the creating
/// thread.
///
/// With SDL_VIDEODRIVER=offscreen the same window exists without a display: frames are drawn by
/// Mesa into an off-screen surface and can be read back, so tests and headless runs see exactly
/// the picture a player would. Events are not pumped here; whoever owns the event loop does that,
/// and the renderer reads the current drawable size every frame, so resizing needs no notice.
class Window {
public:
    struct CreateResult;

    /// Opens the window, or says why not (no video driver, no GL 3.3 core context...).
    static CreateResult Create(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the GL drawable in pixels (may differ from the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;

    /// Shows the frame drawn since the last call.
    void Present();

    void SetTitle(const std::string& title);

    /// Fullscreen at the desktop's resolution, or back to a window of the last size.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    /// The windowed size in screen coordinates (used when not fullscreen).
    void SetSize(glm::ivec2 size);
    glm::ivec2 size() const;

    /// "offscreen", "x11", "wayland", ...
    std::string videoDriver() const;
    GlApi api() const;
    /// The context's GL_VERSION text ("4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ...").
    std::string glVersion() const;

    /// Drops the GL context (the app went to the background, where a phone may take it away);
    /// the renderer and GUI must have released their GL objects first. RestoreContext makes a
    /// new one; false, with the reason in `error`, when it cannot.
    void ReleaseContext();
    bool RestoreContext(std::string& error);
    bool hasContext() const;

    /// For engine code that talks to SDL or GL directly (see NativeWindow.h).
    struct Native;
    const Native& native() const { return *native_; }

private:
    explicit Window(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

struct Window::CreateResult {
    std::unique_ptr<Window> window;
    std::string error;  ///< empty when the window was created
};

}  // namespace engine
