/*
 * Turns Dear ImGui draw lists into OpenGL draw calls, using one shader program, one vertex array,
 * two streaming buffers and the font atlas texture. Prepare creates these objects, Render uploads
 * and draws each command list through them, and Release deletes them. A non-zero program_ is the
 * mark that they exist: Prepare stops early on it, while Render and Release do nothing without it.
 * The context that owns the objects must be current during each of these calls.
 */
#include "engine/gui/GuiGlRenderer.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include <imgui.h>

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"

namespace engine {
namespace {

// The attribute locations 0, 1 and 2 must agree with the glVertexAttribPointer calls in Render.
// There is no #version line here because Prepare puts the context's own in front.
constexpr const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so one shader serves text, pictures and solid shapes,
// which sample a white spot of the atlas.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace

// Deletes GL objects unless Release already ran, so the context must still be current here if it
// did not.
GuiGlRenderer::~GuiGlRenderer() {
    Release();
}

// Once program_ is set, later calls return at once and ignore their arguments; a changed atlas is
// uploaded only after Release.
bool GuiGlRenderer::Prepare(const char* glslVersion, ImFontAtlas& fonts) {
    if (program_) return true;
    try {
        // GLSL accepts nothing but blanks and comments before #version, so it has to come first
        // and end its own line.
        const std::string version = std::string(glslVersion) + "\n";
        program_ = LinkProgram(version + kVertexShader, version + kFragmentShader);
    } catch (const std::runtime_error&) {
        // program_ is still 0 here, so Render draws nothing and the next Prepare tries again.
        return false;
    }
    projection_ = glGetUniformLocation(program_, "u_projection");
    texture_ = glGetUniformLocation(program_, "u_texture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers the index buffer and the enabled attributes but not the
    // GL_ARRAY_BUFFER binding. That is why Render binds the vertex buffer again and not the index
    // buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Stores the GL name in the atlas, so that draw commands using the font carry it as their
    // TextureId.
    fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    return true;
}

void GuiGlRenderer::Render(const ImDrawData& data) {
    const float width = data.DisplaySize.x * data.FramebufferScale.x;
    const float height = data.DisplaySize.y * data.FramebufferScale.y;
    // An empty display, as with a minimised window, would also make the projection below divide by
    // zero.
    if (!program_ || width <= 0 || height <= 0) return;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, GLsizei(width), GLsizei(height));

    // Column-major orthographic projection with y pointing down. For a display at (0, 0) of 800 x
    // 600, x is scaled by 2/800 and shifted by -1, so 0..800 becomes -1..1; y is scaled by -2/600
    // and shifted by 1, so the top edge 0 lands on 1 and 600 on -1.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                                  (t + b) / (b - t), 0, 1};
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    // ImDrawIdx can be configured as 16 or 32 bits wide, so the GL type follows its size.
    constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const ImVec2 clipOffset = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list replaces the contents of both buffers, so its commands must be drawn before
        // the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.IdxBuffer.Size * sizeof(ImDrawIdx)), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        // No real offset is expected to equal this value, so the first command drawn from a list
        // sets the attribute pointers even when its offset is 0.
        unsigned boundVertexOffset = ~0u;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // User callbacks are skipped, not called.
            if (cmd.UserCallback) continue;
            // ES 3.0 has no base-vertex draws: a command's vertex offset moves the attributes.
            if (cmd.VtxOffset != boundVertexOffset) {
                // With 20-byte vertices, a vertex offset of 100 makes the attributes start at byte
                // 2000, and the indices then count from there.
                const std::size_t base = cmd.VtxOffset * sizeof(ImDrawVert);
                const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                                      at(offsetof(ImDrawVert, col)));
                boundVertexOffset = cmd.VtxOffset;
            }
            // Clip rectangles come in display coordinates; subtracting the display's corner and
            // scaling gives framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            const float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            const float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            const float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // Skips empty rectangles, and glScissor would reject a negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom. In a framebuffer 600 high, a clip from
            // y 100 to 150 becomes a box at 450 with height 50.
            glScissor(GLint(x0), GLint(height - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            const auto textureId = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
            glBindTexture(GL_TEXTURE_2D, GLuint(textureId ? textureId : fontTexture_));
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), kIndexType,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // A scissor test left on would also clip the caller's next glClear. Depth testing and face
    // culling stay off after Render, so later passes that need them must enable them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Zeroing the names makes a second call do nothing and lets Prepare build everything again. The
// atlas keeps the old texture name until then.
void GuiGlRenderer::Release() {
    if (!program_) return;
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &fontTexture_);
    program_ = vao_ = vertexBuffer_ = indexBuffer_ = fontTexture_ = 0;
}

}  // namespace engine
