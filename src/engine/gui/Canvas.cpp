/*
 * Lays out, draws and routes the pointer through a tree of screen elements hanging below a canvas
 * object. Refresh works out the scale, feeds typed text to the focused input field, then walks the
 * children depth first; each element resolves its rectangle against its parent's, draws itself,
 * adds an entry to the Gui's recording and may become the hit element. RoutePointer then turns
 * that hit into enter, exit, press, drag and click callbacks, so it relies on a preceding Refresh.
 * Hover, press and focus live in one pointer state that buttons and input fields read back while
 * drawing.
 */
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiSurface.h"
#include "engine/gui/TextEditing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::ui {
namespace {

// The numbers run row by row from the top left, three to a row, which is the order RangeOf depends
// on when it splits an anchor into column and row.
constexpr std::array<EnumEntry, 10> kAnchors = {{{"TopLeft", 0},
                                                 {"TopCenter", 1},
                                                 {"TopRight", 2},
                                                 {"MiddleLeft", 3},
                                                 {"MiddleCenter", 4},
                                                 {"MiddleRight", 5},
                                                 {"BottomLeft", 6},
                                                 {"BottomCenter", 7},
                                                 {"BottomRight", 8},
                                                 {"Stretch", 9}}};
constexpr std::array<EnumEntry, 3> kFills = {{{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}}};

struct AnchorRange {
    vec2 min, max;
};

// Gives the anchor as fractions of the parent, with y growing downwards. Column is i % 3 and row
// is i / 3 in integer division, each times 0.5: BottomCenter is 7, so column 1 and row 2 give
// (0.5, 1). Point anchors have min equal to max; Stretch spans the whole parent and must be
// handled first, since 9 would land in a fourth row.
AnchorRange RangeOf(UiAnchor a) {
    if (a == UiAnchor::Stretch) return {{0, 0}, {1, 1}};
    const int i = static_cast<int>(a);
    const vec2 p{static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
    return {p, p};
}

bool Holds(const std::vector<Ref<UiElement>>& v, const UiElement* e) {
    return std::any_of(v.begin(), v.end(), [e](const Ref<UiElement>& r) { return r.get() == e; });
}

// A disabled element counts as none, so its object merely passes the parent rectangle on to its
// children.
UiElement* ElementOf(GameObject& o) {
    UiElement* e = o.GetComponent<UiElement>();
    return e && e->enabled() ? e : nullptr;
}

// Climbs past objects without an enabled element and stops at the first object carrying a Canvas,
// so the search does not leave the canvas the element sits in.
UiElement* ParentElement(const UiElement& e) {
    for (Transform* t = e.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return nullptr;
        if (UiElement* p = ElementOf(t->gameObject())) return p;
    }
    return nullptr;
}

// The text a button shows: that of its first active Text below it.
const std::string* CaptionOf(const GameObject& o) {
    // Depth first in child order, so a Text nested under the first child wins over one directly on
    // the second. The result points into the Text component itself and is meant for immediate use.
    for (Transform* child : o.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy()) continue;
        if (const Text* t = c.GetComponent<Text>(); t && t->enabled()) return &t->text;
        if (const std::string* s = CaptionOf(c)) return s;
    }
    return nullptr;
}

Color Tinted(Color c, float factor, float alpha = 1) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a * alpha};
}

// Draws a picture (or a plain rectangle without one) in `r`, `fill` of the way; returns the
// part covered.
Rect DrawPicture(Gui& gui, const Asset<Texture>& picture, Color color, const Rect& r,
                 UiFillMethod method = UiFillMethod::None, float fill = 1) {
    Rect drawn = r;
    Rect uv{0, 0, 1, 1};
    const float a = std::clamp(fill, 0.f, 1.f);
    if (method == UiFillMethod::Horizontal) {
        drawn.width = r.width * a;
        uv.width = a;
    } else if (method == UiFillMethod::Vertical) {
        // Vertical fill grows from the bottom edge, and the texture window moves with it so the
        // picture is cropped rather than squeezed. With a height of 100 and a fill of 0.25, the
        // lowest 25 units are drawn using the texture range from 0.75 to 1.
        drawn.height = r.height * a;
        drawn.y = YMax(r) - drawn.height;
        uv.y = 1 - a;
        uv.height = a;
    }
    // Nothing is drawn for an empty or fully transparent picture, but the covered part is still
    // returned because Image::Draw records it.
    if (drawn.width <= 0 || drawn.height <= 0 || color.a <= 0) return drawn;
    gui.surface().DrawImage(drawn, gui.TextureId(picture), uv, color);
    return drawn;
}

// The element a press on `hit` goes to: the nearest button or input field at or above it. A
// button that is not interactable swallows the press.
UiElement* PressTarget(UiElement* hit) {
    for (UiElement* e = hit; e; e = ParentElement(*e)) {
        if (const Button* b = dynamic_cast<const Button*>(e)) return b->interactable ? e : nullptr;
        if (dynamic_cast<InputField*>(e)) return e;
    }
    return nullptr;
}

// Searched separately from the press target, so one press can take a button and also a draggable
// element above it.
UiElement* DragTarget(UiElement* hit) {
    for (UiElement* e = hit; e; e = ParentElement(*e))
        if (!e->onDrag.empty() || e->dragListener) return e;
    return nullptr;
}

void Run(const std::vector<UiAction>& actions, const std::vector<std::function<void()>>& listeners) {
    for (const UiAction& a : actions) a.Invoke();
    for (const auto& f : listeners) f();
}

}  // namespace

std::span<const EnumEntry> DescribeEnum(UiAnchor) {
    return kAnchors;
}
std::span<const EnumEntry> DescribeEnum(UiFillMethod) {
    return kFills;
}

// --- placement and actions ---------------------------------------------------------------

Rect UiRect::Resolve(const Rect& parent, float scale) const {
    // For a point anchor the range is zero and the size is simply size * scale; for Stretch, size
    // is added to the parent's size, so negative values inset it. The pivot is the point of the
    // element placed at the reference point plus offset. In an 800x600 parent at the origin with
    // scale 2, BottomRight, pivot (1, 1), offset (-10, -10) and size (100, 40) give a 200x80
    // rectangle at (580, 500).
    const AnchorRange a = RangeOf(anchor);
    const vec2 psize = Size(parent);
    const vec2 s = (a.max - a.min) * psize + size * scale;
    const vec2 ref = Position(parent) + (a.min + (a.max - a.min) * pivot) * psize;
    const vec2 p = ref + offset * scale - pivot * s;
    return {p.x, p.y, s.x, s.y};
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
    t.Field("anchor", &UiRect::anchor)
        .Field("offset", &UiRect::offset)
        .Field("size", &UiRect::size)
        .Field("pivot", &UiRect::pivot);
}

void UiAction::Invoke() const {
    // An action whose target is unset or gone does nothing.
    GameObject* o = target.get();
    if (!o) return;
    std::vector<Value> values(args.begin(), args.end());
    o->SendMessage(message, std::span<const Value>(values));
}

void UiAction::Describe(TypeBuilder<UiAction>& t) {
    t.Field("target", &UiAction::target).Field("message", &UiAction::message).Field("args", &UiAction::args);
}

// --- elements ----------------------------------------------------------------------------

void UiElement::Describe(TypeBuilder<UiElement>& t) {
    t.Field("rect", &UiElement::rect)
        .Field("raycastTarget", &UiElement::raycastTarget)
        .Field("onPointerEnter", &UiElement::onPointerEnter)
        .Field("onPointerExit", &UiElement::onPointerExit)
        .Field("onDrag", &UiElement::onDrag);
}

void Panel::Describe(TypeBuilder<Panel>& t) {
    t.Inherit<UiElement>().Field("color", &Panel::color).Field("sprite", &Panel::sprite);
}

void Panel::Draw(DrawContext& dc, const Rect& r) {
    DrawPicture(dc.gui, sprite, color, r);
    dc.gui.recording().Add(GuiKind::Panel, {}, sprite.name(), r, false, dc.visible);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Inherit<UiElement>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount);
}

void Image::Draw(DrawContext& dc, const Rect& r) {
    // The recorded rectangle is the filled part, so an image filled to 0 is recorded as not
    // visible.
    const Rect drawn = DrawPicture(dc.gui, sprite, color, r, fillMethod, fillAmount);
    dc.gui.recording().Add(GuiKind::Image, {}, sprite.name(), drawn, false,
                           dc.visible && drawn.width > 0 && drawn.height > 0);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Inherit<UiElement>().Field("text", &Text::text).Field("style", &Text::style);
}

void Text::Draw(DrawContext& dc, const Rect& r) {
    // The layout rectangle is taken back to unscaled units and the matrix scales the result up
    // again, so padding and font size follow the canvas scale. At scale 2, a 200x40 screen
    // rectangle is laid out as 100x20.
    const GuiMatrix toScreen = GuiMatrix::Scale(dc.scale, dc.scale);
    dc.gui.surface().DrawText(Inset(toScreen.Inverse(r), style.padding), text, style, toScreen, style.textColor);
    dc.gui.recording().Add(GuiKind::Text, text, {}, r, false, dc.visible);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Inherit<UiElement>()
        .Field("color", &Button::color)
        .Field("sprite", &Button::sprite)
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
}

void Button::Draw(DrawContext& dc, const Rect& r) {
    // Hover and press are whatever RoutePointer last stored. The pressed tint also needs the
    // hover, so a held button returns to its plain colour when the pointer slides off, matching
    // the rule that a release there does not click.
    const bool over = dc.canvas.IsHovered(*this);
    Color c = color;
    if (!interactable)
        c = Tinted(c, 0.78f, 0.5f);
    else if (over && dc.canvas.IsPressed(*this))
        c = Tinted(c, 0.78f);
    else if (over)
        c = Tinted(c, 0.96f);
    DrawPicture(dc.gui, sprite, c, r);
    // The caption goes into the recording only; the Text below the button draws itself when the
    // canvas walk reaches it.
    const std::string* caption = CaptionOf(gameObject());
    dc.gui.recording().Add(GuiKind::Button, caption ? std::string_view(*caption) : std::string_view(), sprite.name(), r,
                           interactable, dc.visible);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Inherit<UiElement>()
        .Field("color", &InputField::color)
        .Field("sprite", &InputField::sprite)
        .Field("text", &InputField::text)
        .Field("style", &InputField::style)
        .Field("characterLimit", &InputField::characterLimit);
}

void InputField::Draw(DrawContext& dc, const Rect& r) {
    DrawPicture(dc.gui, sprite, color, r);
    const GuiMatrix toScreen = GuiMatrix::Scale(dc.scale, dc.scale);
    // Clipping keeps text longer than the field, and the caret behind it, inside the rectangle.
    // Each push needs its pop before the next element draws.
    dc.gui.surface().PushClip(r);
    const vec2 end =
        dc.gui.surface().DrawText(Inset(toScreen.Inverse(r), style.padding), text, style, toScreen, style.textColor);
    if (dc.canvas.focused() == this)  // the caret, after the last character
        dc.gui.surface().FillRect(toScreen.Apply(Rect{end.x + 1, end.y, 1.5f, style.fontSize}), style.textColor);
    dc.gui.surface().PopClip();
    dc.gui.recording().Add(GuiKind::InputField, text, sprite.name(), r, true, dc.visible);
}

// --- the canvas --------------------------------------------------------------------------

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::OnEnable() {
    if (Gui* gui = world().Get<Gui>()) gui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (Gui* gui = world().Get<Gui>()) gui->RemoveCanvas(*this);
    // Drops hover, press, drag and focus without running exit callbacks, so a canvas enabled again
    // starts with no leftover state.
    pointer_ = PointerState();
}

bool Canvas::IsHovered(const UiElement& element) const {
    return Holds(pointer_.hovered, &element);
}

void Canvas::Refresh(Gui& gui) {
    GuiSurface& surface = gui.surface();
    const vec2 screen = surface.screenSize();
    // Blends the width and height ratios in logarithms, so doubling one and halving the other
    // cancel out at a match of 0.5. For a reference of 800x600 on a 1600x600 screen, w is 1 and h
    // is 0: match 0 gives scale 2, match 1 gives 1, and 0.5 gives about 1.41. Without a positive
    // reference in both axes, scaleFactor is used as it is.
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        const float w = std::log2(screen.x / referenceResolution.x);
        const float h = std::log2(screen.y / referenceResolution.y);
        scale_ = std::exp2(w + (h - w) * matchWidthOrHeight);
    } else {
        scale_ = scaleFactor;
    }
    scale_ *= gui.uiScale;

    InputField* field = focused();
    // A field that was hidden or disabled loses the focus before typing is applied, so it cannot
    // take in text unseen.
    if (field && !field->isActiveAndEnabled()) pointer_.focused = field = nullptr;
    if (field) {
        const GuiPointerState& p = gui.pointer();
        // Typing is applied before the walk below, so the new text is drawn in this same pass. A
        // characterLimit of 0 or less means no limit.
        ApplyTyping(field->text, p.typed, p.backspaces,
                    field->characterLimit > 0 ? size_t(field->characterLimit) : std::numeric_limits<size_t>::max());
    }

    // Must be cleared before the walk, which only ever sets it; otherwise a pointer over nothing
    // would keep the old hit.
    pointer_.hit = nullptr;
    surface.SetLayer(std::min(sortingOrder, Gui::kLayer - 1));
    screen_ = Rect{0, 0, screen.x, screen.y};
    // Marks where this canvas's entries begin, so that the layer set after the walk leaves earlier
    // entries alone. Both layer calls cap the order below Gui::kLayer.
    const size_t firstEntry = gui.recording().size();
    for (Transform* child : transform().children()) Draw(gui, child->gameObject(), screen_);
    gui.recording().SetLayerFrom(firstEntry, std::min(sortingOrder, Gui::kLayer - 1));
}

// An inactive object hides its whole subtree. The resolved rectangle becomes the parent of the
// children, and is stored because MoveTo needs it later.
void Canvas::Draw(Gui& gui, GameObject& object, const Rect& parent) {
    if (!object.activeInHierarchy()) return;
    Rect r = parent;
    if (UiElement* e = ElementOf(object)) {
        r = e->rect.Resolve(parent, scale_);
        e->screenRect_ = r;
        UiElement::DrawContext dc{gui, scale_, Overlaps(r, screen_), *this};
        e->Draw(dc, r);
        // Children come after their parent and later siblings after earlier ones, so the last
        // match is the topmost. An element with raycastTarget off lets the hit fall to what lies
        // beneath.
        if (e->raycastTarget && r.Contains(gui.pointer().position)) pointer_.hit = e;  // later is on top
    }
    for (Transform* child : object.transform().children()) Draw(gui, child->gameObject(), r);
}

void Canvas::RoutePointer(Gui& gui, bool reachable) {
    const GuiPointerState& p = gui.pointer();
    PointerState& s = pointer_;
    // An unreachable pointer counts as being over nothing: hovered elements get their exits and a
    // press clears the focus. A drag already begun goes on, since it does not look at the hit.
    if (!reachable) s.hit = nullptr;

    s.hoveredNext.clear();
    // Collects the hit element and its ancestors, innermost first. Exits run in that order and
    // enters in reverse, so parents are entered before their children. Elements in both lists get
    // neither: moving from a child onto its parent runs just the child's exit.
    for (UiElement* e = s.hit.get(); e; e = ParentElement(*e)) s.hoveredNext.emplace_back(e);
    for (const Ref<UiElement>& r : s.hovered)
        if (UiElement* e = r.get(); e && !Holds(s.hoveredNext, e)) Run(e->onPointerExit, e->pointerExitListeners);
    for (auto it = s.hoveredNext.rbegin(); it != s.hoveredNext.rend(); ++it)
        if (UiElement* e = it->get(); e && !Holds(s.hovered, e)) Run(e->onPointerEnter, e->pointerEnterListeners);
    // Swapped after the callbacks, so IsHovered still answers with the old list while they run.
    s.hovered.swap(s.hoveredNext);

    if (p.pressed) {
        s.pressed = PressTarget(s.hit.get());
        s.dragged = DragTarget(s.hit.get());
        // A press on anything but an input field yields null here and so takes the focus away.
        s.focused = dynamic_cast<InputField*>(s.pressed.get());
    }
    // Dragging starts after the frame of the press and fires only when the pointer has moved. It
    // stays with the element pressed, even once the pointer has left it.
    if (UiElement* d = s.dragged.get(); d && p.down && !p.pressed && p.position != s.last) {
        for (const UiAction& a : d->onDrag) a.Invoke();
        if (d->dragListener) d->dragListener(p.position);
    }
    if (p.released) {
        UiElement* clicked = s.pressed.get();
        // A click needs the release over the pressed element. The hovered list includes ancestors,
        // so letting go over a button's Text still counts.
        if (clicked && !Holds(s.hovered, clicked)) clicked = nullptr;
        // Cleared before the click callbacks, so they see the press as finished.
        s.pressed = s.dragged = nullptr;
        if (Button* b = dynamic_cast<Button*>(clicked)) Run(b->onClick, b->clickListeners);
    }
    s.last = p.position;
}

// Solves UiRect::Resolve for the offset that puts the element's pivot at screenPos. With the
// reference point at (800, 600) and scale 2, a target of (780, 580) gives (-10, -10). It uses the
// scale and rectangles of the last Refresh, so one must have run; the element's own screen
// rectangle changes at the next.
void Canvas::MoveTo(UiElement& element, vec2 screenPos) const {
    const UiElement* parentElement = ParentElement(element);
    const Rect parent = parentElement ? parentElement->screenRect() : screen_;
    const AnchorRange a = RangeOf(element.rect.anchor);
    const vec2 ref = Position(parent) + (a.min + (a.max - a.min) * element.rect.pivot) * Size(parent);
    element.rect.offset = (screenPos - ref) / scale_;
}

}  // namespace engine::ui
