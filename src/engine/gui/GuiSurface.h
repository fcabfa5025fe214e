#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

/// The drawing surface both GUIs paint on, one frame at a time, built on Dear ImGui's draw
/// lists and font atlas. Laying out and recording a frame needs no graphics at all: the draw
/// lists are plain vertex arrays. `RenderGl` sends the last finished frame to the GL context
/// that is current, and is the only call that touches GL.
///
/// Drawing goes to numbered layers: a higher layer is drawn over a lower one, calls within a
/// layer in order. Rectangles are in screen pixels unless a call takes a GuiMatrix.
class GuiSurface {
public:
    /// Looks for DejaVu Sans (fonts-dejavu-core) at `fontFile`, or at its usual place when
    /// empty; without it, ImGui's built-in bitmap font is used.
    explicit GuiSurface(const std::string& fontFile = {});
    ~GuiSurface();
    GuiSurface(const GuiSurface&) = delete;
    GuiSurface& operator=(const GuiSurface&) = delete;

    /// The font file in use, "" when the built-in font is the fallback.
    const std::string& fontFile() const;

    void BeginFrame(vec2 screenSize);
    /// Finishes the frame; its draw data stays available for RenderGl until the next frame.
    void EndFrame();
    vec2 screenSize() const;

    void SetLayer(int layer);
    /// Clips the following drawing of the current layer (intersected with the enclosing clip).
    void PushClip(const Rect& screenRect);
    void PopClip();
    Rect clip() const;

    void FillRect(const Rect& rect, Color color);
    void OutlineRect(const Rect& rect, Color color);
    /// Draws the part `uv` (0..1 across the picture, v down) of the GL texture `glTexture`
    /// stretched over `rect`. Textures are taken as the renderer stores them, bottom row first.
    /// Texture 0 (not on a GPU) shows as a rectangle of the tint.
    void DrawImage(const Rect& rect, std::uintptr_t glTexture, const Rect& uv, Color tint);
    /// Lays `text` out in `area` (virtual pixels) by the style's size, alignment and word wrap
    /// and draws it through `m` in `color`. The text is drawn as it is, never interpreted.
    /// Returns the virtual point just after the last character (for a caret).
    vec2 DrawText(const Rect& area, std::string_view text, const GuiStyle& style, const GuiMatrix& m, Color color);
    /// Width and height of `text` at `fontSize`, wrapped at `wrapWidth` when above 0.
    vec2 MeasureText(std::string_view text, float fontSize, float wrapWidth) const;

    /// Vertices drawn in the last finished frame (drawing is checkable without GL).
    int vertexCount() const;

    /// Draws the last finished frame into the current GL context's framebuffer, blending over
    /// what is there. Sets GL up on first use; `glslVersion` is the context's #version line
    /// ("#version 330 core", "#version 300 es").
    void RenderGl(const char* glslVersion);
    /// Frees the GL objects; call while the GL context is still current.
    void ReleaseGl();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
