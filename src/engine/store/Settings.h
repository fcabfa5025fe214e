#pragma once

#include <filesystem>

#include "engine/core/Subsystem.h"
#include "engine/store/SettingsStore.h"

namespace engine {

class Log;
class World;

/// The settings store as a world subsystem. Game code reads and writes through store()
/// (`world().Get<Settings>()->store().SetInt("SaveSlot", 0)`); every frame that wrote something
/// is committed in Subsystem::FrameEnd, after everything else in the frame, so a record written
/// during one frame lands whole or not at all.
///
/// Opening and commit trouble goes to the world's log: the open outcome once (an error line
/// when the file was damaged or cannot be used), and a failing commit once until a commit
/// succeeds again, so a full disk does not flood the log with one line per frame.
class Settings : public Subsystem {
public:
    /// Opens `dataDir`/settings.db, or the one in DefaultDataDir() when `dataDir` is empty (the
    /// app passes its --data-dir option here).
    explicit Settings(World& world, const std::filesystem::path& dataDir = {});

    SettingsStore& store() { return store_; }
    const SettingsStore& store() const { return store_; }
    /// How opening went, as logged.
    const StoreOpenResult& opened() const { return opened_; }

    void FrameEnd() override;

private:
    Log& log_;
    SettingsStore store_;
    StoreOpenResult opened_;
    bool commitFailing_ = false;
};

}  // namespace engine
