#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// --- rectangles ----------------------------------------------------------------------------
// GUI rectangles grow right and down (y = 0 is the top of the screen). Contains is half-open
// on the far edges, so two rectangles side by side never both contain a point.

inline float XMax(const Rect& r) {
    return r.x + r.width;
}
inline float YMax(const Rect& r) {
    return r.y + r.height;
}
inline vec2 Position(const Rect& r) {
    return {r.x, r.y};
}
inline vec2 Size(const Rect& r) {
    return {r.width, r.height};
}
inline bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < XMax(b) && b.x < XMax(a) && a.y < YMax(b) && b.y < YMax(a);
}
/// The common part of two rectangles (zero-sized when they do not overlap).
inline Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::max(0.f, std::min(XMax(a), XMax(b)) - x0), std::max(0.f, std::min(YMax(a), YMax(b)) - y0)};
}
/// The rectangle shrunk by `d` on every side.
inline Rect Inset(const Rect& r, float d) {
    return {r.x + d, r.y + d, std::max(0.f, r.width - 2 * d), std::max(0.f, r.height - 2 * d)};
}

// --- content, transform, input -------------------------------------------------------------

/// What a control shows: text, a picture, or both (picture left of the text), and the tooltip
/// reported while the pointer is over it. Holds views: build it in the call that uses it. An
/// empty picture asset shows nothing.
struct GuiContent {
    std::string_view text;
    const Asset<Texture>* image = nullptr;
    std::string_view tooltip;

    GuiContent() = default;
    GuiContent(const char* t) : text(t) {}
    GuiContent(std::string_view t) : text(t) {}
    GuiContent(const std::string& t) : text(t) {}
    GuiContent(const Asset<Texture>& img, std::string_view tip = {}) : image(&img), tooltip(tip) {}
    GuiContent(std::string_view t, const Asset<Texture>& img, std::string_view tip = {})
        : text(t), image(&img), tooltip(tip) {}

    bool hasImage() const { return image && *image; }
};

/// The global GUI transform: screen = virtual * scale + translation. The game sets a scale of
/// (screen width / 640, screen height / 480) to stretch its 640 × 480 layouts to the real
/// screen without keeping the aspect ratio.
struct GuiMatrix {
    vec2 scale{1, 1};
    vec2 translation{0, 0};

    static GuiMatrix Scale(float x, float y) { return {{x, y}, {0, 0}}; }

    vec2 Apply(vec2 p) const { return p * scale + translation; }
    vec2 Inverse(vec2 p) const { return (p - translation) / scale; }
    Rect Apply(const Rect& r) const {
        const vec2 p = Apply(Position(r));
        return {p.x, p.y, r.width * scale.x, r.height * scale.y};
    }
    Rect Inverse(const Rect& r) const {
        const vec2 p = Inverse(Position(r));
        return {p.x, p.y, r.width / scale.x, r.height / scale.y};
    }
};

/// A finger on the screen besides the one that drives the pointer (top-left origin).
struct GuiFinger {
    int fingerId = 0;
    vec2 position{-1, -1};
    bool down = false;  ///< false in the frame the finger lifts
};

/// The pointer and keyboard text the GUI reads each frame, in screen pixels with the origin at
/// the top-left corner. The Gui fills the pointer from the world's Input (a touch, else the
/// mouse) and the other fingers, and the window's event loop adds the typing; without them
/// tests fill it.
struct GuiInput {
    vec2 pointer{-1, -1};
    bool pointerDown = false;  ///< primary button or a finger held
    /// Every other finger on the screen: each can hold and press buttons of its own.
    std::vector<GuiFinger> fingers;
    std::string typed;   ///< UTF-8 text typed since the last frame
    int backspaces = 0;  ///< Backspace presses since the last frame
};

}  // namespace engine
