#include "game/GameHost.h"

#include "engine/app/Application.h"
#include "engine/app/EventPump.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSteps.h"
#include "engine/input/Input.h"
#include "engine/input/InputSteps.h"
#include "engine/physics/Physics.h"
#include "engine/render/GraphicsSetup.h"
#include "engine/store/Settings.h"
#include "game/GameRegistry.h"
#include "game/SummaryStep.h"

namespace game {

namespace {
engine::GraphicsMode GraphicsModeFor(Graphics graphics) {
    switch (graphics) {
        case Graphics::Offscreen:
            return engine::GraphicsMode::Offscreen;
        case Graphics::Window:
            return engine::GraphicsMode::Window;
        case Graphics::None:
            break;
    }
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

GameHost::GameHost(HostOptions options)
    : options_(std::move(options)), world_(std::make_unique<engine::World>(WorldOptionsFor(options_))) {
    engine::World& world = *world_;
    RegisterAllComponents(world.registry());
    if (options_.graphics == Graphics::Window) world.AddSubsystem<engine::EventPump>(world);
    engine::InstallInput(world);
    engine::GraphicsOptions graphics;
    if (!options_.screenshotDir.empty()) graphics.screenshotDir = options_.screenshotDir;
    engine::AddGraphics(world, GraphicsModeFor(options_.graphics), graphics);
    engine::AddGraphicsSteps(scripts_);
    // Only a windowed game makes sound; headless runs go faster than real time.
    world.AddSubsystem<engine::AudioDevice>(world, options_.graphics == Graphics::Window
                                                       ? engine::AudioDevice::Output::System
                                                       : engine::AudioDevice::Output::Silent);
    auto& app =
        world.AddSubsystem<engine::Application>([&world](const std::string& line) { world.log().Warning(line); });
    if (options_.graphics != Graphics::Window) {
        app.SetUrlOpener([&world](const std::string& url) {
            world.log().Info("OpenURL (no browser in a headless run): " + url);
            return true;
        });
    }
    engine::AddInputSteps(scripts_);
    world.AddSubsystem<engine::Physics>(world);
    world.AddSubsystem<engine::Settings>(world, options_.dataDir);
    world.AddSubsystem<engine::Gui>(world);
    engine::AddGuiSteps(scripts_);
    AddSummaryStep(scripts_, summary_);
    scripts_.AddSetting("dataDir", [this](engine::World&, const engine::Json& value, std::string& error) {
        return UseDataDir(value, error);
    });
}

bool GameHost::UseDataDir(const engine::Json& value, std::string& error) {
    engine::SettingsStore& store = world_->Get<engine::Settings>()->store();
    if (value != "fresh") {
        error = "expected \"fresh\"";
        return false;
    }
    if (!options_.dataDir.empty()) {
        // The caller chose this folder for the run: "fresh" empties it.
        store.DeleteAll();
        const engine::StoreCommitResult r = store.Commit();
        if (!r.ok) error = r.message;
        return r.ok;
    }
    // Never wipe the player's own store for a scripted run: use a new folder instead.
    freshDir_ = engine::ScratchDataDir();
    std::error_code ec;
    std::filesystem::remove_all(freshDir_, ec);
    const engine::StoreOpenResult r = store.Open(engine::SettingsFileIn(freshDir_));
    world_->log().Info(r.message);
    return true;
}

GameHost::~GameHost() {
    world_.reset();  // closes the store before its throwaway folder goes
    std::error_code ec;
    if (!freshDir_.empty()) std::filesystem::remove_all(freshDir_, ec);
}

bool GameHost::running() const {
    const auto* app = world_->Get<engine::Application>();
    return !app || !app->quitRequested();
}

}  // namespace game
