#include "game/GameHost.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputSteps.h"
#include "game/GameRegistry.h"

namespace game {

namespace {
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
    RegisterAllComponents(world_->registry());
    engine::World& world = *world_;
    engine::InstallInput(world);
    // Only a windowed game makes sound; headless runs go faster than real time.
    world.AddSubsystem<engine::AudioDevice>(world, options_.graphics == Graphics::Window
                                                       ? engine::AudioDevice::Output::System
                                                       : engine::AudioDevice::Output::Silent);
    auto& app = world.AddSubsystem<engine::Application>(
        [&world](const std::string& line) { world.log().Warning(line); });
    if (options_.graphics != Graphics::Window) {
        app.SetUrlOpener([&world](const std::string& url) {
            world.log().Info("OpenURL (no browser in a headless run): " + url);
            return true;
        });
    }
    engine::AddInputSteps(scripts_);
}

GameHost::~GameHost() = default;

bool GameHost::running() const {
    const auto* app = world_->Get<engine::Application>();
    return !app || !app->quitRequested();
}

}  // namespace game
