/*
 * Moves the player's setup between three places: the settings store, a plain PlayerOptions value
 * and the running engine services. LoadOptions builds the value, ApplyOptions pushes it into the
 * world and StoreOptions writes it back. None of the three calls another, so a changed value takes
 * effect only once applied and lasts only once stored. Rebound controls travel separately:
 * DefaultBindings reads the content file, StoredBindings lays the player's lists over it, and
 * StoreBindings keeps only what differs from those defaults.
 */
#include "flow/PlayerOptions.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/Rebinding.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace game {
namespace option_keys {
// An axis has two control lists and a key alias has one, so `negative` is ignored when `key` is
// true. Both the reader and the writer of bindings build their keys here; changing the form
// orphans lists already stored.
std::string Binding(const std::string& name, bool key, bool negative) {
    if (key) return "Option.Bind.Key." + name;
    return "Option.Bind." + name + (negative ? ".negative" : ".positive");
}
}  // namespace option_keys

namespace {

// Passes `fallback` to the store for a key it lacks, then holds the result to lo..hi, both ends
// included. A stored volume of 1.7 with the range 0..1 is logged and returned as 1. The store
// itself is not corrected, so the warning comes back on later loads until StoreOptions overwrites
// the value.
float Ranged(engine::World& world, const engine::SettingsStore& store, const char* key, float fallback, float lo,
             float hi) {
    const float v = store.GetFloat(key, fallback);
    if (v >= lo && v <= hi) return v;
    world.log().Warning(std::string("Options: ") + key + " out of range; " + std::to_string(std::clamp(v, lo, hi)) +
                        " used");
    return std::clamp(v, lo, hi);
}

// Flags are kept as integers: StoreOptions writes 0 or 1, and a nonzero value of another size,
// such as 2, also reads as true.
bool Flag(const engine::SettingsStore& store, const char* key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

PlayerOptions LoadOptions(engine::World& world, const engine::SettingsStore& store) {
    using namespace option_keys;
    // The struct's own initialisers serve as the fallbacks below: each field is passed in as its
    // default before being overwritten.
    PlayerOptions o;
    o.masterVolume = Ranged(world, store, kMasterVolume, o.masterVolume, 0, 1);
    o.musicVolume = Ranged(world, store, kMusicVolume, o.musicVolume, 0, 1);
    o.effectsVolume = Ranged(world, store, kEffectsVolume, o.effectsVolume, 0, 1);
    o.mouseSensitivity = Ranged(world, store, kMouseSensitivity, o.mouseSensitivity, kMinSensitivity, kMaxSensitivity);
    o.stickSensitivity = Ranged(world, store, kStickSensitivity, o.stickSensitivity, kMinSensitivity, kMaxSensitivity);
    o.invertMouse = Flag(store, kInvertMouse, o.invertMouse);
    o.invertStick = Flag(store, kInvertStick, o.invertStick);
    o.uiScale = Ranged(world, store, kUiScale, o.uiScale, kMinUiScale, kMaxUiScale);
    o.fullscreen = Flag(store, kFullscreen, o.fullscreen);
    // The window size is clamped without a log line: a stored 100 x 100 becomes 320 x 240.
    o.windowWidth = std::clamp(store.GetInt(kWindowWidth, o.windowWidth), 320, 7680);
    o.windowHeight = std::clamp(store.GetInt(kWindowHeight, o.windowHeight), 240, 4320);
    o.touchControls = Flag(store, kTouchControls, o.touchControls);
    return o;
}

// Writes the values as given, with no range check; the limits are enforced when LoadOptions reads
// them.
void StoreOptions(engine::SettingsStore& store, const PlayerOptions& o) {
    using namespace option_keys;
    store.SetFloat(kMasterVolume, o.masterVolume);
    store.SetFloat(kMusicVolume, o.musicVolume);
    store.SetFloat(kEffectsVolume, o.effectsVolume);
    store.SetFloat(kMouseSensitivity, o.mouseSensitivity);
    store.SetFloat(kStickSensitivity, o.stickSensitivity);
    store.SetInt(kInvertMouse, o.invertMouse);
    store.SetInt(kInvertStick, o.invertStick);
    store.SetFloat(kUiScale, o.uiScale);
    store.SetInt(kFullscreen, o.fullscreen);
    store.SetInt(kWindowWidth, o.windowWidth);
    store.SetInt(kWindowHeight, o.windowHeight);
    store.SetInt(kTouchControls, o.touchControls);
}

// A service the world does not have is skipped, so the options can be applied to a world without
// audio, input or a window.
void ApplyOptions(engine::World& world, const PlayerOptions& o) {
    if (auto* audio = world.Get<engine::AudioDevice>())
        audio->SetMixVolumes(o.masterVolume, o.musicVolume, o.effectsVolume);
    if (auto* input = world.Get<engine::Input>())
        input->SetLookTuning({o.mouseSensitivity, o.stickSensitivity, o.invertMouse, o.invertStick});
    if (auto* gui = world.Get<engine::Gui>()) gui->uiScale = o.uiScale;
    // Shown on phones, with --touch-controls, or when asked here; turning the setting off never
    // hides what the launch asked for.
    if (auto* app = world.Get<engine::Application>())
        app->touchControls = app->touchControlsRequired || o.touchControls;
    const auto* graphics = world.Get<engine::Graphics>();
    if (engine::Window* window = graphics ? graphics->window() : nullptr) {
        if (window->fullscreen() != o.fullscreen) window->SetFullscreen(o.fullscreen);
        // The stored size matters only in windowed mode. It is compared after the mode switch
        // above, and set only when it differs.
        if (!o.fullscreen && window->size() != glm::ivec2(o.windowWidth, o.windowHeight))
            window->SetSize({o.windowWidth, o.windowHeight});
    }
}

engine::InputBindings DefaultBindings(engine::World& world) {
    engine::InputBindingsResult loaded =
        engine::LoadInputBindings((world.assets().contentDir() / "input.json").string());
    // A failed load is logged, and whatever bindings the result holds are still returned.
    if (!loaded.ok()) world.log().Error(loaded.error);
    return loaded.bindings;
}

engine::InputBindings StoredBindings(engine::World& world, const engine::SettingsStore& store,
                                     engine::InputBindings bindings) {
    auto load = [&](std::vector<engine::Control>& list, const std::string& key) {
        // A missing key keeps the default list. A present key replaces the whole list instead of
        // adding to it.
        if (!store.HasKey(key)) return;
        std::vector<std::string> unknown;
        list = engine::ParseControlList(store.GetString(key), &unknown);
        for (const std::string& name : unknown)
            world.log().Warning("Options: " + key + " names no control \"" + name + "\"; skipped");
    };
    // Only axes and key aliases found in the defaults are looked up, so stored lists under other
    // names have no effect.
    for (engine::AxisBinding& a : bindings.axes) {
        load(a.positive, option_keys::Binding(a.name, false, false));
        load(a.negative, option_keys::Binding(a.name, false, true));
    }
    for (engine::KeyAlias& k : bindings.keys)
        load(k.controls, option_keys::Binding(std::string(engine::KeyName(k.key)), true, false));
    return bindings;
}

void StoreBindings(engine::SettingsStore& store, const engine::InputBindings& bindings,
                   const engine::InputBindings& defaults) {
    auto put = [&](const std::vector<engine::Control>& now, const std::vector<engine::Control>* was,
                   const std::string& key) {
        // Deleting the key of an unchanged part lets later edits of the content file reach the
        // player. The comparison minds order, so the same controls listed in another order count
        // as a change. A part without a default is stored.
        if (was && *was == now)
            store.DeleteKey(key);
        else
            store.SetString(key, engine::ControlListText(now));
    };
    engine::InputBindings d = defaults;
    for (const engine::AxisBinding& a : bindings.axes) {
        put(a.positive, engine::PartList(d, a.name, engine::BindingPart::Positive),
            option_keys::Binding(a.name, false, false));
        put(a.negative, engine::PartList(d, a.name, engine::BindingPart::Negative),
            option_keys::Binding(a.name, false, true));
    }
    for (const engine::KeyAlias& k : bindings.keys) {
        const std::string name(engine::KeyName(k.key));
        put(k.controls, engine::PartList(d, name, engine::BindingPart::Key), option_keys::Binding(name, true, false));
    }
}

}  // namespace game
