#pragma once

#include <filesystem>
#include <functional>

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
    /// The store is `dataDir`/settings.db, or the one in `defaultFolder()` when `dataDir` is
    /// empty (the app passes its --data-dir option here, and the platform's writable folder). It opens on first use or
    /// at the start of the first frame, so a run that moves to another folder first (UseFolder) never touches the
    /// default one.
    explicit Settings(World& world, std::filesystem::path dataDir = {},
                      std::function<std::filesystem::path()> defaultFolder = DefaultDataDir);

    SettingsStore& store();
    /// How opening went, as logged.
    const StoreOpenResult& opened();
    /// Uses `dataDir`/settings.db from now on (closing the store open so far, if any).
    void UseFolder(std::filesystem::path dataDir);

    void FrameBegin() override { EnsureOpen(); }
    void FrameEnd() override;

private:
    void EnsureOpen();

    Log& log_;
    std::filesystem::path dataDir_;
    std::function<std::filesystem::path()> defaultFolder_;
    SettingsStore store_;
    StoreOpenResult opened_;
    bool open_ = false;
    bool commitFailing_ = false;
};

}  // namespace engine
