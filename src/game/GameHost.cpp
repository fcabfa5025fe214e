/*
 * Assembles a world and its script runner from HostOptions, then owns both until the end of the
 * run. The constructor registers components, adds subsystems and attaches the script steps,
 * settings and the GameState root that scripts use to reach them. The graphics mode decides the
 * most: a window brings event pumping and audible sound, while the other modes run silent and log
 * links instead of opening them. A script can later swap or empty the settings store, and the
 * destructor removes any throwaway folder this created.
 */
#include "game/GameHost.h"

#include "flow/SettingsWindowC.h"

#include <charconv>

#include "common/GameState.h"
#include "engine/app/Application.h"
#include "engine/app/EventPump.h"
#include "engine/app/Lifecycle.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSteps.h"
#include "engine/input/Input.h"
#include "engine/input/InputSteps.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/store/Settings.h"
#include "engine/tools/Inspector.h"
#include "game/GameRegistry.h"
#include "game/SummaryStep.h"
#include "game/TravelStep.h"

namespace game {

namespace {

/// "GameState.<field>" in scripts: the game-wide event variables and flags.
engine::FieldAccess GameStateField(engine::World& world, std::span<const std::string_view> parts,
                                   const engine::Json* write) {
    // A null `write` means a plain read. Failures return only an error text; successes return an
    // empty error and the value as it stands after any write.
    GameState& state = GameState::Of(world);
    if (parts[0] == "eventVar") {
        std::size_t id = 0;
        const std::string_view index = parts.size() == 2 ? parts[1] : std::string_view();
        // The whole index has to be a number: "12" passes, but "12x" stops the parse before the
        // end and is refused. A missing index leaves an empty view, which fails the parse.
        const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), id);
        if (parts.size() != 2 || ec != std::errc() || end != index.data() + index.size() ||
            !GameState::IsEventId(static_cast<int>(id)))
            return {"GameState.eventVar takes an event id from 0 to " + std::to_string(GameState::kEventVarCount - 1)};
        // The type is checked before the assignment, so a refused write leaves the variable
        // unchanged.
        if (write && !write->is_number_integer()) return {"an event variable takes an integer"};
        if (write) state.eventVar[id] = write->get<int>();
        return {{}, state.eventVar[id]};
    }
    if (parts.size() != 1) return {"GameState." + std::string(parts[0]) + " has no nested fields"};
    if (parts[0] == "playerId") {
        if (write && !write->is_number_integer()) return {"GameState.playerId takes an integer"};
        if (write) state.playerId = write->get<int>();
        return {{}, state.playerId};
    }
    // The three flags share one code path: the name picks a pointer, and null stands for an
    // unknown name.
    bool* flag = parts[0] == "freezeAll"      ? &state.freezeAll
                 : parts[0] == "freezePlayer" ? &state.freezePlayer
                 : parts[0] == "interacting"  ? &state.interacting
                                              : nullptr;
    if (!flag)
        return {"GameState has no field \"" + std::string(parts[0]) +
                "\" (eventVar, freezeAll, freezePlayer, interacting, playerId)"};
    if (write && !write->is_boolean()) return {"GameState." + std::string(parts[0]) + " takes true or false"};
    if (write) *flag = write->get<bool>();
    return {{}, *flag};
}

engine::GraphicsMode GraphicsModeFor(Graphics graphics) {
    switch (graphics) {
        case Graphics::Offscreen:
            return engine::GraphicsMode::Offscreen;
        case Graphics::Window:
            return engine::GraphicsMode::Window;
        case Graphics::None:
            break;
    }
    // Placed after the switch so that None, and a value outside the enum, both end without
    // graphics.
    return engine::GraphicsMode::None;
}

engine::WorldOptions WorldOptionsFor(const HostOptions& options) {
    engine::WorldOptions w;
    w.contentDir = options.contentDir;
    w.seed = options.seed;
    w.echoLog = options.echoLog;
    return w;
}
}  // namespace

// The world is built from options_, not from the moved parameter, so options_ has to stay declared
// before world_ in the class.
GameHost::GameHost(HostOptions options)
    : options_(std::move(options)), world_(std::make_unique<engine::World>(WorldOptionsFor(options_))) {
    engine::World& world = *world_;
    // Registration comes before the subsystems and scripts, so component names are known by the
    // time content is loaded.
    RegisterAllComponents(world.registry());
    if (options_.graphics == Graphics::Window) world.AddSubsystem<engine::EventPump>(world);
    engine::Input& input = engine::InstallInput(world);
    engine::GraphicsOptions graphics;
    if (!options_.screenshotDir.empty()) graphics.screenshotDir = options_.screenshotDir;
    engine::AddGraphics(world, GraphicsModeFor(options_.graphics), graphics);
    // Without a window's events to tell it, touches are placed on the screen the game draws.
    if (const auto* drawn = world.Get<engine::Graphics>(); drawn && options_.graphics != Graphics::Window)
        input.SetScreenSize(drawn->screenSize());
    engine::AddGraphicsSteps(scripts_);
    // Only a windowed game makes sound; headless runs go faster than real time.
    world.AddSubsystem<engine::AudioDevice>(world, options_.graphics == Graphics::Window
                                                       ? engine::AudioDevice::Output::System
                                                       : engine::AudioDevice::Output::Silent);
    auto& app =
        world.AddSubsystem<engine::Application>([&world](const std::string& line) { world.log().Warning(line); });
    // Sets both flags, the same pair that the "touchControls" script setting changes further down.
    if (options_.touchControls) app.touchControls = app.touchControlsRequired = true;
    if (options_.graphics != Graphics::Window) {
        app.SetUrlOpener([&world](const std::string& url) {
            world.log().Info("OpenURL (no browser in a headless run): " + url);
            return true;
        });
    }
    engine::AddInputSteps(scripts_);
    world.AddSubsystem<engine::Physics>(world);
    // Without a chosen folder the store lives in the platform's writable folder for the app.
    world.AddSubsystem<engine::Settings>(world, options_.dataDir, &engine::Application::WritableFolder);
    world.AddSubsystem<engine::Lifecycle>(world);
    world.AddSubsystem<engine::Gui>(world);
    engine::AddGuiSteps(scripts_);
    auto& inspector = world.AddSubsystem<engine::Inspector>(world);
    inspector.AddCount("Carriers", {"BulletStatusC"});
    inspector.AddCount("Bodies",
                       {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterController"});
    // The step keeps a reference to summary_, so lines from successive scripts gather in this one
    // list.
    AddSummaryStep(scripts_, summary_);
    AddTravelStep(scripts_);
    scripts_.roots().Add("GameState", GameStateField);
    AddSettingsWindow(world);
    scripts_.AddSetting("dataDir", [this](engine::World&, const engine::Json& value, std::string& error) {
        return UseDataDir(value, error);
    });
    // A script that plays with touches alone asks for the touch controls on any platform.
    scripts_.AddSetting("touchControls", [&app](engine::World&, const engine::Json& value, std::string& error) {
        if (!value.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        // The setting can switch touch controls on but not off: if the host option already made
        // them required, a script's false leaves true || false, which is still true.
        app.touchControlsRequired = app.touchControlsRequired || value.get<bool>();
        app.touchControls = app.touchControls || app.touchControlsRequired;
        return true;
    });
}

// Handles the "dataDir" script setting, whose one accepted value is "fresh": the script gets an
// empty store, either in the caller's folder or in a scratch one. A false return comes with the
// reason in `error`.
bool GameHost::UseDataDir(const engine::Json& value, std::string& error) {
    auto& settings = *world_->Get<engine::Settings>();
    if (value != "fresh") {
        error = "expected \"fresh\"";
        return false;
    }
    if (!options_.dataDir.empty()) {
        // The caller chose this folder for the run: "fresh" empties it.
        engine::SettingsStore& store = settings.store();
        // The deletion is committed at once, so that a folder that cannot be written fails the
        // setting here rather than later in the script.
        store.DeleteAll();
        const engine::StoreCommitResult r = store.Commit();
        if (!r.ok) error = r.message;
        return r.ok;
    }
    // Never touch the player's own store for a scripted run: use a new folder instead (the
    // store opens on first use, so the default folder is not even opened).
    freshDir_ = engine::ScratchDataDir();
    std::error_code ec;
    // Leftovers in the scratch folder would make the store anything but fresh, so it is cleared
    // before use. The error code overload keeps a missing folder or a failed removal from
    // throwing.
    std::filesystem::remove_all(freshDir_, ec);
    settings.UseFolder(freshDir_);
    return true;
}

GameHost::~GameHost() {
    world_.reset();  // closes the store before its throwaway folder goes
    std::error_code ec;
    // freshDir_ is set only when a script asked for a fresh store without a chosen folder, so a
    // folder passed in by the caller is not removed.
    if (!freshDir_.empty()) std::filesystem::remove_all(freshDir_, ec);
}

// A world without an Application has nobody to ask for quitting and counts as running.
bool GameHost::running() const {
    const auto* app = world_->Get<engine::Application>();
    return !app || !app->quitRequested();
}

}  // namespace game
