/*
 * Owns one SDL window and its OpenGL context from creation to shutdown. Create starts SDL video,
 * opens the window and makes the context current, then stores the handles in a Native record that
 * the other methods work on. A null glContext in that record means the context is released: the
 * window stays open, and RestoreContext can attach a new context of the same flavour. A successful
 * video start is paired with one SDL_QuitSubSystem, in a failure branch or in the destructor.
 */
#include "engine/render/Window.h"
#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/render/Gl.h"
#include "engine/render/NativeWindow.h"

namespace engine {

namespace {

// Reads SDL's last error text, so it must run before cleanup calls that could replace that text.
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// Only sets attributes, which SDL reads when the next window or context is created, so it has to
// run before either. Es30 asks for ES 3.0, Desktop33 for core 3.3.
void AskForContext(GlApi api) {
    const bool es = api == GlApi::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

const char* ContextName(GlApi api) {
    return api == GlApi::Es30 ? "an OpenGL ES 3.0 context" : "an OpenGL 3.3 core context";
}

}  // namespace

Window::CreateResult Window::Create(const WindowOptions& options) {
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {nullptr, SdlError("cannot start video")};

    AskForContext(options.api);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        std::string error = SdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, error};
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string error = SdlError(std::string("cannot create ") + ContextName(options.api));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, error};
    }
    SDL_GL_MakeCurrent(window, context);
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    auto native = std::make_unique<Native>();
    native->window = window;
    native->glContext = context;
    native->api = options.api;
    native->glslVersion = options.api == GlApi::Es30 ? "#version 300 es" : "#version 330 core";
    return {std::unique_ptr<Window>(new Window(std::move(native))), {}};
}

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// The match is exact: "es" gives Es30, while "ES", like an unset variable, gives the fallback.
GlApi GlApiFromEnvironment(GlApi fallback) {
    const char* value = SDL_getenv("ARPG_GL");
    if (!value) return fallback;
    const std::string api = value;
    if (api == "es") return GlApi::Es30;
    if (api == "desktop") return GlApi::Desktop33;
    return fallback;
}

Window::~Window() {
    // The context is null if ReleaseContext ran without a restore; otherwise it goes before the
    // window it was made for.
    if (native_->glContext) SDL_GL_DeleteContext(native_->glContext);
    SDL_DestroyWindow(native_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size{0, 0};
    SDL_GL_GetDrawableSize(native_->window, &size.x, &size.y);
    return size;
}

void Window::Present() {
    SDL_GL_SwapWindow(native_->window);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(native_->window, title.c_str());
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(native_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(native_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetSize(glm::ivec2 size) {
    // Each side is raised to its minimum separately: 100 x 600 becomes 320 x 600.
    SDL_SetWindowSize(native_->window, std::max(size.x, 320), std::max(size.y, 240));
}

glm::ivec2 Window::size() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(native_->window, &size.x, &size.y);
    return size;
}

GlApi Window::api() const {
    return native_->api;
}

std::string Window::glVersion() const {
    // glGetString needs a context, and a std::string must not be built from null, so both cases
    // end in an empty text.
    const auto* text = native_->glContext ? glGetString(GL_VERSION) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool Window::hasContext() const {
    return native_->glContext != nullptr;
}

void Window::ReleaseContext() {
    if (!native_->glContext) return;
    // Detached first, so the deleted context is not left current on this thread.
    SDL_GL_MakeCurrent(native_->window, nullptr);
    SDL_GL_DeleteContext(native_->glContext);
    native_->glContext = nullptr;
}

bool Window::RestoreContext(std::string& error) {
    // A live context is kept as it is. After a failure glContext stays null, so the call can be
    // repeated.
    if (native_->glContext) return true;
    AskForContext(native_->api);
    native_->glContext = SDL_GL_CreateContext(native_->window);
    if (!native_->glContext) {
        error = SdlError(std::string("cannot create ") + ContextName(native_->api));
        return false;
    }
    SDL_GL_MakeCurrent(native_->window, native_->glContext);
    return true;
}

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

}  // namespace engine
