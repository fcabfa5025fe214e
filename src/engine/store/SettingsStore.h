#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// How SettingsStore::Open went.
enum class StoreOpenOutcome {
    Opened,      ///< An existing database was read.
    Created,     ///< No database was there (or it was empty); a new one was made.
    MovedAside,  ///< The database was damaged; it was renamed to `movedTo` and a new, empty
                 ///< one was made in its place.
    MemoryOnly,  ///< No database can be written (read-only, locked, a newer layout, ...); the
                 ///< file is left as it is, values live in memory and are not saved.
};

struct StoreOpenResult {
    StoreOpenOutcome outcome = StoreOpenOutcome::MemoryOnly;
    /// One line for the log, naming the file; always set.
    std::string message;
    /// Where the damaged file went (only for MovedAside).
    std::filesystem::path movedTo;
    /// Rows that could not be read as values; they were skipped and stay in the file.
    std::size_t skipped = 0;
};

struct StoreCommitResult {
    bool ok = true;
    /// Why the commit failed, naming the file; empty on success.
    std::string message;
};

/// The game's persistent key-value settings store: 32-bit integers, floats and strings under
/// string keys, kept in an SQLite database.
///
/// Semantics:
/// - Every value lives in memory; reads never touch the disk. Writes change memory at once and
///   are remembered as pending until Commit(), which writes all of them in one transaction. The
///   engine commits at the end of every frame that wrote something, so a record written within
///   one frame lands whole or not at all, even if the process is killed mid-commit.
/// - Uncommitted changes are dropped when the store is destroyed, for the same reason: a frame
///   cut short must not leave half a record behind.
/// - A key holds one type at a time. Reading it as another type returns the caller's default
///   (as such engines do: GetFloat on an int key gives the default, not a conversion). Setting a
///   key with another type replaces the value and its type. HasKey is true whatever the type.
/// - Missing keys read as the given default: 0, 0.0f and the empty string unless the caller
///   passes another.
/// - Keys and values are arbitrary bytes (player names included); they are never part of SQL.
/// - A damaged database is never overwritten: Open renames it (with its -wal and -shm
///   companions) to `<name>.damaged-<UTC time>` and starts empty, saying so in the result.
///   Trouble that is not damage never moves a file: a read-only file is read and kept in memory,
///   a file of a newer layout, a locked one or one whose companions cannot be made is left as it
///   is, and the session does not save. A single row that cannot be read is skipped and kept.
///
/// Not thread-safe; it belongs to the game thread like the rest of the World.
class SettingsStore {
public:
    /// An empty store that keeps values in memory only until Open() succeeds.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (or creates) the database file, creating missing parent folders, and loads every
    /// value into memory, replacing what the store held. Uses WAL journaling with full sync.
    StoreOpenResult Open(const std::filesystem::path& file);

    /// The database in use; empty while values live in memory only.
    const std::filesystem::path& file() const;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// True when there are changes that the next Commit() would write.
    bool HasPendingChanges() const;

    /// Writes the pending changes in one transaction (nothing happens when there are none, or
    /// when the store has no database). On failure the transaction is rolled back and the
    /// changes stay pending, so the next Commit() tries again with everything.
    StoreCommitResult Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The folder for the game's own files: $XDG_DATA_HOME/arpg, else ~/.local/share/arpg, else
/// ./arpg-data when neither variable is set. Not created here; SettingsStore::Open creates it.
std::filesystem::path DefaultDataDir();

/// A data folder of this run's own under the system's temp folder (named after the process),
/// for runs that must never touch the player's data. Not created here.
std::filesystem::path ScratchDataDir();

/// The settings database inside a data folder.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDir);

}  // namespace engine
