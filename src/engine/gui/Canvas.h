#pragma once
// The canvas UI: a retained interface made of objects. A Canvas component on a root object
// turns the objects below it into a screen-space interface; each of them may carry one element
// (Panel, Image, Text, Button, InputField) placed by its UiRect inside its parent's rectangle.
// Objects without an element pass their parent's rectangle on to their children. Inactive
// objects (and disabled elements) are neither drawn nor reached by the pointer; children draw
// above their parent, later siblings above earlier ones.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/gui/GuiRecord.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {

class Gui;
class GuiSurface;

/// The canvas UI's element classes (their own namespace keeps names like Image free for the
/// renderer's pictures; content names them without it: "type": "Image").
namespace ui {

class Canvas;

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
std::span<const EnumEntry> DescribeEnum(UiAnchor);

/// An element's rectangle relative to its parent, in canvas pixels (screen pixels divided by
/// the canvas scale), x right and y down. The pivot is a point of the element (0, 0 its
/// top-left corner, 1, 1 its bottom-right) placed at `offset` from the anchor point. With
/// Stretch, the element spans the parent and `size` is added to the parent's size (negative
/// values inset it), the anchor point then being the parent's point under the pivot.
struct UiRect {
    UiAnchor anchor = UiAnchor::MiddleCenter;
    vec2 offset{0, 0};
    vec2 size{100, 100};
    vec2 pivot{0.5f, 0.5f};

    /// The rectangle in screen pixels inside `parent` (screen pixels).
    Rect Resolve(const Rect& parent, float scale) const;
    static void Describe(TypeBuilder<UiRect>& t);
};

/// A call made by a control, as written in content: the message `message` sent by name to
/// `target` with numeric `args` (a button's "Slot1", an up button's "UpgradeStatus" with 2).
struct UiAction {
    ObjectRef target;
    std::string message;
    std::vector<float> args;

    /// Sends the message; nothing happens when the target is gone.
    void Invoke() const;
    static void Describe(TypeBuilder<UiAction>& t);
};

/// The base of canvas elements: placement and pointer notifications. Enter and exit reach the
/// element under the pointer and all its ancestors. A drag goes to the nearest element with a
/// drag action or listener above the pressed one, in every frame the pointer moves while held.
/// Runtime listeners (set from code) run after the content's actions.
class UiElement : public Component {
public:
    UiRect rect;
    bool raycastTarget = true;  ///< false: the pointer passes through to what lies below
    std::vector<UiAction> onPointerEnter;
    std::vector<UiAction> onPointerExit;
    std::vector<UiAction> onDrag;

    std::vector<std::function<void()>> pointerEnterListeners;
    std::vector<std::function<void()>> pointerExitListeners;
    std::function<void(vec2)> dragListener;  ///< with the pointer's screen position

    /// The screen rectangle the element was last drawn at.
    const Rect& screenRect() const { return screenRect_; }

    static void Describe(TypeBuilder<UiElement>& t);

protected:
    friend class Canvas;
    struct DrawContext {
        Gui& gui;
        float scale;
        bool visible;
        const Canvas& canvas;
    };
    /// Draws the element in `r` (screen pixels) and records it.
    virtual void Draw(DrawContext& dc, const Rect& r) = 0;

private:
    Rect screenRect_;
};

/// How much of an image shows: all of it (None), or `fillAmount` of it from the left edge
/// (Horizontal) or from the bottom edge (Vertical).
enum class UiFillMethod { None, Horizontal, Vertical };
std::span<const EnumEntry> DescribeEnum(UiFillMethod);

/// A container with an optional background (drawn when its colour has some alpha).
class Panel : public UiElement {
public:
    Color color{0, 0, 0, 0};
    Asset<Texture> sprite;

    static void Describe(TypeBuilder<Panel>& t);

protected:
    void Draw(DrawContext& dc, const Rect& r) override;
};

/// A picture, or a plain rectangle of its colour without a sprite; with a fill method only
/// `fillAmount` (0..1) of it shows, as bars and gauges need. Recorded as the part shown.
class Image : public UiElement {
public:
    Asset<Texture> sprite;
    Color color{1, 1, 1, 1};  ///< tint (the colour, without a sprite)
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1;

    static void Describe(TypeBuilder<Image>& t);

protected:
    void Draw(DrawContext& dc, const Rect& r) override;
};

/// Text, drawn as it is (never read as a format).
class Text : public UiElement {
public:
    std::string text;
    GuiStyle style{.padding = 0};

    static void Describe(TypeBuilder<Text>& t);

protected:
    void Draw(DrawContext& dc, const Rect& r) override;
};

/// A pressable element: pressed on pointer-down over it (or over a child of it, such as its
/// caption) and clicked when the pointer goes up still over it; then `onClick` runs, then the
/// listeners. Its background is tinted lighter under the pointer, darker while held, faded
/// when not interactable (a press on it then goes nowhere). Recorded with the text of its
/// first Text below it.
class Button : public UiElement {
public:
    Color color{1, 1, 1, 1};
    Asset<Texture> sprite;
    bool interactable = true;
    std::vector<UiAction> onClick;
    std::vector<std::function<void()>> clickListeners;

    static void Describe(TypeBuilder<Button>& t);

protected:
    void Draw(DrawContext& dc, const Rect& r) override;
};

/// A one-line text entry: pressing it takes the keyboard, pressing anywhere else gives it
/// back. Typing edits the end of the text; control characters are dropped.
class InputField : public UiElement {
public:
    Color color{1, 1, 1, 1};
    Asset<Texture> sprite;
    std::string text;
    GuiStyle style{.textColor = {0.1f, 0.1f, 0.1f, 1}, .alignment = TextAnchor::MiddleLeft};
    int characterLimit = 0;  ///< 0: no limit

    static void Describe(TypeBuilder<InputField>& t);

protected:
    void Draw(DrawContext& dc, const Rect& r) override;
};

/// The root of a canvas UI over the whole screen. While enabled it is updated by the world's
/// Gui once per frame, before the components' GUI pass: it draws below the immediate-mode GUI,
/// adds what it drew to the Gui's record, and routes the pointer (enter, exit, press, click,
/// drag, keyboard focus). Pointer actions run after drawing, so what they change shows from
/// the next frame on. The pointer reaches only the topmost canvas with an element under it,
/// and no canvas where an immediate-mode window covers it.
class Canvas : public Component {
public:
    int sortingOrder = 0;  ///< canvases with a higher order draw above
    /// Screen pixels per canvas pixel when no reference resolution is set.
    float scaleFactor = 1;
    /// When set (not zero), the canvas scales with the screen: by the width ratio to this size
    /// at `matchWidthOrHeight` 0, by the height ratio at 1, geometrically between.
    vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

    /// Lays out, draws and records the canvas, and finds what is under the pointer (called
    /// by Gui, lowest sortingOrder first).
    void Refresh(Gui& gui);
    /// Whether the last refresh found an element under the pointer.
    bool underPointer() const { return pointer_.hit.get() != nullptr; }
    /// Sends this frame's pointer notifications; `reachable` false when something above
    /// this canvas has the pointer (called by Gui after every canvas is refreshed).
    void RoutePointer(Gui& gui, bool reachable);
    /// The scale of the last refresh.
    float scale() const { return scale_; }
    /// Moves `element` so that its pivot is at `screenPos` (as last laid out).
    void MoveTo(UiElement& element, vec2 screenPos) const;
    /// The input field that has the keyboard, or nullptr.
    InputField* focused() const { return pointer_.focused.get(); }
    /// Whether `element` is under the pointer (or an ancestor of what is).
    bool IsHovered(const UiElement& element) const;
    bool IsPressed(const UiElement& element) const { return pointer_.pressed.get() == &element; }

    static void Describe(TypeBuilder<Canvas>& t);

private:
    void Draw(Gui& gui, GameObject& object, const Rect& parent);

    float scale_ = 1;
    Rect screen_;  // the screen of the last refresh
    // Pointer state of a live canvas; a copy made from a template starts afresh.
    struct PointerState {
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
        Ref<UiElement> hit;  // topmost element under the pointer in this frame's drawing
        std::vector<Ref<UiElement>> hovered, hoveredNext;
        Ref<UiElement> pressed, dragged;
        Ref<InputField> focused;
        vec2 last{-1, -1};
    } pointer_;
};

}  // namespace ui
}  // namespace engine
