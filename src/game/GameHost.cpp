#include "game/GameHost.h"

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
}

GameHost::~GameHost() = default;

bool GameHost::running() const { return true; }

}  // namespace game
