#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTypes.h"
#include "engine/gui/Rect.h"

namespace engine {

class Gui;

/// Where an element is attached in its parent: a corner, the middle of an edge, the centre,
/// or all four edges (Stretch).
enum class UiAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Stretch,
};

/// UiAnchor from its name ("BottomRight"); false for an unknown name.
bool ParseUiAnchor(std::string_view name, UiAnchor& out);

/// An element's rectangle relative to its parent, in canvas pixels (screen pixels divided by
/// the canvas scale), x right and y down. The pivot is a point of the element (0, 0 its
/// top-left corner, 1, 1 its bottom-right) placed at `offset` from the anchor point. With
/// Stretch, the element spans the parent and `size` is added to the parent's size (negative
/// values inset it), the anchor point then being the parent's point under the pivot.
struct UiRect {
    UiAnchor anchor = UiAnchor::MiddleCenter;
    glm::vec2 offset{0, 0};
    glm::vec2 size{100, 100};
    glm::vec2 pivot{0.5f, 0.5f};

    /// The rectangle in screen pixels inside `parent` (screen pixels).
    Rect Resolve(const Rect& parent, float scale) const;
};

/// How an image shows only part of itself: not at all (None), from the left edge (Horizontal)
/// or from the bottom edge (Vertical), `fillAmount` (0..1) of the way.
enum class UiFillMethod { None, Horizontal, Vertical };

struct UiImage {
    const GuiTexture* sprite = nullptr;  ///< nullptr: a plain rectangle of `color`
    glm::vec4 color{1, 1, 1, 1};         ///< tint
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1;
};

/// A container with an optional background; drawn only when its colour has some alpha.
struct UiPanel {
    UiImage background{nullptr, {0, 0, 0, 0}};
};

struct UiText {
    std::string text;
    GuiStyle style{.padding = 0};
};

/// A pressable element. Pressed on pointer-down over it (or over a child of it) and clicked
/// when the pointer goes up still over it; then `onClick` runs, in order. Its background is
/// tinted lighter under the pointer, darker while held, faded when not interactable.
struct UiButton {
    UiImage background;
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
};

/// A one-line text entry: pressing it takes the keyboard, pressing anywhere else gives it back.
struct UiInputField {
    UiImage background;
    std::string text;
    GuiStyle style{.alignment = TextAnchor::MiddleLeft};
    int characterLimit = 0;  ///< 0: no limit
};

/// A container that draws nothing.
struct UiGroup {};

/// Pointer notifications any element can take, whatever its kind. Enter and exit reach the
/// element under the pointer and all its ancestors. `onDrag` runs in every frame the pointer
/// moves while held after pressing the element or a child of it (the nearest element with an
/// `onDrag` takes the drag), with the pointer's screen position.
struct UiEvents {
    std::vector<std::function<void()>> onPointerEnter;
    std::vector<std::function<void()>> onPointerExit;
    std::function<void(glm::vec2)> onDrag;
};

/// One element of a canvas tree. Children are drawn after (above) their parent, later
/// siblings above earlier ones. Inactive elements and their children are neither drawn nor
/// reached by the pointer.
class UiNode {
  public:
    using Element = std::variant<UiGroup, UiPanel, UiImage, UiText, UiButton, UiInputField>;

    explicit UiNode(std::string name, Element element = UiGroup{});
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    std::string name;
    bool active = true;
    UiRect rect;
    bool raycastTarget = true;  ///< false: the pointer passes through to what lies below
    Element element;
    UiEvents events;

    template <class T>
    T* As() {
        return std::get_if<T>(&element);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&element);
    }

    UiNode& AddChild(std::string childName, Element childElement = UiGroup{});
    /// The descendant at a path of names separated by '/', or nullptr.
    UiNode* Find(std::string_view path);
    UiNode* parent() const { return parent_; }
    const std::vector<std::unique_ptr<UiNode>>& children() const { return children_; }

    /// Hides the element at once and removes it (and its children) from the tree at the
    /// canvas's next update, so pointer callbacks may destroy elements safely.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    /// Active, and all its ancestors too.
    bool activeInHierarchy() const;

    /// The screen rectangle the element was last drawn at.
    const Rect& screenRect() const { return screenRect_; }

  private:
    friend class UiCanvas;
    UiNode* parent_ = nullptr;
    std::vector<std::unique_ptr<UiNode>> children_;
    bool destroyed_ = false;
    Rect screenRect_;
};

/// A retained user interface over the whole screen: a tree of panels, images, texts, buttons
/// and input fields, updated once per frame between Gui::BeginFrame and Gui::EndFrame. It
/// draws on the Gui's surface (below the immediate-mode GUI), adds what it drew to the Gui's
/// record, and routes the pointer: enter and exit, press, click, drag, keyboard focus.
/// Pointer callbacks run after drawing, so their changes show from the next frame on.
class UiCanvas {
  public:
    UiCanvas();

    UiNode root{"Canvas"};
    int sortingOrder = 0;  ///< canvases with a higher order draw above (and take the pointer first)
    /// Canvas pixels per screen pixel when no reference resolution is set.
    float scaleFactor = 1;
    /// When set (not zero), the canvas scales with the screen: by the width ratio to this size
    /// at `matchWidthOrHeight` 0, by the height ratio at 1, geometrically between.
    glm::vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0.5f;

    void Update(Gui& gui);

    /// The scale of the last update.
    float scale() const { return scale_; }
    /// Moves `node` so that its pivot is at `screenPos` (as last laid out).
    void MoveTo(UiNode& node, glm::vec2 screenPos) const;
    /// The input field that has the keyboard, or nullptr.
    UiNode* focused() const { return focused_; }

  private:
    void Purge(UiNode& node);
    void Draw(Gui& gui, UiNode& node, const Rect& parent);
    void DispatchPointer(Gui& gui);

    float scale_ = 1;
    UiNode* hit_ = nullptr;  // topmost element under the pointer in this frame's drawing
    std::vector<UiNode*> hovered_, hoveredNext_;
    UiNode* pressed_ = nullptr;
    UiNode* dragged_ = nullptr;
    UiNode* focused_ = nullptr;
    glm::vec2 lastPointer_{-1, -1};
};

}  // namespace engine
