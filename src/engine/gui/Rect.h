#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

/// An axis-aligned rectangle: x, y of the top-left corner, then width and height.
/// GUI rectangles grow right and down (y = 0 is the top of the screen).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr glm::vec2 position() const { return {x, y}; }
    constexpr glm::vec2 size() const { return {width, height}; }
    constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Half-open on the far edges, so two rectangles side by side never both contain a point.
    constexpr bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    /// The common part of two rectangles (zero-sized when they do not overlap).
    constexpr Rect Intersection(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    /// The rectangle shrunk by `d` on every side.
    constexpr Rect Inset(float d) const {
        return {x + d, y + d, std::max(0.f, width - 2 * d), std::max(0.f, height - 2 * d)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
