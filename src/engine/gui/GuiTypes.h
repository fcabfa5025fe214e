#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/gui/Rect.h"

namespace engine {

/// A picture the GUI can draw. `glTexture` is the GL texture name once the picture is on the
/// GPU (0 without graphics: the GUI then lays it out and records it by name, and a GL frame
/// shows a plain tinted rectangle in its place).
struct GuiTexture {
    std::string name;
    glm::vec2 size{0, 0};  ///< in pixels
    std::uintptr_t glTexture = 0;
};

/// What a control shows: text, a picture, or both (picture left of the text), and the tooltip
/// reported while the pointer is over it. Holds views: build it in the call that uses it.
struct GuiContent {
    std::string_view text;
    const GuiTexture* image = nullptr;
    std::string_view tooltip;

    GuiContent() = default;
    GuiContent(const char* t) : text(t) {}
    GuiContent(std::string_view t) : text(t) {}
    GuiContent(const std::string& t) : text(t) {}
    GuiContent(const GuiTexture* img, std::string_view tip = {}) : image(img), tooltip(tip) {}
    GuiContent(std::string_view t, const GuiTexture* img, std::string_view tip = {})
        : text(t), image(img), tooltip(tip) {}
};

/// The global GUI transform: screen = virtual * scale + translation. The game sets a scale of
/// (screen width / 640, screen height / 480) to stretch its 640 × 480 layouts to the real
/// screen without keeping the aspect ratio.
struct GuiMatrix {
    glm::vec2 scale{1, 1};
    glm::vec2 translation{0, 0};

    static GuiMatrix Scale(float x, float y) { return {{x, y}, {0, 0}}; }

    glm::vec2 Apply(glm::vec2 p) const { return p * scale + translation; }
    glm::vec2 Inverse(glm::vec2 p) const { return (p - translation) / scale; }
    Rect Apply(const Rect& r) const {
        glm::vec2 p = Apply(r.position());
        return {p.x, p.y, r.width * scale.x, r.height * scale.y};
    }
    Rect Inverse(const Rect& r) const {
        glm::vec2 p = Inverse(r.position());
        return {p.x, p.y, r.width / scale.x, r.height / scale.y};
    }
};

/// The pointer and keyboard text the GUI reads each frame, in screen pixels with the origin at
/// the top-left corner. The engine fills it from the mouse or the first touch; tests fill it
/// directly.
struct GuiInput {
    glm::vec2 pointer{-1, -1};
    bool pointerDown = false;  ///< primary button or a finger held
    std::string typed;         ///< UTF-8 text typed since the last frame
    int backspaces = 0;        ///< Backspace presses since the last frame
};

}  // namespace engine
