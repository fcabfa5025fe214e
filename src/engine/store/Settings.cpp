#include "engine/store/Settings.h"

#include "engine/scene/World.h"

namespace engine {

Settings::Settings(World& world, const std::filesystem::path& dataDir)
    : log_(world.log()), opened_(store_.Open(SettingsFileIn(dataDir.empty() ? DefaultDataDir() : dataDir))) {
    const bool healthy = opened_.outcome == StoreOpenOutcome::Opened || opened_.outcome == StoreOpenOutcome::Created;
    log_.Write(!healthy ? LogLevel::Error : opened_.skipped ? LogLevel::Warning : LogLevel::Info, opened_.message);
}

void Settings::FrameEnd() {
    if (!store_.HasPendingChanges()) return;
    const StoreCommitResult result = store_.Commit();
    if (!result.ok && !commitFailing_) log_.Error(result.message);
    if (result.ok && commitFailing_) log_.Info("Settings store: saving works again");
    commitFailing_ = !result.ok;
}

}  // namespace engine
