#include "engine/gui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/gui/Gui.h"
#include "engine/gui/TextEditing.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 10> kAnchorNames = {
    "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft",  "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight", "Stretch"};

struct AnchorRange {
    glm::vec2 min, max;
};

AnchorRange RangeOf(UiAnchor a) {
    if (a == UiAnchor::Stretch) return {{0, 0}, {1, 1}};
    const int i = static_cast<int>(a);
    glm::vec2 p{static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
    return {p, p};
}

bool Contains(const std::vector<UiNode*>& v, const UiNode* n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}

bool InDestroyedSubtree(const UiNode* n) {
    for (; n; n = n->parent())
        if (n->destroyed()) return true;
    return false;
}

// The text a button shows: that of its first text descendant.
const std::string* CaptionOf(const UiNode& node) {
    for (const auto& child : node.children()) {
        if (!child->activeInHierarchy()) continue;
        if (const UiText* t = child->As<UiText>()) return &t->text;
        if (const std::string* s = CaptionOf(*child)) return s;
    }
    return nullptr;
}

glm::vec4 Tinted(glm::vec4 c, float factor, float alpha = 1) {
    return {c.x * factor, c.y * factor, c.z * factor, c.w * alpha};
}

// Draws an image element in `r`; returns the part actually covered.
Rect DrawImage(GuiSurface& surface, const UiImage& image, const Rect& r, glm::vec4 color) {
    Rect drawn = r;
    Rect uv(0, 0, 1, 1);
    const float a = std::clamp(image.fillAmount, 0.f, 1.f);
    if (image.fillMethod == UiFillMethod::Horizontal) {
        drawn.width = r.width * a;
        uv.width = a;
    } else if (image.fillMethod == UiFillMethod::Vertical) {
        drawn.height = r.height * a;
        drawn.y = r.yMax() - drawn.height;
        uv.y = 1 - a;
        uv.height = a;
    }
    if (drawn.width <= 0 || drawn.height <= 0 || color.w <= 0) return drawn;
    if (image.sprite)
        surface.DrawImage(drawn, *image.sprite, uv, color);
    else
        surface.FillRect(drawn, color);
    return drawn;
}

// The element a press on `hit` goes to: the nearest button or input field above it. A button
// that is not interactable swallows the press.
UiNode* PressTarget(UiNode* hit) {
    for (UiNode* n = hit; n; n = n->parent()) {
        if (const UiButton* b = n->As<UiButton>()) return b->interactable ? n : nullptr;
        if (n->As<UiInputField>()) return n;
    }
    return nullptr;
}

UiNode* DragTarget(UiNode* hit) {
    for (UiNode* n = hit; n; n = n->parent())
        if (n->events.onDrag) return n;
    return nullptr;
}

std::string_view PictureOf(const UiImage& image) {
    return image.sprite ? std::string_view(image.sprite->name) : std::string_view();
}

}  // namespace

bool ParseUiAnchor(std::string_view name, UiAnchor& out) {
    for (size_t i = 0; i < kAnchorNames.size(); ++i) {
        if (kAnchorNames[i] == name) {
            out = static_cast<UiAnchor>(i);
            return true;
        }
    }
    return false;
}

Rect UiRect::Resolve(const Rect& parent, float scale) const {
    const AnchorRange a = RangeOf(anchor);
    const glm::vec2 psize = parent.size();
    const glm::vec2 s = (a.max - a.min) * psize + size * scale;
    const glm::vec2 ref = parent.position() + (a.min + (a.max - a.min) * pivot) * psize;
    const glm::vec2 p = ref + offset * scale - pivot * s;
    return {p.x, p.y, s.x, s.y};
}

// --- UiNode ------------------------------------------------------------------------------

UiNode::UiNode(std::string n, Element e) : name(std::move(n)), element(std::move(e)) {}

UiNode& UiNode::AddChild(std::string childName, Element childElement) {
    children_.push_back(std::make_unique<UiNode>(std::move(childName), std::move(childElement)));
    children_.back()->parent_ = this;
    return *children_.back();
}

UiNode* UiNode::Find(std::string_view path) {
    UiNode* node = this;
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        UiNode* next = nullptr;
        for (const auto& child : node->children_) {
            if (!child->destroyed_ && child->name == head) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

void UiNode::Destroy() {
    destroyed_ = true;
    active = false;
}

bool UiNode::activeInHierarchy() const {
    for (const UiNode* n = this; n; n = n->parent_)
        if (!n->active) return false;
    return true;
}

// --- UiCanvas ----------------------------------------------------------------------------

UiCanvas::UiCanvas() {
    root.raycastTarget = false;
}

void UiCanvas::Update(Gui& gui) {
    GuiSurface& surface = gui.surface();
    const glm::vec2 screen = surface.screenSize();
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        const float w = std::log2(screen.x / referenceResolution.x);
        const float h = std::log2(screen.y / referenceResolution.y);
        scale_ = std::exp2(w + (h - w) * matchWidthOrHeight);
    } else {
        scale_ = scaleFactor;
    }

    // Forget elements destroyed since the last update, then drop them from the tree.
    if (InDestroyedSubtree(pressed_)) pressed_ = nullptr;
    if (InDestroyedSubtree(dragged_)) dragged_ = nullptr;
    if (InDestroyedSubtree(focused_)) focused_ = nullptr;
    std::erase_if(hovered_, InDestroyedSubtree);
    Purge(root);

    if (focused_ && !focused_->activeInHierarchy()) focused_ = nullptr;
    if (focused_) {
        UiInputField& field = *focused_->As<UiInputField>();
        const GuiPointerState& p = gui.pointer();
        ApplyTyping(field.text, p.typed, p.backspaces,
                    field.characterLimit > 0 ? size_t(field.characterLimit)
                                             : std::numeric_limits<size_t>::max());
    }

    hit_ = nullptr;
    surface.SetLayer(std::min(sortingOrder, Gui::kLayer - 1));
    root.screenRect_ = Rect(0, 0, screen.x, screen.y);
    if (root.active) {
        for (const auto& child : root.children_) Draw(gui, *child, root.screenRect_);
    }
    DispatchPointer(gui);
}

void UiCanvas::Purge(UiNode& node) {
    auto& c = node.children_;
    std::erase_if(c, [](const std::unique_ptr<UiNode>& n) { return n->destroyed_; });
    for (const auto& child : c) Purge(*child);
}

void UiCanvas::Draw(Gui& gui, UiNode& node, const Rect& parent) {
    if (!node.active) return;
    const Rect r = node.rect.Resolve(parent, scale_);
    node.screenRect_ = r;
    GuiSurface& surface = gui.surface();
    GuiRecord& record = gui.recording();
    const Rect screen(0, 0, surface.screenSize().x, surface.screenSize().y);
    const bool visible = r.Overlaps(screen);
    const GuiMatrix toScreen = GuiMatrix::Scale(scale_, scale_);
    const Rect area = toScreen.Inverse(r);

    if (const UiPanel* panel = node.As<UiPanel>()) {
        DrawImage(surface, panel->background, r, panel->background.color);
        record.Add(GuiKind::Panel, {}, PictureOf(panel->background), r, false, visible);
    } else if (const UiImage* image = node.As<UiImage>()) {
        const Rect drawn = DrawImage(surface, *image, r, image->color);
        record.Add(GuiKind::Image, {}, PictureOf(*image), drawn, false,
                   visible && drawn.width > 0 && drawn.height > 0);
    } else if (const UiText* text = node.As<UiText>()) {
        surface.DrawText(area.Inset(text->style.padding), text->text, text->style, toScreen,
                         text->style.textColor);
        record.Add(GuiKind::Text, text->text, {}, r, false, visible);
    } else if (const UiButton* button = node.As<UiButton>()) {
        const bool over = Contains(hovered_, &node);
        glm::vec4 c = button->background.color;
        if (!button->interactable)
            c = Tinted(c, 0.78f, 0.5f);
        else if (pressed_ == &node && over)
            c = Tinted(c, 0.78f);
        else if (over)
            c = Tinted(c, 0.96f);
        DrawImage(surface, button->background, r, c);
        const std::string* caption = CaptionOf(node);
        record.Add(GuiKind::Button, caption ? std::string_view(*caption) : std::string_view(),
                   PictureOf(button->background), r, button->interactable, visible);
    } else if (const UiInputField* field = node.As<UiInputField>()) {
        DrawImage(surface, field->background, r, field->background.color);
        surface.PushClip(r);
        const glm::vec2 end = surface.DrawText(area.Inset(field->style.padding), field->text,
                                               field->style, toScreen, field->style.textColor);
        if (focused_ == &node)  // the caret, after the last character
            surface.FillRect(toScreen.Apply(Rect(end.x + 1, end.y, 1.5f, field->style.fontSize)),
                             field->style.textColor);
        surface.PopClip();
        record.Add(GuiKind::InputField, field->text, PictureOf(field->background), r, true,
                   visible);
    }

    if (node.raycastTarget && !node.As<UiGroup>() && r.Contains(gui.pointer().position))
        hit_ = &node;  // drawn later means on top
    for (const auto& child : node.children_) Draw(gui, *child, r);
}

void UiCanvas::DispatchPointer(Gui& gui) {
    const GuiPointerState& p = gui.pointer();

    hoveredNext_.clear();
    for (UiNode* n = hit_; n && n != &root; n = n->parent_) hoveredNext_.push_back(n);
    for (UiNode* n : hovered_)
        if (!Contains(hoveredNext_, n))
            for (auto& f : n->events.onPointerExit) f();
    for (auto it = hoveredNext_.rbegin(); it != hoveredNext_.rend(); ++it)
        if (!Contains(hovered_, *it))
            for (auto& f : (*it)->events.onPointerEnter) f();
    hovered_.swap(hoveredNext_);

    if (p.pressed) {
        pressed_ = PressTarget(hit_);
        dragged_ = DragTarget(hit_);
        focused_ = pressed_ && pressed_->As<UiInputField>() ? pressed_ : nullptr;
    }
    if (p.down && !p.pressed && dragged_ && p.position != lastPointer_)
        dragged_->events.onDrag(p.position);
    if (p.released) {
        UiNode* clicked = pressed_ && Contains(hovered_, pressed_) ? pressed_ : nullptr;
        pressed_ = dragged_ = nullptr;
        if (clicked)
            if (UiButton* b = clicked->As<UiButton>())
                for (auto& f : b->onClick) f();
    }
    lastPointer_ = p.position;
}

void UiCanvas::MoveTo(UiNode& node, glm::vec2 screenPos) const {
    const Rect parent = node.parent_ ? node.parent_->screenRect_ : root.screenRect_;
    const AnchorRange a = RangeOf(node.rect.anchor);
    const glm::vec2 ref =
        parent.position() + (a.min + (a.max - a.min) * node.rect.pivot) * parent.size();
    node.rect.offset = (screenPos - ref) / scale_;
}

}  // namespace engine
