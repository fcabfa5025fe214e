#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/gui/GuiRecord.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiSurface.h"
#include "engine/gui/GuiTypes.h"

namespace engine {

class Graphics;
class Input;
class World;
namespace ui {
class Canvas;
}

/// The pointer as the GUI sees it in the current frame: where it is, whether it is held, and
/// whether it went down or up since the last frame.
struct GuiPointerState {
    vec2 position{-1, -1};  ///< screen pixels, origin top-left
    bool down = false;
    bool pressed = false;   ///< went down since the last frame
    bool released = false;  ///< went up since the last frame
    std::string typed;
    int backspaces = 0;
};

/// The immediate-mode GUI of a world: components call it from their OnGUI pass to draw and
/// query controls (`world().Get<Gui>()`). Works without any graphics; when the world's
/// Graphics draws, the Gui adds an overlay pass that draws each finished frame over the scene.
///
/// Each frame, GuiBegin reads `input()` and the screen size and refreshes the enabled
/// canvases (lowest sortingOrder first); the components' OnGUI passes draw; GuiEnd finishes the
/// frame for drawing and for `record()`. Rectangles are in the coordinates of `matrix`
/// (virtual pixels; inside a window, relative to the window's corner).
///
/// Semantics, as users of such GUIs expect:
/// - A button is pressed by pointer-down on it and fires (returns true) in the frame the
///   pointer goes up while still over it. A repeat button returns true in every frame it is
///   held with the pointer over it, the first one included.
/// - Several fingers: the pointer follows one touch from the frame it begins until it lifts
///   (the first touch of the frame when several begin together); every other finger presses
///   and holds buttons on its own, as the pointer does, so a thumb resting on a joystick does
///   not keep the other thumb from pressing a button. Windows, drags, text fields, tooltips
///   and the canvases follow the pointer alone.
/// - Windows are drawn above everything else that this GUI draws, in the order they were last
///   clicked (a click brings a window to the front). The pointer reaches only the controls of
///   the topmost window under it, or the controls outside windows when no window is under it.
/// - `DragWindow` inside a window's function makes an area the drag handle; a control drawn
///   before it in the function takes the press first. The dragged rectangle is returned by
///   `Window` from the next frame on, until the pointer goes up.
/// - A text field takes the keyboard when pressed and loses it on a press elsewhere.
/// - `tooltip()` is the tooltip of the control under the pointer: from this frame once that
///   control (or the one that had it last frame) has been drawn, from the last frame before
///   (so a box drawn before the buttons still shows it, one frame late).
/// - Interactive controls are told apart by window, kind and rectangle: two controls of the
///   same kind on the same rectangle of a window act as one.
/// - `matrix`, `skin` and `enabled` go back to identity, default and true before each
///   component's OnGUI, so what one component sets never leaks into the next.
class Gui : public Subsystem {
public:
    /// See GuiSurface for the font lookup.
    explicit Gui(World& world, const std::string& fontFile = {});
    ~Gui() override;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // --- frame, driven by the world ------------------------------------------------------
    void GuiBegin() override;
    void ComponentGuiBegin() override { ResetDrawState(); }
    void GuiEnd() override;
    void ResetDrawState();

    /// The pointer and typing of the coming frame. With an Input in the world, GuiBegin takes
    /// the pointer from it; the window's event loop adds typing. Tests without them set it.
    /// Typed text and backspaces are used up by each frame.
    GuiInput& input() { return input_; }
    /// The real screen size in pixels: the graphics' screen when the world has graphics,
    /// otherwise what was set here (640 × 480 at first).
    void SetScreenSize(vec2 size) { screenSize_ = size; }

    void AddCanvas(ui::Canvas& canvas);
    void RemoveCanvas(ui::Canvas& canvas);

    // --- state the GUI code sets ---------------------------------------------------------
    GuiMatrix matrix;
    const GuiSkin* skin = nullptr;  ///< nullptr: the default skin
    bool enabled = true;            ///< false: controls are drawn dimmed and do not react

    float screenWidth() const { return surface_.screenSize().x; }
    float screenHeight() const { return surface_.screenSize().y; }
    /// The player's UI scale (1 = as laid out): the virtual screen of ScaleToScreen and every
    /// canvas grow by it, about the screen's centre for the virtual screen.
    float uiScale = 1;
    /// Sets `matrix` to stretch a layout made for `nativeSize` over the whole screen.
    void ScaleToScreen(vec2 nativeSize = {640, 480});

    // --- controls ------------------------------------------------------------------------
    // A style argument of nullptr means the skin's style for that kind of control.
    void Label(const Rect& rect, const GuiContent& content, const GuiStyle* style = nullptr);
    void Box(const Rect& rect, const GuiContent& content, const GuiStyle* style = nullptr);
    bool Button(const Rect& rect, const GuiContent& content, const GuiStyle* style = nullptr);
    bool RepeatButton(const Rect& rect, const GuiContent& content, const GuiStyle* style = nullptr);
    /// Returns the text after this frame's typing; `maxLength` < 0 means no limit.
    std::string TextField(const Rect& rect, std::string_view text, int maxLength = -1, const GuiStyle* style = nullptr);
    /// Stretches the whole picture over `rect` (a narrower rect makes a gauge).
    /// An empty asset draws nothing.
    void DrawTexture(const Rect& rect, const Asset<Texture>& texture, Color tint = {1, 1, 1, 1});
    /// Stretches the part `uv` (0..1, v down) of the picture over `rect`.
    void DrawTextureWithTexCoords(const Rect& rect, const Asset<Texture>& texture, const Rect& uv,
                                  Color tint = {1, 1, 1, 1});
    /// Draws a window with `id` and `title` at `rect`, calls `contents(id)` to fill it, and
    /// returns its rectangle, moved when the player drags it.
    Rect Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title,
                const GuiStyle* style = nullptr);
    /// Inside a window's function: `area` (window coordinates) becomes a drag handle.
    void DragWindow(const Rect& area);
    /// Inside a window's function: the whole window is the drag handle.
    void DragWindow();

    std::string_view tooltip() const;

    // --- keyboard and gamepad navigation ---------------------------------------------------
    // Every window works without a pointer: a focus moves between the enabled buttons and
    // fields of the topmost layer that has any (the front window, else the topmost canvas, else
    // the controls outside windows), with the arrow keys or the d-pad, to the nearest control in
    // that direction (in drawing order when there is none). Return, Enter, Space or gamepad A
    // clicks the focused control, exactly as the pointer would; gamepad B clicks the layer's
    // "Close" (or "Back", "Cancel", "X") button when it has one. The first such press only shows the
    // focus; a pointer press hides it. The focus is outlined over everything.
    // While play runs (time runs and the pointer is locked to the camera) those buttons belong
    // to the game and nothing is focused; every window that pauses or frees the pointer gets them.
    /// Set during a frame (before the GUI pass) by a window that reads raw presses itself, as
    /// rebinding does: that frame's presses do not move or click the focus.
    bool holdNavigation = false;
    /// The focused control of the last finished frame, or nullptr.
    const GuiRecordEntry* focused() const;
    /// Escape or gamepad B went down this frame (for owners that close on cancel).
    bool cancelPressed() const { return cancelPressed_; }

    // --- for the canvases, tests and scripts ---------------------------------------------
    const GuiPointerState& pointer() const { return pointer_; }
    /// What the last finished frame drew.
    const GuiRecord& record() const { return records_[1 - building_]; }
    /// What the current frame has drawn so far (the canvases add to it).
    GuiRecord& recording() { return records_[building_]; }
    GuiSurface& surface() { return surface_; }
    /// The GL texture to draw a picture with (uploaded on first use); 0 without graphics.
    std::uintptr_t TextureId(const Asset<Texture>& texture);

    /// Presses and releases the pointer at `screenPos` over the next two frames, in place of
    /// the real pointer (typing still comes through).
    void InjectClick(vec2 screenPos);
    /// InjectClick at the centre of the control the last frame drew with `text`; returns that
    /// control, or nullptr (and injects nothing) when no visible control shows the text.
    const GuiRecordEntry* ClickByText(std::string_view text);

    /// Layer of the drawing surface below which the canvases draw.
    static constexpr int kLayer = 1 << 20;

private:
    static constexpr int kNoWindow = -1;
    struct Scope {
        int windowId = kNoWindow;
        vec2 origin{0, 0};  // window corner in virtual pixels
        vec2 size{0, 0};    // window size in virtual pixels
        Rect clip;          // screen pixels
        int layer = kLayer;
    };
    struct WindowState {
        int id = 0;
        Rect screenRect;
        unsigned z = 0;      // bring-to-front counter
        int rank = 0;        // drawing order among windows
        unsigned frame = 0;  // last frame drawn
    };
    // A finger besides the pointer's.
    struct FingerState {
        int fingerId = 0;
        vec2 position{-1, -1};
        bool down = false, pressed = false, released = false;
        std::uint64_t activeId = 0;  // the control this finger pressed
        int hoverWindow = kNoWindow;
    };

    const GuiSkin& currentSkin() const;
    Rect ToVirtual(const Rect& local) const;
    Rect ToScreen(const Rect& local) const;
    bool Hovered(const Rect& screenRect) const;
    bool Hovered(const FingerState& finger, const Rect& screenRect) const;
    int WindowAt(vec2 screenPos) const;
    void UpdateFingers();
    std::uint64_t ControlId(GuiKind kind, const Rect& local) const;
    void UseScopeLayer();
    void DrawFrame(const Rect& screen, const GuiStyle& style, bool hover, bool held);
    void DrawContent(const Rect& local, const GuiContent& content, const GuiStyle& style);
    void Record(GuiKind kind, std::string_view text, std::string_view picture, const Rect& screen, bool interactive);
    void OfferTooltip(std::uint64_t id, const Rect& screen, std::string_view tip);
    bool ButtonBehaviour(const Rect& rect, const GuiContent& content, const GuiStyle* style, bool repeat);
    WindowState& FindWindow(int id);
    void UpdateWindowOrder();

    void ReadPointer(const Input& input);
    void Navigate(const Input& input);
    void DrawFocus();
    void UseGraphics();

    World& world_;
    Graphics* graphics_ = nullptr;  // the world's, when it draws
    int overlay_ = 0;  // the Graphics overlay that draws this GUI
    GuiSurface surface_;
    GuiInput input_;
    vec2 screenSize_{640, 480};
    std::vector<ui::Canvas*> canvases_, refreshing_;
    GuiRecord records_[2];
    int building_ = 0;
    unsigned frame_ = 0;

    GuiPointerState pointer_;
    int pointerFinger_ = -1;  // the touch the pointer follows; -1 for the mouse
    std::vector<FingerState> fingers_;
    struct InjectedPointer {
        vec2 position;
        bool down;
    };
    std::deque<InjectedPointer> injected_;

    std::vector<Scope> scopes_;
    std::vector<WindowState> windows_;
    unsigned zCounter_ = 0;
    int hoverWindow_ = kNoWindow;

    std::uint64_t activeId_ = 0;  // the control that took the current press
    int dragWindow_ = kNoWindow;
    vec2 dragGrab_{0, 0};  // pointer minus window corner, virtual pixels
    std::uint64_t keyboardId_ = 0;
    bool keyboardClaimed_ = false;

    bool focusShown_ = false;
    Rect focusRect_;  // screen pixels, as last drawn
    bool cancelPressed_ = false;
    std::vector<size_t> focusable_;  // reused each frame

    std::string tooltipNow_, tooltipLast_;
    bool tooltipNowSet_ = false;
    std::uint64_t tooltipNowOwner_ = 0, tooltipOwner_ = 0;  // controls that set them
};

}  // namespace engine
