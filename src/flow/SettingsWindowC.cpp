/*
 * Draws the two-page settings window and carries its edits into the running game and the store.
 * Option rows change `options` in place and Commit then stores and applies the whole set, while a
 * new control goes through Bind, which edits a copy of the bindings in use before handing it back.
 * The `listening` index links drawing to input: a click in DrawControls sets it, and Update turns
 * the next press into a Bind call. Start has to run before any of this, since it fills defaults_
 * and loads the stored values.
 */
#include "flow/SettingsWindowC.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"

namespace game {
namespace {

// AddSettingsWindow names the object with this and OpenSettingsWindow finds it again by it, so
// both must use the same text.
constexpr const char* kObjectName = "SettingsWindow";
// Kept in ascending order, because "-" and "+" step one entry down or up.
constexpr std::array<glm::ivec2, 4> kWindowSizes = {{{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}}};

std::string Percent(float v) {
    // Adding 0.5 before the cast rounds to the nearest whole number, so a product of 69.99999
    // shows as 70% and not 69%. This holds for values of zero and up, which is what the volumes
    // are clamped to.
    return std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%";
}

std::string Times(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", v);
    return text;
}

const char* OnOff(bool v) {
    return v ? "On" : "Off";
}

std::string_view DeviceName(engine::ControlDevice d) {
    switch (d) {
        case engine::ControlDevice::Keyboard:
            return "keyboard";
        case engine::ControlDevice::Mouse:
            return "mouse";
        case engine::ControlDevice::Gamepad:
            return "gamepad";
    }
    return "";
}

// A slot named "Jump" reads "key Jump" as a Key part, "Jump -" as a Negative part and "Jump +" as
// a Positive part.
std::string SlotName(const engine::BindingSlot& s) {
    std::string name = s.part == engine::BindingPart::Key ? "key " + s.name : s.name;
    if (s.part == engine::BindingPart::Negative) name += " -";
    if (s.part == engine::BindingPart::Positive) name += " +";
    return name;
}

// A row of the options page: a label, its value, and "-" / "+" (or one toggle) to change it.
struct Row {
    engine::Gui& gui;
    float y;
    bool Step(const std::string& label, const std::string& value, int& delta) {
        gui.Label({20, y, 200, 22}, engine::GuiContent(label));
        gui.Label({300, y, 110, 22}, engine::GuiContent(value));
        // Cleared on each call, so the one variable the caller reuses for its rows does not carry
        // a click into the next row.
        delta = 0;
        if (gui.Button({240, y, 40, 22}, engine::GuiContent("-"))) delta = -1;
        if (gui.Button({420, y, 40, 22}, engine::GuiContent("+"))) delta = 1;
        y += 24;
        return delta != 0;
    }
    bool Toggle(const std::string& label, bool& value) {
        gui.Label({20, y, 200, 22}, engine::GuiContent(label));
        const bool hit = gui.Button({240, y, 220, 22}, engine::GuiContent(OnOff(value)));
        // The caption was drawn before the flip, so the new state appears on the next pass.
        if (hit) value = !value;
        y += 24;
        return hit;
    }
};

float Stepped(float v, int delta, float step, float lo, float hi) {
    return std::clamp(std::round((v + delta * step) / step) * step, lo, hi);
}

}  // namespace

void SettingsWindowC::Describe(engine::TypeBuilder<SettingsWindowC>& t) {
    t.Field("show", &SettingsWindowC::show)
        .Field("page", &SettingsWindowC::page)
        .Field("firstRow", &SettingsWindowC::firstRow)
        .Field("listening", &SettingsWindowC::listening)
        .Field("message", &SettingsWindowC::message)
        .Field("nativeSize", &SettingsWindowC::nativeSize)
        .Method("Open", &SettingsWindowC::Open)
        .Method("Close", &SettingsWindowC::Close)
        .Method("Toggle", &SettingsWindowC::Toggle)
        .Method("Commit", &SettingsWindowC::Commit)
        .Method("ResetBindings", &SettingsWindowC::ResetBindings);
}

// Null when the world has no Settings; callers test for that and carry on without storing.
engine::SettingsStore* SettingsWindowC::Store() {
    auto* settings = world().Get<engine::Settings>();
    return settings ? &settings->store() : nullptr;
}

// On the first frame, not when made: a scripted run picks its own store folder first.
void SettingsWindowC::Start() {
    // Filled before the store check, so ResetBindings has something to return to even without a
    // store. StoredBindings below needs it as well.
    defaults_ = DefaultBindings(world());
    engine::SettingsStore* store = Store();
    if (!store) return;
    options = LoadOptions(world(), *store);
    ApplyOptions(world(), options);
    if (auto* input = world().Get<engine::Input>()) input->Rebind(StoredBindings(world(), *store, defaults_));
}

void SettingsWindowC::Open() {
    // A second Open must not reach the pause test below: it would find this window's own pause,
    // set pausedHere_ to false, and Close would then leave the game paused.
    if (show) return;
    show = true;
    listening = -1;
    message.clear();
    // Records whether the pause belongs to this window. Opened over the in-game menu, the game is
    // already paused, so Close leaves it paused for that menu.
    pausedHere_ = !GamePaused(world());
    if (pausedHere_) PauseForWindow(world());
}

void SettingsWindowC::Close() {
    if (!show) return;
    show = false;
    listening = -1;
    if (pausedHere_) ResumeFromWindow(world());
    pausedHere_ = false;
}

void SettingsWindowC::Toggle() {
    show ? Close() : Open();
}

void SettingsWindowC::Commit() {
    // Without a store the options still take effect, but only for this run.
    if (engine::SettingsStore* store = Store()) StoreOptions(*store, options);
    ApplyOptions(world(), options);
}

void SettingsWindowC::ResetBindings() {
    auto* input = world().Get<engine::Input>();
    if (!input) return;
    input->Rebind(defaults_);
    if (engine::SettingsStore* store = Store()) StoreBindings(*store, defaults_, defaults_);
    // A slot still waiting for a press is dropped, so the next key does not alter the fresh
    // defaults.
    listening = -1;
    message = "Controls reset to the defaults";
}

void SettingsWindowC::Bind(int slot, engine::Control control) {
    auto* input = world().Get<engine::Input>();
    if (!input) return;
    // A copy: the input and the store receive it only after the rebind has succeeded, so a refused
    // control changes nothing.
    engine::InputBindings bindings = input->bindings();
    const std::vector<engine::BindingSlot> slots = engine::SlotsOf(bindings);
    // Bind can be called from outside with any number, so the index is checked against the current
    // slot list.
    if (slot < 0 || slot >= static_cast<int>(slots.size())) {
        world().log().Warning("SettingsWindowC: no binding slot " + std::to_string(slot));
        return;
    }
    const engine::BindingSlot& s = slots[slot];
    const engine::RebindOutcome out = engine::Rebind(bindings, s, control);
    if (!out.ok) {
        message = std::string(engine::ControlName(control)) + " is no " + std::string(DeviceName(s.device)) +
                  " control for " + SlotName(s);
        return;
    }
    input->Rebind(bindings);
    if (engine::SettingsStore* store = Store()) StoreBindings(*store, bindings, defaults_);
    message = SlotName(s) + ": " + std::string(engine::ControlName(control));
    // Naming the displaced slot tells the player what else changed, as in "Jump: X (was on Fire,
    // which now has Y)". An empty out.swapped reads as "nothing": the other slot is left without a
    // control.
    if (out.clash) {
        message += " (was on " + SlotName(*out.clash) + ", which now has " +
                   (out.swapped ? std::string(engine::ControlName(*out.swapped)) : std::string("nothing")) + ")";
    }
}

void SettingsWindowC::Update() {
    auto* input = world().Get<engine::Input>();
    if (!input) return;
    // Waiting for a press takes over the whole update: the return below keeps F10 from toggling
    // the window while it is being offered as a new control.
    if (listening >= 0) {
        // Set on each waiting frame, so the press being captured does not also steer the GUI.
        if (auto* gui = world().Get<engine::Gui>()) gui->holdNavigation = true;
        // Tested before PressedControl, so Escape cancels the wait and is not itself bound here.
        if (input->GetControlDown(engine::Control::Of(engine::Key::Escape))) {
            listening = -1;
            message = "Not changed";
        } else if (std::optional<engine::Control> pressed = input->PressedControl()) {
            const int slot = listening;
            // Cleared before Bind, so a refused control ends the wait too and the player has to
            // pick the slot again.
            listening = -1;
            Bind(slot, *pressed);
        }
        return;
    }
    // Gamepad B reaches the window's "Close" through the GUI's navigation.
    if (input->GetControlDown(engine::Control::Of(engine::Key::F10))) Toggle();
}

void SettingsWindowC::OnGUI() {
    if (!show) return;
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    gui->Window(
        kWindowId, {70, 50, 500, 380},
        [&](int) {
            // The page is set before the drawing below, so a click on a tab shows its page in the
            // same pass.
            if (gui->Button({20, 30, 150, 28}, engine::GuiContent("Options"))) page = 0;
            if (gui->Button({180, 30, 150, 28}, engine::GuiContent("Controls"))) page = 1;
            if (page == 0)
                DrawOptions(*gui);
            else
                DrawControls(*gui);
            if (gui->Button({360, 340, 120, 28}, engine::GuiContent("Close"))) Close();
        },
        "Settings");
}

void SettingsWindowC::DrawOptions(engine::Gui& gui) {
    Row row{gui, 64};
    PlayerOptions& o = options;
    bool changed = false;
    int d = 0;
    if (row.Step("Master volume", Percent(o.masterVolume), d)) o.masterVolume = Stepped(o.masterVolume, d, 0.1f, 0, 1);
    // Reads the step of the row just drawn, so it has to come before the next Step call resets d.
    // A click at a limit counts as a change too, even though the clamp leaves the value the same.
    changed |= d != 0;
    if (row.Step("Music volume", Percent(o.musicVolume), d)) o.musicVolume = Stepped(o.musicVolume, d, 0.1f, 0, 1);
    changed |= d != 0;
    if (row.Step("Effects volume", Percent(o.effectsVolume), d))
        o.effectsVolume = Stepped(o.effectsVolume, d, 0.1f, 0, 1);
    changed |= d != 0;
    if (row.Step("Mouse sensitivity", Times(o.mouseSensitivity), d))
        o.mouseSensitivity = Stepped(o.mouseSensitivity, d, 0.1f, kMinSensitivity, kMaxSensitivity);
    changed |= d != 0;
    if (row.Step("Stick sensitivity", Times(o.stickSensitivity), d))
        o.stickSensitivity = Stepped(o.stickSensitivity, d, 0.1f, kMinSensitivity, kMaxSensitivity);
    changed |= d != 0;
    changed |= row.Toggle("Invert mouse", o.invertMouse);
    changed |= row.Toggle("Invert stick", o.invertStick);
    if (row.Step("UI scale", Times(o.uiScale), d)) o.uiScale = Stepped(o.uiScale, d, 0.25f, kMinUiScale, kMaxUiScale);
    changed |= d != 0;
    changed |= row.Toggle("Fullscreen", o.fullscreen);
    const std::string size = std::to_string(o.windowWidth) + " x " + std::to_string(o.windowHeight);
    if (row.Step("Window size", size, d)) {
        auto it = std::find(kWindowSizes.begin(), kWindowSizes.end(), glm::ivec2(o.windowWidth, o.windowHeight));
        // A size that is not in the list counts as entry 1, 1280 x 720, so "+" picks 1600 x 900
        // and "-" picks 960 x 540. The clamp then keeps the first and last entries from being
        // stepped past.
        int i = it == kWindowSizes.end() ? 1 : static_cast<int>(it - kWindowSizes.begin());
        i = std::clamp(i + d, 0, static_cast<int>(kWindowSizes.size()) - 1);
        o.windowWidth = kWindowSizes[i].x;
        o.windowHeight = kWindowSizes[i].y;
        changed = true;
    }
    changed |= row.Toggle("Touch controls", o.touchControls);
    // One Commit after all rows, so a pass stores and applies the options at most once, and not at
    // all when nothing was clicked.
    if (changed) Commit();
}

void SettingsWindowC::DrawControls(engine::Gui& gui) {
    const auto* input = world().Get<engine::Input>();
    if (!input) return;
    const engine::InputBindings bindings = input->bindings();
    const std::vector<engine::BindingSlot> slots = engine::SlotsOf(bindings);
    // One row per entry part: its keyboard, mouse and gamepad slots side by side.
    std::vector<int> rowStarts;
    // A row begins where the name or part differs from the slot before, which relies on SlotsOf
    // keeping the slots of one row next to each other.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (i == 0 || slots[i].name != slots[i - 1].name || slots[i].part != slots[i - 1].part) rowStarts.push_back(i);
    const int rows = static_cast<int>(rowStarts.size());
    // Keeps the first row inside the list if it was set too high or the list is shorter; an empty
    // list gives 0.
    firstRow = std::clamp(firstRow, 0, std::max(0, rows - 1));

    gui.Label({20, 62, 460, 22}, engine::GuiContent("Pick a slot, then press the new key or button."));
    gui.Label({20, 80, 460, 22}, engine::GuiContent("A control already in use swaps places with the old one."));
    float y = 104;
    for (int r = firstRow; r < std::min(rows, firstRow + kRowsPerPage); ++r, y += 24) {
        const int first = rowStarts[r];
        gui.Label({20, y, 140, 22}, engine::GuiContent(SlotName(slots[first])));
        for (int i = first; i < static_cast<int>(slots.size()) && slots[i].name == slots[first].name &&
                            slots[i].part == slots[first].part;
             ++i) {
            // The column follows the device's enum value: 0, 1 and 2 land at x 160, 268 and 376.
            const float x = 160 + 108 * static_cast<float>(slots[i].device);
            std::string caption = "-";
            if (i == listening)
                caption = "press...";
            else if (std::optional<engine::Control> c = engine::ControlOf(bindings, slots[i]))
                caption = std::string(engine::ControlName(*c));
            if (gui.Button({x, y, 104, 22}, engine::GuiContent(caption))) {
                // Bind rebuilds the slot list from the bindings in use and looks up this same
                // index, so both must see the slots in the same order.
                listening = i;
                message = "Press a " + std::string(DeviceName(slots[i].device)) + " control for " + SlotName(slots[i]) +
                          " (Escape keeps it)";
            }
        }
    }
    gui.Label({20, 304, 460, 22}, engine::GuiContent(message));
    if (gui.Button({20, 340, 70, 28}, engine::GuiContent("Up"))) firstRow = std::max(0, firstRow - kRowsPerPage);
    // Stops where the last page is still full: with 20 rows, firstRow goes 0, 8, 12. With 8 rows
    // or fewer it stays at 0.
    if (gui.Button({95, 340, 70, 28}, engine::GuiContent("Down")))
        firstRow = std::min(std::max(0, rows - kRowsPerPage), firstRow + kRowsPerPage);
    if (gui.Button({170, 340, 170, 28}, engine::GuiContent("Reset to defaults"))) ResetBindings();
}

SettingsWindowC& AddSettingsWindow(engine::World& world) {
    engine::GameObject& object = world.CreateObject(kObjectName);
    // Keeps the window and its defaults_ alive across map loads.
    world.DontDestroyOnLoad(object);
    return object.AddComponent<SettingsWindowC>();
}

void OpenSettingsWindow(engine::World& world) {
    if (engine::GameObject* object = world.Find(kObjectName))
        if (auto* window = object->GetComponent<SettingsWindowC>()) window->Open();
}

}  // namespace game
