/*
 * Runs an immediate-mode GUI one frame at a time. GuiBegin turns input into press and release
 * edges, orders the windows and draws the canvases; the control calls that follow draw, test input
 * and record themselves in one go; GuiEnd then drops finished presses, draws the focus ring and
 * swaps the records. Between frames a control exists only as an id hashed from its window, kind
 * and rectangle, and a press belongs to whichever id captured it. Window hit tests and keyboard
 * navigation use what the previous frame drew, so they must run before the new frame's controls.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/gui/Canvas.h"
#include "engine/gui/TextEditing.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/NativeWindow.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

// Folds `v` into a running hash. The shifted `h` makes the order count, so a rectangle with x and
// y exchanged normally hashes differently.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Copies the float's bit pattern instead of converting its value, so 10.2 and 10.4 stay different
// in a hash. It also means 0 and -0 differ.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Only alpha is halved when disabled: 0.8 becomes 0.4, the hue stays.
Color Dimmed(Color c, bool enabled) {
    return enabled ? c : Color{c.r, c.g, c.b, c.a * 0.5f};
}

std::string_view PictureName(const GuiContent& c) {
    return c.hasImage() ? std::string_view(c.image->name()) : std::string_view();
}

// The largest rectangle of the picture's proportions that fits in `box`, centred.
Rect Fit(const Rect& box, vec2 size) {
    // An empty picture has no proportions, and the divisions below would be by zero.
    if (size.x <= 0 || size.y <= 0) return box;
    // The smaller ratio wins, so neither side overflows. A 200x100 picture in a 100x100 box gets s
    // = min(0.5, 1) = 0.5, becomes 100x50 and is moved down by 25.
    float s = std::min(box.width / size.x, box.height / size.y);
    vec2 d = size * s;
    return {box.x + (box.width - d.x) * 0.5f, box.y + (box.height - d.y) * 0.5f, d.x, d.y};
}

// Decides which recorded entries navigation can land on. Canvas entries of these kinds qualify
// too, as the test looks at the record alone.
bool Focusable(const GuiRecordEntry& e) {
    return e.enabled && e.visible &&
           (e.kind == GuiKind::Button || e.kind == GuiKind::TextField || e.kind == GuiKind::InputField);
}

// Allows one pixel of difference per component, so focus survives small shifts of a control
// between frames. A larger move in one frame loses it.
bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.width - b.width) <= 1 &&
           std::abs(a.height - b.height) <= 1;
}

bool AnyDown(const Input& in, std::initializer_list<Control> controls) {
    for (Control c : controls)
        if (in.GetControlDown(c)) return true;
    return false;
}

constexpr Color kFocusColor{1.0f, 0.85f, 0.2f, 1.0f};

}  // namespace

Gui::Gui(World& world, const std::string& fontFile) : world_(world), surface_(fontFile) {}

Gui::~Gui() {
    // The world takes its subsystems down in the reverse order of adding, so the graphics that
    // was there before the Gui still has its GL context here.
    if (overlay_) graphics_->RemoveOverlay(overlay_);
    surface_.ReleaseGl();
}

// Looks Graphics up again each frame and takes the screen size from it; without Graphics the last
// size stays. The overlay is added once, and its callbacks capture `this`, which is why the
// destructor has to remove it.
void Gui::UseGraphics() {
    graphics_ = world_.Get<Graphics>();
    if (!graphics_) return;
    const glm::ivec2 size = graphics_->screenSize();
    screenSize_ = {float(size.x), float(size.y)};
    if (graphics_->window() && !overlay_) {
        overlay_ =
            graphics_->AddOverlay({[this](glm::ivec2) { surface_.RenderGl(graphics_->window()->native().glslVersion); },
                                   [this] { surface_.ReleaseGl(); }});
    }
}

// Splits raw input into one pointer and a list of extra fingers. The mouse is read only while
// there are no touches at all.
void Gui::ReadPointer(const Input& in) {
    // Input counts from the bottom-left corner, the GUI from the top-left.
    const auto flip = [&](glm::vec2 p) { return vec2(p.x, screenSize_.y - p.y); };
    // An ended or cancelled touch is still listed but counts as up, which gives the controls their
    // release.
    const auto held = [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; };
    // The pointer keeps its finger until it lifts; only a touch that begins can take it over,
    // so a finger already resting elsewhere never reads as a new press.
    const auto touches = in.touches();
    const auto owns = [&](const Touch& t) { return t.fingerId == pointerFinger_; };
    auto primary = std::find_if(touches.begin(), touches.end(), owns);
    if (primary == touches.end()) {
        primary =
            std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
        // -1 means no finger owns the pointer. If finger 3 owns it and finger 5 lands, 5 becomes
        // an extra finger; when 3 has gone, 5 stays extra, since it is no longer in its Began
        // phase.
        pointerFinger_ = primary == touches.end() ? -1 : primary->fingerId;
    }
    // The primary touch is left out of the list, or a button would see the same press twice, as
    // pointer and as finger.
    input_.fingers.clear();
    for (auto t = touches.begin(); t != touches.end(); ++t)
        if (t != primary) input_.fingers.push_back({t->fingerId, flip(t->position), held(*t)});
    if (primary != touches.end()) {
        input_.pointer = flip(primary->position);
        input_.pointerDown = held(*primary);
    } else if (!touches.empty()) {
        input_.pointerDown = false;  // fingers rest elsewhere; the pointer waits for a new one
    } else {
        input_.pointer = flip(in.mousePosition());
        input_.pointerDown = in.GetMouseButton(0);
    }
}

// Carries each extra finger's state over by its id and derives the press and release edges. It
// runs after the frame counter and window order are updated, because WindowAt depends on both. A
// finger missing from the input is dropped without a release.
void Gui::UpdateFingers() {
    std::vector<FingerState> next;
    next.reserve(input_.fingers.size());
    for (const GuiFinger& in : input_.fingers) {
        auto was = std::find_if(fingers_.begin(), fingers_.end(),
                                [&](const FingerState& f) { return f.fingerId == in.fingerId; });
        FingerState f = was != fingers_.end() ? *was : FingerState{in.fingerId};
        // Both edges compare with last frame's `down`, so they must be computed before it is
        // overwritten.
        f.pressed = in.down && !f.down;
        f.released = !in.down && f.down;
        f.down = in.down;
        f.position = in.position;
        f.hoverWindow = WindowAt(f.position);
        next.push_back(f);
    }
    fingers_.swap(next);
}

std::uintptr_t Gui::TextureId(const Asset<Texture>& texture) {
    return graphics_ && texture ? graphics_->NativeTextureId(texture.shared()) : 0;
}

// --- frame -------------------------------------------------------------------------------

void Gui::GuiBegin() {
    // Comes first because ReadPointer flips y with the screen height set here.
    UseGraphics();
    const Input* in = world_.Get<Input>();
    if (in) ReadPointer(*in);
    cancelPressed_ = false;
    // Reads the finished record before this frame builds its own. A click it injects into an empty
    // queue is taken up as a press further down in this same frame.
    if (in) Navigate(*in);
    // From here on, windows drawn last frame satisfy the `w.frame + 1 == frame_` test in WindowAt.
    ++frame_;
    surface_.BeginFrame(screenSize_);
    recording().Clear();

    vec2 position = input_.pointer;
    bool down = input_.pointerDown;
    // Injected states replace the real pointer, one per frame, so an injected click takes two
    // frames: down, then up.
    if (!injected_.empty()) {
        position = injected_.front().position;
        down = injected_.front().down;
        injected_.pop_front();
    }
    // The edges need the previous `pointer_.down`, so it is updated only after both are known.
    pointer_.pressed = down && !pointer_.down;
    pointer_.released = !down && pointer_.down;
    pointer_.down = down;
    pointer_.position = position;
    pointer_.typed = input_.typed;
    pointer_.backspaces = input_.backspaces;

    UpdateWindowOrder();
    UpdateFingers();
    tooltipNowSet_ = false;
    keyboardClaimed_ = false;
    ResetDrawState();
    // The bottom scope stands for the whole screen, outside any window. Controls called there
    // react only while the pointer is over no window.
    scopes_.assign(1, Scope{kNoWindow, {0, 0}, screenSize_, Rect{0, 0, screenSize_.x, screenSize_.y}, kLayer});

    // Pointer actions may enable or disable canvases: route only to those still enabled.
    refreshing_ = canvases_;
    // The stable sort keeps canvases of equal order in the order they were added.
    std::stable_sort(refreshing_.begin(), refreshing_.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (ui::Canvas* c : refreshing_) c->Refresh(*this);
    ui::Canvas* top = nullptr;  // the canvas the pointer reaches
    // Searching from the back finds the highest canvas with a hit. Over a window `top` stays null,
    // yet every canvas still enabled is routed with `reachable` false.
    if (hoverWindow_ == kNoWindow) {
        auto it = std::find_if(refreshing_.rbegin(), refreshing_.rend(),
                               [](const ui::Canvas* c) { return c->underPointer(); });
        if (it != refreshing_.rend()) top = *it;
    }
    for (ui::Canvas* c : refreshing_)
        if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) c->RoutePointer(*this, c == top);
}

// Adding a canvas twice has no effect. The frame loop walks the copy in `refreshing_`, so this
// list may change while pointer actions run.
void Gui::AddCanvas(ui::Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void Gui::RemoveCanvas(ui::Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

// Returns the frontmost window under a point, or kNoWindow. With frame_ at 10 it accepts windows
// drawn in frame 9; once Window() has redrawn one in frame 10, that window no longer matches, so
// ask before the controls run.
int Gui::WindowAt(vec2 screenPos) const {
    // Only windows drawn in the last frame are on screen to be pointed at.
    int hit = kNoWindow;
    unsigned top = 0;
    for (const WindowState& w : windows_) {
        if (w.frame + 1 == frame_ && w.screenRect.Contains(screenPos) && w.z >= top) {
            top = w.z;
            hit = w.id;
        }
    }
    return hit;
}

// Finds the window under the pointer, raises it on a press and ranks the windows. A rank is the
// number of windows with a lower z: z values 7, 3 and 9 give ranks 1, 0 and 2, which Window()
// turns into layers. Windows no longer drawn keep their place in the count.
void Gui::UpdateWindowOrder() {
    hoverWindow_ = WindowAt(pointer_.position);
    // Only the pointer raises a window; presses by extra fingers leave the order alone.
    if (pointer_.pressed && hoverWindow_ != kNoWindow) FindWindow(hoverWindow_).z = ++zCounter_;
    for (WindowState& w : windows_) {
        w.rank = 0;
        for (const WindowState& o : windows_) w.rank += o.z < w.z;
    }
}

// Closes the frame after the last control call. Captures are cleared here and not at the release
// itself, so that controls can still recognise their own id in the frame the pointer goes up.
void Gui::GuiEnd() {
    input_.typed.clear();
    input_.backspaces = 0;
    // A press that no text field claimed this frame takes the keyboard away from the field that
    // had it.
    if (pointer_.pressed && !keyboardClaimed_) keyboardId_ = 0;
    if (!pointer_.down) {
        activeId_ = 0;
        dragWindow_ = kNoWindow;
    }
    for (FingerState& f : fingers_)
        if (!f.down) f.activeId = 0;
    // Keeps this frame's tooltip and its owner for the next frame. If no control set one, the old
    // text is dropped.
    if (tooltipNowSet_) {
        tooltipLast_.swap(tooltipNow_);
        tooltipOwner_ = tooltipNowOwner_;
    } else {
        tooltipLast_.clear();
        tooltipOwner_ = 0;
    }
    DrawFocus();
    // The hold lasts one frame; code that wants navigation off must set it again every frame.
    holdNavigation = false;
    surface_.EndFrame();
    // Switches to the other of the two records, so the one just built stays readable while the
    // next is made.
    building_ = 1 - building_;
}

void Gui::ResetDrawState() {
    matrix = GuiMatrix{};
    skin = nullptr;
    enabled = true;
}

// Maps a design area of `nativeSize` onto the screen, shrunk or grown around the centre by
// uiScale. For 960x540 on a 1920x1080 screen the scale is 2; with uiScale 0.5 it is 1 and the
// translation (480, 270). The axes scale separately, so other proportions stretch. Both sizes must
// be non-zero.
void Gui::ScaleToScreen(vec2 nativeSize) {
    matrix = GuiMatrix::Scale(screenWidth() / nativeSize.x * uiScale, screenHeight() / nativeSize.y * uiScale);
    matrix.translation = vec2(screenWidth(), screenHeight()) * (1 - uiScale) * 0.5f;
}

// Until a control has set this frame's tooltip, last frame's is returned, so code that runs before
// the hovered control can still show it.
std::string_view Gui::tooltip() const {
    return tooltipNowSet_ ? tooltipNow_ : tooltipLast_;
}

// Queues a press and a release for GuiBegin, in screen pixels from the top-left corner. Later
// clicks wait their turn in the queue.
void Gui::InjectClick(vec2 screenPos) {
    injected_.push_back({screenPos, true});
    injected_.push_back({screenPos, false});
}

// Clicks the middle of the part that is on screen: a control from x = -50 to 50 is clicked at x =
// 25. Without a match nothing is queued and the result is null.
const GuiRecordEntry* Gui::ClickByText(std::string_view text) {
    const GuiRecordEntry* e = record().FindByText(text);
    if (e) InjectClick(Intersection(e->rect, Rect(0, 0, screenWidth(), screenHeight())).Center());
    return e;
}

// --- navigation ------------------------------------------------------------------------

void Gui::Navigate(const Input& in) {
    using GB = GamepadButton;
    // Set before the early returns below, so a cancel press is reported even while navigation is
    // held or the cursor is locked.
    cancelPressed_ = AnyDown(in, {Control::Of(Key::Escape), Control::Of(GB::B)});
    if (in.GetMouseButtonDown(0) || in.touchCount() > 0) focusShown_ = false;
    if (holdNavigation) return;
    // A locked cursor with time running turns navigation off; at time scale 0 it works even with
    // the cursor locked.
    if (world_.time().timeScale != 0 && in.cursorLockState() == CursorLockMode::Locked) {
        focusShown_ = false;
        return;
    }
    const auto entries = record().entries();
    focusable_.clear();
    // Only the highest layer with a focusable control takes part, so controls beneath an open
    // window that has some cannot be reached.
    int top = std::numeric_limits<int>::min();
    for (const GuiRecordEntry& e : entries)
        if (Focusable(e)) top = std::max(top, e.layer);
    for (size_t i = 0; i < entries.size(); ++i)
        if (Focusable(entries[i]) && entries[i].layer == top) focusable_.push_back(i);
    if (focusable_.empty()) {
        focusShown_ = false;
        return;
    }

    // Screen y points down, so up is -1. If several directions go down in one frame, the last test
    // that matches wins.
    vec2 dir{0, 0};
    if (AnyDown(in, {Control::Of(Key::UpArrow), Control::Of(GB::DpadUp)})) dir = {0, -1};
    if (AnyDown(in, {Control::Of(Key::DownArrow), Control::Of(GB::DpadDown)})) dir = {0, 1};
    if (AnyDown(in, {Control::Of(Key::LeftArrow), Control::Of(GB::DpadLeft)})) dir = {-1, 0};
    if (AnyDown(in, {Control::Of(Key::RightArrow), Control::Of(GB::DpadRight)})) dir = {1, 0};
    const bool confirm = AnyDown(
        in, {Control::Of(Key::Return), Control::Of(Key::KeypadEnter), Control::Of(Key::Space), Control::Of(GB::A)});
    // Escape sets `cancelPressed_` above but does not count as `back`; only the gamepad's B
    // presses a closing button below.
    const bool back = AnyDown(in, {Control::Of(GB::B)});

    // The list's size stands for "not found". The focused control is looked up by rectangle,
    // because indices into the record can change from frame to frame.
    size_t current = focusable_.size();
    if (focusShown_)
        for (size_t i = 0; i < focusable_.size(); ++i)
            if (SameRect(entries[focusable_[i]].rect, focusRect_)) current = i;
    if (current == focusable_.size()) {
        // The focused control is gone (its window closed): the next press starts afresh.
        focusShown_ = false;
        // The first press only shows the ring on the first control; a confirm does not click it
        // yet.
        if (dir != vec2(0, 0) || confirm) {
            focusShown_ = true;
            focusRect_ = entries[focusable_.front()].rect;
        }
    } else if (dir != vec2(0, 0)) {
        const vec2 from = entries[focusable_[current]].rect.Center();
        size_t best = current;
        float bestScore = std::numeric_limits<float>::max();
        // Picks the control with the lowest score: distance along the direction plus twice the
        // distance to the side. Going right, one at (100, 0) scores 100 and one at (50, 40) scores
        // 50 + 80 = 130, so the farther but aligned one wins. Controls less than a pixel ahead are
        // skipped.
        for (size_t i = 0; i < focusable_.size(); ++i) {
            const vec2 d = entries[focusable_[i]].rect.Center() - from;
            const float along = d.x * dir.x + d.y * dir.y;
            if (i == current || along < 1) continue;
            const float score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
            if (score < bestScore) bestScore = score, best = i;
        }
        if (best == current) {  // nothing that way: step through the drawing order
            // Right and down step forward, left and up back, wrapping at the ends. Adding size - 1
            // steps back without an unsigned underflow: from 0 of 3, (0 + 2) % 3 = 2.
            const bool forward = dir.x + dir.y > 0;
            best = (current + (forward ? 1 : focusable_.size() - 1)) % focusable_.size();
        }
        focusRect_ = entries[focusable_[best]].rect;
    } else if (confirm) {
        InjectClick(Intersection(focusRect_, Rect(0, 0, screenSize_.x, screenSize_.y)).Center());
    }
    if (back) {
        // The first match in drawing order is clicked. The caption must match exactly, including
        // its case.
        for (size_t i : focusable_) {
            const std::string& t = entries[i].text;
            if (t == "Close" || t == "Back" || t == "Cancel" || t == "X") {
                InjectClick(entries[i].rect.Center());
                break;
            }
        }
    }
}

// Looks the focused control up by its rectangle, so the result is null when the record has nothing
// focusable there.
const GuiRecordEntry* Gui::focused() const {
    if (!focusShown_) return nullptr;
    for (const GuiRecordEntry& e : record().entries())
        if (Focusable(e) && SameRect(e.rect, focusRect_)) return &e;
    return nullptr;
}

void Gui::DrawFocus() {
    if (!focusShown_) return;
    // With n windows the highest window layer is kLayer + n, so the ring, two layers further up,
    // covers them all.
    surface_.SetLayer(kLayer + 2 + static_cast<int>(windows_.size()));
    const Rect r = focusRect_;
    surface_.OutlineRect(Rect(r.x - 2, r.y - 2, r.width + 4, r.height + 4), kFocusColor);
    surface_.OutlineRect(Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2), kFocusColor);
}

// --- helpers -----------------------------------------------------------------------------

const GuiSkin& Gui::currentSkin() const {
    return skin ? *skin : GuiSkin::Default();
}

// Moves a rectangle from the current window's coordinates to those the matrix works on; ToScreen
// then applies the matrix. Text is drawn from the first form, fills and images from the second.
Rect Gui::ToVirtual(const Rect& local) const {
    const vec2 o = scopes_.back().origin;
    return {local.x + o.x, local.y + o.y, local.width, local.height};
}

Rect Gui::ToScreen(const Rect& local) const {
    return matrix.Apply(ToVirtual(local));
}

// Being inside the rectangle is not enough: the scope's window must be the one under the pointer,
// and the point must lie in its clip. This keeps covered controls from reacting.
bool Gui::Hovered(const Rect& screen) const {
    const Scope& s = scopes_.back();
    return s.windowId == hoverWindow_ && screen.Contains(pointer_.position) && s.clip.Contains(pointer_.position);
}

bool Gui::Hovered(const FingerState& finger, const Rect& screen) const {
    const Scope& s = scopes_.back();
    return s.windowId == finger.hoverWindow && screen.Contains(finger.position) && s.clip.Contains(finger.position);
}

// Builds the identity that lets a press last across frames. The local rectangle is used, so
// dragging a window changes no ids, but a control that moves or resizes inside its window loses
// its press. Two controls of one kind with the same rectangle in one window share an id.
std::uint64_t Gui::ControlId(GuiKind kind, const Rect& local) const {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(scopes_.back().windowId) + 1, static_cast<std::uint64_t>(kind));
    for (float f : {local.x, local.y, local.width, local.height}) h = Mix(h, Bits(f));
    return h | 1;  // never 0, which means "no control"
}

void Gui::UseScopeLayer() {
    surface_.SetLayer(scopes_.back().layer);
}

// The active fill needs both `held` and `hover`, so dragging off a held button shows the plain
// background again. A state colour with zero alpha counts as not set and falls through to the next
// choice.
void Gui::DrawFrame(const Rect& screen, const GuiStyle& style, bool hover, bool held) {
    Color fill = style.background;
    if (held && hover && style.activeBackground.a > 0)
        fill = style.activeBackground;
    else if (hover && style.hoverBackground.a > 0)
        fill = style.hoverBackground;
    if (fill.a > 0) surface_.FillRect(screen, Dimmed(fill, enabled));
    if (style.border.a > 0) surface_.OutlineRect(screen, Dimmed(style.border, enabled));
}

void Gui::DrawContent(const Rect& local, const GuiContent& content, const GuiStyle& style) {
    Rect area = Inset(ToVirtual(local), style.padding);
    if (content.hasImage()) {
        Rect picture = area;
        // With text beside it, the picture gets a square at the left. In a 200x40 area with
        // padding 4 it takes 40, and the text starts at 44 with 156 left; the width stops at 0
        // when there is no room.
        if (!content.text.empty()) {
            picture.width = std::min(area.height, area.width);
            area.x += picture.width + style.padding;
            area.width = std::max(0.f, area.width - picture.width - style.padding);
        }
        const Texture& t = **content.image;
        surface_.DrawImage(matrix.Apply(Fit(picture, vec2(t.width(), t.height()))), TextureId(*content.image),
                           Rect{0, 0, 1, 1}, Dimmed(kWhite, enabled));
    }
    if (!content.text.empty()) surface_.DrawText(area, content.text, style, matrix, Dimmed(style.textColor, enabled));
}

// Entries are added even when disabled or clipped away, with flags saying so. Navigate relies on
// those flags and on the layer set here.
void Gui::Record(GuiKind kind, std::string_view text, std::string_view picture, const Rect& screen, bool interactive) {
    const Scope& s = scopes_.back();
    const bool visible = Overlaps(screen, s.clip) && screen.width > 0 && screen.height > 0;
    recording().Add(kind, text, picture, screen, interactive && enabled, visible).layer = s.layer;
}

// The last hovered control with a tip wins. The second branch sets an empty tooltip as soon as
// last frame's owner is reached without hover, so the old text does not linger. Control ids are
// never 0, so owner 0 matches none.
void Gui::OfferTooltip(std::uint64_t id, const Rect& screen, std::string_view tip) {
    if (!tip.empty() && Hovered(screen)) {
        tooltipNow_.assign(tip);
        tooltipNowSet_ = true;
        tooltipNowOwner_ = id;
    } else if (!tooltipNowSet_ && id == tooltipOwner_) {
        // The control that showed the tooltip last frame is no longer under the pointer.
        tooltipNow_.clear();
        tooltipNowSet_ = true;
        tooltipNowOwner_ = 0;
    }
}

Gui::WindowState& Gui::FindWindow(int id) {
    for (WindowState& w : windows_)
        if (w.id == id) return w;
    // A new window starts in front: it gets the highest z, and its rank is the old window count,
    // one above the ranks in use. Adding can reallocate the list, so references returned earlier
    // must not be kept across this call.
    windows_.push_back(WindowState{id, Rect(), ++zCounter_, static_cast<int>(windows_.size()), 0});
    return windows_.back();
}

// --- controls ----------------------------------------------------------------------------

void Gui::Label(const Rect& rect, const GuiContent& content, const GuiStyle* style) {
    const GuiStyle& st = style ? *style : currentSkin().label;
    const Rect screen = ToScreen(rect);
    UseScopeLayer();
    DrawFrame(screen, st, false, false);
    DrawContent(rect, content, st);
    OfferTooltip(ControlId(GuiKind::Label, rect), screen, content.tooltip);
    Record(GuiKind::Label, content.text, PictureName(content), screen, false);
}

void Gui::Box(const Rect& rect, const GuiContent& content, const GuiStyle* style) {
    const GuiStyle& st = style ? *style : currentSkin().box;
    const Rect screen = ToScreen(rect);
    UseScopeLayer();
    DrawFrame(screen, st, false, false);
    DrawContent(rect, content, st);
    OfferTooltip(ControlId(GuiKind::Box, rect), screen, content.tooltip);
    Record(GuiKind::Box, content.text, PictureName(content), screen, false);
}

bool Gui::Button(const Rect& rect, const GuiContent& content, const GuiStyle* style) {
    return ButtonBehaviour(rect, content, style, false);
}

bool Gui::RepeatButton(const Rect& rect, const GuiContent& content, const GuiStyle* style) {
    return ButtonBehaviour(rect, content, style, true);
}

// Shared logic of both buttons. A press over the button captures it; a plain button then returns
// true on a release still over it, a repeat button in every frame it is held with the pointer over
// it. Sliding off and back keeps the capture.
bool Gui::ButtonBehaviour(const Rect& rect, const GuiContent& content, const GuiStyle* style, bool repeat) {
    const GuiStyle& st = style ? *style : currentSkin().button;
    const Rect screen = ToScreen(rect);
    const std::uint64_t id = ControlId(GuiKind::Button, rect);
    const bool hover = Hovered(screen);
    // The first control called takes the press, so of two overlapping ones in the same scope the
    // earlier call wins.
    if (enabled && hover && pointer_.pressed && activeId_ == 0) activeId_ = id;
    const bool mine = activeId_ == id;
    bool held = mine && pointer_.down;
    bool result = false;
    if (enabled && mine && hover) result = repeat ? held : pointer_.released;
    // Each extra finger has its own capture, so several buttons can be held at once. Any one
    // finger, or the pointer, is enough to give a result.
    for (FingerState& f : fingers_) {
        const bool fingerHover = Hovered(f, screen);
        if (enabled && fingerHover && f.pressed && f.activeId == 0) f.activeId = id;
        if (f.activeId != id) continue;
        held = held || f.down;
        if (enabled && fingerHover) result = result || (repeat ? f.down : f.released);
    }

    UseScopeLayer();
    DrawFrame(screen, st, hover && enabled, held);
    DrawContent(rect, content, st);
    OfferTooltip(id, screen, content.tooltip);
    Record(GuiKind::Button, content.text, PictureName(content), screen, true);
    return result;
}

// Returns the edited text and stores none of it, so the caller must pass the result back in the
// next frame or the typing is lost.
std::string Gui::TextField(const Rect& rect, std::string_view text, int maxLength, const GuiStyle* style) {
    const GuiStyle& st = style ? *style : currentSkin().textField;
    const Rect screen = ToScreen(rect);
    const std::uint64_t id = ControlId(GuiKind::TextField, rect);
    const bool hover = Hovered(screen);
    if (enabled && hover && pointer_.pressed && activeId_ == 0) {
        activeId_ = id;
        keyboardId_ = id;
        // Tells GuiEnd that this press belongs to a field; otherwise it would take the keyboard
        // away again at the end of the frame.
        keyboardClaimed_ = true;
    }
    std::string result(text);
    const bool focused = keyboardId_ == id && enabled;
    if (focused) {
        // A negative `maxLength` means no limit, while 0 is passed on as a limit of zero.
        ApplyTyping(result, pointer_.typed, pointer_.backspaces,
                    maxLength < 0 ? std::numeric_limits<size_t>::max() : size_t(maxLength));
    }

    UseScopeLayer();
    DrawFrame(screen, st, hover && enabled, focused);
    surface_.PushClip(screen);
    const Rect area = Inset(ToVirtual(rect), st.padding);
    GuiStyle line = st;
    line.wordWrap = false;
    vec2 end = surface_.DrawText(area, result, line, matrix, Dimmed(st.textColor, enabled));
    if (focused)  // the caret, after the last character
        surface_.FillRect(matrix.Apply(Rect(end.x + 1, end.y, 1.5f, st.fontSize)), st.textColor);
    surface_.PopClip();
    Record(GuiKind::TextField, result, {}, screen, true);
    return result;
}

void Gui::DrawTexture(const Rect& rect, const Asset<Texture>& texture, Color tint) {
    DrawTextureWithTexCoords(rect, texture, Rect{0, 0, 1, 1}, tint);
}

void Gui::DrawTextureWithTexCoords(const Rect& rect, const Asset<Texture>& texture, const Rect& uv, Color tint) {
    // Without a texture nothing is drawn and nothing is recorded.
    if (!texture) return;
    const Rect screen = ToScreen(rect);
    UseScopeLayer();
    surface_.DrawImage(screen, TextureId(texture), uv, Dimmed(tint, enabled));
    Record(GuiKind::Texture, {}, texture.name(), screen, false);
}

// Draws a window, runs its contents in a new scope and returns the rectangle used. The caller must
// pass that back next frame, as the drag moves it only while the pointer is held. `rect` is not
// offset by an enclosing window.
Rect Gui::Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title,
                 const GuiStyle* style) {
    const GuiStyle& st = style ? *style : currentSkin().window;
    Rect r = rect;
    if (dragWindow_ == id) {
        // Keeps the grabbed point under the pointer. Grabbed 20 right of and 10 below the corner,
        // with the pointer now at (200, 90), the corner goes to (180, 80).
        vec2 corner = matrix.Inverse(pointer_.position) - dragGrab_;
        r.x = corner.x;
        r.y = corner.y;
    }
    const Rect screen = matrix.Apply(r);
    WindowState& w = FindWindow(id);
    w.screenRect = screen;
    w.frame = frame_;

    // The scope's clip is cut by the screen alone, not by an enclosing window. The rank is read
    // before `contents` runs, since a window first opened in there may reallocate the list and
    // leave `w` dangling.
    scopes_.push_back(Scope{id, Position(r), Size(r), Intersection(screen, scopes_.front().clip), kLayer + 1 + w.rank});
    UseScopeLayer();
    surface_.PushClip(screen);
    DrawFrame(screen, st, false, false);
    surface_.DrawText(Inset(r, st.padding), title, st, matrix, Dimmed(st.textColor, enabled));
    Record(GuiKind::Window, title, {}, screen, false);
    contents(id);
    // A window opened inside the contents leaves its own layer set, so this window's layer is
    // restored.
    UseScopeLayer();
    surface_.PopClip();
    scopes_.pop_back();
    return r;
}

void Gui::DragWindow(const Rect& area) {
    const Scope& s = scopes_.back();
    if (s.windowId == kNoWindow) return;  // only a window can be dragged
    const Rect screen = ToScreen(area);
    // Needs a press that no control has captured, so call this after the window's controls; called
    // first, it takes the presses meant for controls inside `area`.
    if (pointer_.pressed && activeId_ == 0 && Hovered(screen)) {
        activeId_ = ControlId(GuiKind::Window, area);
        dragWindow_ = s.windowId;
        dragGrab_ = matrix.Inverse(pointer_.position) - s.origin;
    }
}

void Gui::DragWindow() {
    // The scope's size is in the window's own units, before the matrix, as the rectangle has to
    // be.
    const vec2 size = scopes_.back().size;
    DragWindow(Rect(0, 0, size.x, size.y));
}

}  // namespace engine
