#pragma once
// Engine-internal: draws Dear ImGui draw data with OpenGL, on a 3.3 core or an ES 3.0 context
// alike (the shaders are GLSL ES 3.00 bodies under the context's #version line). The packaged
// ImGui backend speaks desktop GL only, so phones need this one; desktops use it too, so both
// draw the same pixels.

#include <cstdint>

struct ImDrawData;
struct ImFontAtlas;

namespace engine {

class GuiGlRenderer {
public:
    GuiGlRenderer() = default;
    ~GuiGlRenderer();
    GuiGlRenderer(const GuiGlRenderer&) = delete;
    GuiGlRenderer& operator=(const GuiGlRenderer&) = delete;

    /// Builds the shader, buffers and the font atlas texture on the current context (once);
    /// false when the shader does not build.
    bool Prepare(const char* glslVersion, ImFontAtlas& fonts);
    bool ready() const { return program_ != 0; }
    /// The font atlas texture, for draw commands that name no texture.
    std::uintptr_t fontTexture() const { return fontTexture_; }

    /// Draws over the whole framebuffer, alpha-blended, clipped to each command's rectangle.
    void Render(const ImDrawData& data);

    /// Frees the GL objects (before the context goes away); Prepare builds them again.
    void Release();

private:
    unsigned program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
    int projection_ = -1, texture_ = -1;
};

}  // namespace engine
