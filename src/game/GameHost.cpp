#include "game/GameHost.h"

#include "engine/render/GraphicsSetup.h"
#include "game/GameRegistry.h"

namespace game {

namespace {
engine::GraphicsMode GraphicsModeFor(Graphics graphics) {
    switch (graphics) {
        case Graphics::Offscreen: return engine::GraphicsMode::Offscreen;
        case Graphics::Window: return engine::GraphicsMode::Window;
        case Graphics::None: break;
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
    RegisterAllComponents(world_->registry());
    engine::GraphicsOptions graphics;
    if (!options_.screenshotDir.empty()) graphics.screenshotDir = options_.screenshotDir;
    engine::AddGraphics(*world_, GraphicsModeFor(options_.graphics), graphics);
    engine::AddGraphicsSteps(scripts_);
}

GameHost::~GameHost() = default;

bool GameHost::running() const { return true; }

}  // namespace game
