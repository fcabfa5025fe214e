#include "game/GameHost.h"

#include <unistd.h>

#include "engine/physics/Physics.h"
#include "engine/store/Settings.h"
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
    world_->AddSubsystem<engine::Physics>(*world_);
    world_->AddSubsystem<engine::Settings>(*world_, options_.dataDir);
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
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("arpg-fresh-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const engine::StoreOpenResult r = store.Open(engine::SettingsFileIn(dir));
    world_->log().Info(r.message);
    return true;
}

GameHost::~GameHost() = default;

bool GameHost::running() const { return true; }

}  // namespace game
