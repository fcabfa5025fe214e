/*
 * Records rectangles, pictures and text into one ImGui draw list per layer and hands the finished
 * lists to a GL renderer. BeginFrame opens a frame on layer 0, drawing calls append to the current
 * layer, and EndFrame gathers the layers used in this frame, lowest first, into the draw data that
 * RenderGl sends on. Between EndFrame and the next BeginFrame there is no current layer to draw
 * to. Text is broken into lines by Layout, which DrawText and MeasureText share along with its
 * scratch buffer. The ImGui context is the surface's own, and the constructor and RenderGl put the
 * caller's back when done.
 */
#include "engine/gui/GuiSurface.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/gui/GuiGlRenderer.h"

namespace engine {
namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Two rasterised sizes: text is drawn from the smallest one at least as large as it appears on
// screen, so small captions stay crisp and large titles are not blown up from tiny glyphs.
constexpr float kFontSizes[] = {18.f, 48.f};

// Latin-1, Latin Extended-A and general punctuation: enough for player names in the
// languages the game ships; other characters show as the font's fallback glyph.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2010, 0x2027, 0};

ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

bool Readable(const std::string& path) {
    return !path.empty() && std::ifstream(path).good();
}

// The list is cleared on the layer's first use in a frame, not at BeginFrame; until then an old
// frame number marks its contents as stale.
struct Layer {
    int z = 0;
    unsigned frame = 0;  // the frame this layer was last drawn in
    std::unique_ptr<ImDrawList> list;
};

// The pointers go into the text given to Layout, so a line is valid only while that text lives.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

}  // namespace

struct GuiSurface::Impl {
    ImGuiContext* context = nullptr;
    std::vector<ImFont*> fonts;  // ascending rasterised size
    std::string fontFile;
    ImDrawListSharedData shared;
    std::vector<Layer> layers;  // sorted by z
    // Points into layers, whose elements can move on insertion, so SetLayer sets it last.
    Layer* current = nullptr;
    unsigned frame = 0;
    vec2 screen{0, 0};
    std::vector<ImDrawList*> ordered;
    ImDrawData drawData;
    std::vector<Line> lines;  // scratch for text layout
    GuiGlRenderer gl;

    void LoadFonts(const std::string& requested) {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        std::string path = requested.empty() ? kDefaultFontFile : requested;
        if (Readable(path)) {
            ImFontConfig config;
            config.OversampleH = 2;
            for (float size : kFontSizes)
                fonts.push_back(atlas.AddFontFromFileTTF(path.c_str(), size, &config, kGlyphRanges));
            if (atlas.Build()) {
                fontFile = path;
                return;
            }
            // Clear frees the fonts just added, so their pointers must go too before the built-in
            // font is put in.
            atlas.Clear();
            fonts.clear();
        }
        fonts.push_back(atlas.AddFontDefault());
        atlas.Build();
    }

    // The rasterised size nearest to the size on screen: scaled UI text stays close to the
    // pixels its glyphs were made for.
    ImFont* FontFor(float screenPixels) const {
        // With sizes 18 and 48 the change comes at 33: 30 pixels is 12 from one and 18 from the
        // other and takes 18, while 40 takes 48. A tie keeps the smaller font.
        ImFont* best = fonts.front();
        for (ImFont* f : fonts)
            if (std::abs(f->FontSize - screenPixels) < std::abs(best->FontSize - screenPixels)) best = f;
        return best;
    }

    void Layout(const ImFont* font, float size, std::string_view text, float wrapWidth) {
        lines.clear();
        const float scale = size / font->FontSize;
        const char* s = text.data();
        const char* end = s + text.size();
        if (text.empty()) {  // one empty line, so alignment still places a caret
            lines.push_back({s, s, 0});
            return;
        }
        while (true) {
            const char* nl = static_cast<const char*>(std::memchr(s, '\n', end - s));
            const char* paraEnd = nl ? nl : end;
            const char* p = s;
            do {
                const char* lineEnd = paraEnd;
                if (wrapWidth > 0) {
                    lineEnd = font->CalcWordWrapPositionA(scale, p, paraEnd, wrapWidth);
                    if (lineEnd == p) {  // not even one character fits: show one anyway
                        unsigned c;
                        // Taking one whole UTF-8 character keeps p moving; with lineEnd equal to p
                        // the loop would never finish.
                        lineEnd = p + ImTextCharFromUtf8(&c, p, paraEnd);
                    }
                }
                // Trailing spaces and carriage returns are left out of the width, so centred and
                // right-aligned lines are placed by what can be seen.
                const char* visibleEnd = lineEnd;
                while (visibleEnd > p && (visibleEnd[-1] == ' ' || visibleEnd[-1] == '\r')) --visibleEnd;
                float w = font->CalcTextSizeA(size, FLT_MAX, 0, p, visibleEnd).x;
                lines.push_back({p, visibleEnd, w});
                p = lineEnd;
                if (wrapWidth > 0)
                    while (p < paraEnd && *p == ' ') ++p;
            } while (p < paraEnd);
            if (!nl) break;
            s = nl + 1;
        }
    }
};

GuiSurface::GuiSurface(const std::string& fontFile) : impl_(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the GUI keeps no files
    io.LogFilename = nullptr;
    impl_->LoadFonts(fontFile);

    // The draw lists use this shared data instead of the context's. The white pixel and line
    // coordinates exist only once the atlas is built, so LoadFonts has to come first.
    ImDrawListSharedData& d = impl_->shared;
    d.Font = impl_->fonts.front();
    d.FontSize = d.Font->FontSize;
    d.TexUvWhitePixel = io.Fonts->TexUvWhitePixel;
    d.TexUvLines = io.Fonts->TexUvLines;
    d.CurveTessellationTol = 1.25f;
    d.SetCircleTessellationMaxError(0.3f);
    d.InitialFlags =
        ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    ImGui::SetCurrentContext(previous);
}

GuiSurface::~GuiSurface() {
    ReleaseGl();
    ImGui::DestroyContext(impl_->context);
}

const std::string& GuiSurface::fontFile() const {
    return impl_->fontFile;
}

// Raising the frame number makes the layers stale all at once. The full-screen clip must be set
// before SetLayer(0), which pushes it onto the layer.
void GuiSurface::BeginFrame(vec2 screenSize) {
    ++impl_->frame;
    impl_->screen = screenSize;
    impl_->shared.ClipRectFullscreen = ImVec4(0, 0, screenSize.x, screenSize.y);
    SetLayer(0);
}

void GuiSurface::SetLayer(int z) {
    auto& layers = impl_->layers;
    auto it = std::lower_bound(layers.begin(), layers.end(), z, [](const Layer& l, int v) { return l.z < v; });
    if (it == layers.end() || it->z != z) {
        it = layers.insert(it, Layer{z, 0, std::make_unique<ImDrawList>(&impl_->shared)});
    }
    // Only the first switch to a layer in a frame clears it; coming back later adds to what is
    // there, with its open clips kept.
    if (it->frame != impl_->frame) {
        it->frame = impl_->frame;
        it->list->_ResetForNewFrame();
        it->list->PushClipRectFullScreen();
        it->list->PushTextureID(ImTextureID{});  // the font atlas, resolved when rendering
    }
    impl_->current = &*it;
}

void GuiSurface::EndFrame() {
    Impl& m = *impl_;
    m.ordered.clear();
    int vertices = 0, indices = 0;
    for (Layer& l : m.layers) {
        if (l.frame != m.frame || l.list->VtxBuffer.Size == 0) continue;
        l.list->_PopUnusedDrawCmd();
        m.ordered.push_back(l.list.get());
        vertices += l.list->VtxBuffer.Size;
        indices += l.list->IdxBuffer.Size;
    }
    m.drawData = ImDrawData();
    m.drawData.Valid = true;
    // Points into ordered, whose lists belong to the layers, so the data holds until the next
    // frame starts to reset them.
    m.drawData.CmdLists = m.ordered.data();
    m.drawData.CmdListsCount = static_cast<int>(m.ordered.size());
    m.drawData.TotalVtxCount = vertices;
    m.drawData.TotalIdxCount = indices;
    m.drawData.DisplayPos = ImVec2(0, 0);
    m.drawData.DisplaySize = ImVec2(m.screen.x, m.screen.y);
    m.drawData.FramebufferScale = ImVec2(1, 1);
    m.current = nullptr;
}

vec2 GuiSurface::screenSize() const {
    return impl_->screen;
}

void GuiSurface::PushClip(const Rect& r) {
    impl_->current->list->PushClipRect(ImVec2(r.x, r.y), ImVec2(XMax(r), YMax(r)), true);
}

void GuiSurface::PopClip() {
    impl_->current->list->PopClipRect();
}

Rect GuiSurface::clip() const {
    ImVec2 a = impl_->current->list->GetClipRectMin(), b = impl_->current->list->GetClipRectMax();
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void GuiSurface::FillRect(const Rect& r, Color color) {
    impl_->current->list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(XMax(r), YMax(r)), ToU32(color));
}

void GuiSurface::OutlineRect(const Rect& r, Color color) {
    impl_->current->list->AddRect(ImVec2(r.x, r.y), ImVec2(XMax(r), YMax(r)), ToU32(color));
}

void GuiSurface::DrawImage(const Rect& r, std::uintptr_t glTexture, const Rect& uv, Color tint) {
    if (glTexture == 0) {
        FillRect(r, tint);
        return;
    }
    // The picture's v runs down but the texture is stored bottom row first, so v is flipped: a uv
    // with y 0 and height 0.25, the top quarter, samples from 1 to 0.75.
    impl_->current->list->AddImage(reinterpret_cast<ImTextureID>(glTexture), ImVec2(r.x, r.y), ImVec2(XMax(r), YMax(r)),
                                   ImVec2(uv.x, 1 - uv.y), ImVec2(XMax(uv), 1 - YMax(uv)), ToU32(tint));
}

vec2 GuiSurface::DrawText(const Rect& area, std::string_view text, const GuiStyle& style, const GuiMatrix& m,
                          Color color) {
    Impl& s = *impl_;
    const float size = style.fontSize;
    // The larger scale decides the font: size 14 under a scale of (3, 2) counts as 42 pixels and
    // takes the 48 font.
    const ImFont* font = s.FontFor(size * std::max(m.scale.x, m.scale.y));
    s.Layout(font, size, text, style.wordWrap ? area.width : 0);

    const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float total = size * static_cast<float>(s.lines.size());
    float y = area.y + (row == 0 ? 0 : row == 1 ? (area.height - total) * 0.5f : area.height - total);

    // Glyphs are laid out in virtual pixels and their vertices then mapped through the matrix,
    // which also stretches them when the matrix does not keep the aspect ratio.
    // The clip is only used to skip glyphs outside it; the GPU scissor clips exactly.
    ImDrawList& list = *s.current->list;
    // Culling happens before the vertices are mapped, so the clip has to be brought back to
    // virtual pixels.
    const Rect clipVirtual = m.Inverse(clip());
    const ImVec4 cull(clipVirtual.x, clipVirtual.y, XMax(clipVirtual), YMax(clipVirtual));
    // Marks where this call's vertices start; mapping earlier ones again would displace what is
    // already drawn.
    const int firstVertex = list.VtxBuffer.Size;
    const ImU32 col = ToU32(color);
    vec2 after{area.x, y};
    for (const Line& line : s.lines) {
        float x = area.x + (column == 0 ? 0 : column == 1 ? (area.width - line.width) * 0.5f : area.width - line.width);
        if (line.begin != line.end && (col & IM_COL32_A_MASK) != 0)
            font->RenderText(&list, size, ImVec2(x, y), col, cull, line.begin, line.end);
        // Set for empty and fully transparent lines too, so the caret point does not depend on
        // anything being drawn.
        after = {x + line.width, y};
        y += size;
    }
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        vec2 q = m.Apply(vec2(p.x, p.y));
        p = ImVec2(q.x, q.y);
    }
    return after;
}

vec2 GuiSurface::MeasureText(std::string_view text, float fontSize, float wrapWidth) const {
    // Measures with the smallest font whatever the scale, so widths can differ slightly from
    // DrawText when that picks another one. It also overwrites the shared line buffer.
    impl_->Layout(impl_->fonts.front(), fontSize, text, wrapWidth);
    float w = 0;
    for (const Line& line : impl_->lines) w = std::max(w, line.width);
    return {w, fontSize * static_cast<float>(impl_->lines.size())};
}

int GuiSurface::vertexCount() const {
    return impl_->drawData.TotalVtxCount;
}

void GuiSurface::RenderGl(const char* glslVersion) {
    Impl& m = *impl_;
    if (!m.drawData.Valid) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m.context);
    // The atlas is reached through the current context, hence the switch around this line. When
    // Prepare returns false the frame is not drawn.
    if (m.gl.Prepare(glslVersion, *ImGui::GetIO().Fonts)) m.gl.Render(m.drawData);
    ImGui::SetCurrentContext(previous);
}

void GuiSurface::ReleaseGl() {
    impl_->gl.Release();
}

}  // namespace engine
