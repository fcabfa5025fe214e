/*
 * Opens the store on demand and commits pending writes at frame end. Accessors pass through
 * EnsureOpen, which works once until UseFolder clears its flag.
 */
#include "engine/store/Settings.h"

#include "engine/scene/World.h"

namespace engine {

Settings::Settings(World& world, std::filesystem::path dataDir, std::function<std::filesystem::path()> defaultFolder)
    : log_(world.log()), dataDir_(std::move(dataDir)), defaultFolder_(std::move(defaultFolder)) {}

void Settings::EnsureOpen() {
    if (open_) return;
    // Set whatever the outcome, so a failed open is not retried on each access.
    open_ = true;
    opened_ = store_.Open(SettingsFileIn(dataDir_.empty() ? defaultFolder_() : dataDir_));
    const bool healthy = opened_.outcome == StoreOpenOutcome::Opened || opened_.outcome == StoreOpenOutcome::Created;
    // MovedAside counts as an error although the new store works; Opened with 2 skipped rows is a
    // warning.
    log_.Write(!healthy ? LogLevel::Error : opened_.skipped ? LogLevel::Warning : LogLevel::Info, opened_.message);
}

SettingsStore& Settings::store() {
    EnsureOpen();
    return store_;
}

const StoreOpenResult& Settings::opened() {
    EnsureOpen();
    return opened_;
}

void Settings::UseFolder(std::filesystem::path dataDir) {
    dataDir_ = std::move(dataDir);
    // Reopening discards values and uncommitted changes of the previous store.
    open_ = false;
    EnsureOpen();
}

void Settings::FrameEnd() {
    if (!open_ || !store_.HasPendingChanges()) return;
    const StoreCommitResult result = store_.Commit();
    // Only changes of state are logged: fail, fail, success gives one error, then one info line.
    if (!result.ok && !commitFailing_) log_.Error(result.message);
    if (result.ok && commitFailing_) log_.Info("Settings store: saving works again");
    commitFailing_ = !result.ok;
}

}  // namespace engine
