/*
 * Renders a GuiSurface in a hidden SDL window with its own GL context and reads the picture back
 * for PNG files and pixel queries. The constructor stops at the first step that fails and leaves a
 * message in error_, which ok() tests. Capture writes to error_ too, so after a failed capture
 * MakeTexture uploads nothing more and Capture returns false. PixelAt reads the copy kept in
 * memory and needs no GL.
 */
#include "engine/gui/GuiSnapshot.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <stb_image_write.h>

#include "engine/gui/GuiSurface.h"

namespace engine {

// Each handle stays null, and sdlStarted false, until its step succeeds, which tells the
// destructor what there is to undo.
struct GuiSnapshot::Impl {
    int width = 0, height = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    std::vector<GLuint> textures;
    std::vector<std::uint8_t> pixels;  // last capture, rows top to bottom
};

GuiSnapshot::GuiSnapshot(int width, int height) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.width = width;
    m.height = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    m.sdlStarted = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    m.window = SDL_CreateWindow("gui snapshot", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m.window) {
        error_ = std::string("cannot open a GL window: ") + SDL_GetError();
        return;
    }
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        error_ = std::string("cannot create a GL 3.3 context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
}

// Undoes the constructor in reverse. The context is made current first because glDeleteTextures
// acts on whichever context is current.
GuiSnapshot::~GuiSnapshot() {
    Impl& m = *impl_;
    if (m.context) {
        SDL_GL_MakeCurrent(m.window, m.context);
        if (!m.textures.empty()) glDeleteTextures(GLsizei(m.textures.size()), m.textures.data());
        SDL_GL_DeleteContext(m.context);
    }
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GuiTexture GuiSnapshot::MakeTexture(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba) {
    GuiTexture t{std::move(name), {float(width), float(height)}, 0};
    // A 2 x 3 picture needs exactly 24 bytes; with any other size the result keeps its name and
    // dimensions but has no texture. The check also keeps glTexImage2D from reading past the end
    // of the vector.
    if (!ok() || rgba.size() != size_t(width) * size_t(height) * 4) return t;
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Remembered so that the destructor can delete it; callers hold only the name.
    impl_->textures.push_back(id);
    t.glTexture = id;
    return t;
}

bool GuiSnapshot::Capture(GuiSurface& surface, Color background, const std::string& pngPath) {
    if (!ok()) return false;
    Impl& m = *impl_;
    // The surface creates and uses GL objects in the current context, so this has to come before
    // RenderGl.
    SDL_GL_MakeCurrent(m.window, m.context);
    glViewport(0, 0, m.width, m.height);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.RenderGl();
    glFinish();

    std::vector<std::uint8_t> upsideDown(size_t(m.width) * size_t(m.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL keeps an error until it is asked for, so one raised by an earlier call in this context,
    // such as a texture upload, can also show up here.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "GL error " + std::to_string(e) + " while drawing the GUI";
        return false;
    }
    // glReadPixels delivers the bottom row first, while PNG and PixelAt count from the top. At
    // height 480, row 0 is copied from row 479.
    const size_t row = size_t(m.width) * 4;
    m.pixels.resize(upsideDown.size());
    for (int y = 0; y < m.height; ++y)
        std::copy_n(upsideDown.data() + (m.height - 1 - y) * row, row, m.pixels.data() + y * row);
    // The pixels are already stored, so PixelAt shows this capture even when the file cannot be
    // written.
    if (!pngPath.empty() && !stbi_write_png(pngPath.c_str(), m.width, m.height, 4, m.pixels.data(), int(row))) {
        error_ = "cannot write " + pngPath;
        return false;
    }
    return true;
}

// Gives transparent black outside the picture and before any pixels have been read. At width 640,
// pixel (3, 2) starts at byte (2 * 640 + 3) * 4 = 5132.
glm::u8vec4 GuiSnapshot::PixelAt(int x, int y) const {
    const Impl& m = *impl_;
    if (x < 0 || y < 0 || x >= m.width || y >= m.height || m.pixels.empty()) return {0, 0, 0, 0};
    const std::uint8_t* p = m.pixels.data() + (size_t(y) * m.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
