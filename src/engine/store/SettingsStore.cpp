#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The variant index is the `kind` column, so the two can never disagree.
using Value = std::variant<int32_t, float, std::string>;
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kStringKind = 2;

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)"
    " WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
constexpr int kBusyTimeoutMs = 2000;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a database could not be used, and whether the file itself is at fault.
struct OpenFailure {
    // Only damaged files are moved aside. Everything else (locked, disk full, out of memory,
    // read-only, a folder where the log should go, a newer layout) says nothing about the file,
    // and must never cost the player a healthy save: it only disables saving for this session.
    bool fileAtFault = false;
    std::string reason;
};

// The only result codes that mean the bytes of the file are not a sound database.
bool IsDamage(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenFailure FailureFrom(sqlite3* db, int resultCode) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    return {IsDamage(resultCode), std::move(reason)};
}

Statement Prepare(sqlite3* db, const char* sql, int& resultCode) {
    sqlite3_stmt* statement = nullptr;
    resultCode = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

// Steps a statement that returns no rows and makes it ready for the next use.
int Run(sqlite3_stmt* statement) {
    int resultCode = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return resultCode == SQLITE_ROW ? SQLITE_DONE : resultCode;
}

std::string TextColumn(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Runs a pragma and returns its first result as text.
std::optional<std::string> PragmaValue(sqlite3* db, const char* sql, int& resultCode) {
    Statement statement = Prepare(db, sql, resultCode);
    if (resultCode != SQLITE_OK) return std::nullopt;
    resultCode = sqlite3_step(statement.get());
    if (resultCode == SQLITE_ROW) {
        resultCode = SQLITE_OK;
        return TextColumn(statement.get(), 0);
    }
    if (resultCode == SQLITE_DONE) resultCode = SQLITE_OK;
    return std::nullopt;
}

// Reads one stored row into a value, or explains why the row cannot be one of ours.
std::optional<std::string> ReadValue(sqlite3_stmt* row, Value& value) {
    const int kind = sqlite3_column_int(row, 1);
    const int storedType = sqlite3_column_type(row, 2);
    switch (kind) {
        case kIntKind: {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (storedType != SQLITE_INTEGER || number < std::numeric_limits<int32_t>::min() ||
                number > std::numeric_limits<int32_t>::max()) {
                return "an integer entry holds something else";
            }
            value = static_cast<int32_t>(number);
            return std::nullopt;
        }
        case kFloatKind:
            if (storedType != SQLITE_FLOAT && storedType != SQLITE_INTEGER) {
                return "a float entry holds something else";
            }
            value = static_cast<float>(sqlite3_column_double(row, 2));
            return std::nullopt;
        case kStringKind:
            if (storedType != SQLITE_TEXT) return "a string entry holds something else";
            value = TextColumn(row, 2);
            return std::nullopt;
        default:
            return "an entry has unknown type " + std::to_string(kind);
    }
}

// The integrity check reports one problem per line; the log gets them on one.
std::string OneLine(std::string text) {
    constexpr size_t kMaxLength = 200;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > kMaxLength) text.replace(kMaxLength, std::string::npos, "...");
    return text;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// SQLite's companions of a database file; they travel with it, since a stale log next to a
// fresh database would be replayed into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Renames a database and its companions to a name that no earlier move used.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = ".damaged-" + UtcStamp();
    fs::path target = WithSuffix(file, base);
    std::error_code ec;
    for (int attempt = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++attempt) {
        target = WithSuffix(file, base + "-" + std::to_string(attempt));
    }
    fs::rename(file, target, ec);
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        std::error_code missing;
        if (!ec && fs::exists(companion, missing)) {
            fs::rename(companion, WithSuffix(target, suffix), ec);
        }
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return target;
}

}  // namespace

struct SettingsStore::Impl {
    ValueMap values;
    // Keys changed since the last commit; a dirty key missing from `values` was deleted.
    KeySet dirty;
    // DeleteAll since the last commit: the table is emptied before the dirty keys are written.
    bool clearAll = false;

    fs::path file;
    Database db;
    // Declared after `db`, so they are finalized before the connection closes.
    Statement begin, commit, rollback, upsert, erase, eraseAll;

    void Close() {
        begin.reset(), commit.reset(), rollback.reset();
        upsert.reset(), erase.reset(), eraseAll.reset();
        db.reset();
        file.clear();
    }

    Value* Find(std::string_view key) {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }
    const Value* Find(std::string_view key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }

    void MarkDirty(std::string_view key) {
        if (!dirty.contains(key)) dirty.emplace(key);
    }

    void Set(std::string_view key, Value value) {
        if (Value* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            values.emplace(key, std::move(value));
        }
        MarkDirty(key);
    }

    // What TryOpen found besides success or failure.
    struct OpenState {
        bool created = false;              // the file was new or empty and now holds an empty store
        bool readOnly = false;             // values were read, but the file cannot be written
        std::vector<std::string> skipped;  // why rows could not be read (they stay in the file)
    };

    // Opens `path`, checks that it is a sound settings database (creating the table in an
    // empty one) and loads it into the (empty) store. On failure the store is left closed and
    // empty. A file that cannot be written is read and then closed, so values live in memory.
    std::optional<OpenFailure> TryOpen(const fs::path& path, OpenState& state) {
        state = {};
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail(rc);
        sqlite3_extended_result_codes(db.get(), 1);
        // Until the file has passed its checks, closing must not fold the log into it: a damaged
        // file is moved aside as it was found.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        // SQLite quietly opens a file it may not write read-only; every commit would then fail.
        if (sqlite3_db_readonly(db.get(), "main") == 1) return ReadOnly(state);

        const std::optional<std::string> mode = PragmaValue(db.get(), "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return Fail(rc);
        if (mode != "wal") return Fail(OpenFailure{false, "cannot switch to write-ahead logging"});
        if (PragmaValue(db.get(), "PRAGMA synchronous=FULL", rc); rc != SQLITE_OK) return Fail(rc);

        const std::optional<std::string> check = PragmaValue(db.get(), "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return Fail(rc);
        if (check != "ok") return Fail(OpenFailure{true, "integrity check: " + OneLine(check.value_or("no result"))});

        const std::optional<std::string> version = PragmaValue(db.get(), "PRAGMA user_version", rc);
        if (rc != SQLITE_OK) return Fail(rc);
        const std::optional<std::string> tables = PragmaValue(db.get(), "SELECT count(*) FROM sqlite_schema", rc);
        if (rc != SQLITE_OK) return Fail(rc);
        state.created = version == "0" && tables == "0";
        if (state.created) {
            rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc);
        } else if (auto failure = CheckLayout(version)) {
            return Fail(std::move(*failure));
        }
        if (auto failure = Load(state.skipped)) return Fail(std::move(*failure));
        if (auto failure = PrepareWrites()) return Fail(std::move(*failure));
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        file = path;
        return std::nullopt;
    }

    // A layout this game does not know: a newer game's file is kept for it, anything else is
    // not a settings database at all.
    static std::optional<OpenFailure> CheckLayout(const std::optional<std::string>& version) {
        const std::string found = version.value_or("?");
        if (found == std::to_string(kSchemaVersion)) return std::nullopt;
        int number = 0;
        const auto [end, ec] = std::from_chars(found.data(), found.data() + found.size(), number);
        if (ec == std::errc() && end == found.data() + found.size() && number > kSchemaVersion)
            return OpenFailure{
                false, "written by a newer version of the game (layout version " + found + "); it is left as it is"};
        return OpenFailure{true, "not a settings database (layout version " + found + ")"};
    }

    // Reads every row; a row that cannot be one of ours is left in the file and skipped, so one
    // odd entry never costs the others.
    std::optional<OpenFailure> Load(std::vector<std::string>& skipped) {
        int rc = SQLITE_OK;
        Statement rows = Prepare(db.get(), "SELECT key, kind, value FROM prefs", rc);
        // A plain SQL error here is a missing or different table: a file that is not ours.
        if ((rc & 0xff) == SQLITE_ERROR) return OpenFailure{true, "not a settings database (no prefs table)"};
        if (rc != SQLITE_OK) return FailureFrom(db.get(), rc);
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            Value value;
            if (auto problem = ReadValue(rows.get(), value)) {
                skipped.push_back(*problem + " (key \"" + TextColumn(rows.get(), 0) + "\")");
                continue;
            }
            values.emplace(TextColumn(rows.get(), 0), std::move(value));
        }
        if (rc != SQLITE_DONE) return FailureFrom(db.get(), rc);
        return std::nullopt;
    }

    // The file cannot be written: its values are read as they are (no log replay into it, no
    // checks that write) and the connection is closed, so the session keeps them in memory.
    std::optional<OpenFailure> ReadOnly(OpenState& state) {
        state.readOnly = true;
        int rc = SQLITE_OK;
        const std::optional<std::string> version = PragmaValue(db.get(), "PRAGMA user_version", rc);
        if (rc != SQLITE_OK) return Fail(OpenFailure{false, sqlite3_errmsg(db.get())});
        if (version == "0") {
            Close();  // an empty or foreign file: nothing of ours to read
            return std::nullopt;
        }
        if (auto failure = CheckLayout(version)) return Fail(OpenFailure{false, failure->reason});
        if (auto failure = Load(state.skipped)) return Fail(OpenFailure{false, failure->reason});
        Close();
        return std::nullopt;
    }

    std::optional<OpenFailure> PrepareWrites() {
        const std::pair<Statement*, const char*> statements[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (const auto& [statement, sql] : statements) {
            int rc = SQLITE_OK;
            *statement = Prepare(db.get(), sql, rc);
            if (rc != SQLITE_OK) return FailureFrom(db.get(), rc);
        }
        return std::nullopt;
    }

    std::optional<OpenFailure> Fail(int resultCode) { return Fail(FailureFrom(db.get(), resultCode)); }
    std::optional<OpenFailure> Fail(OpenFailure failure) {
        Close();
        values.clear();
        return failure;
    }

    int WriteDirtyKey(const std::string& key) {
        const Value* value = Find(key);
        sqlite3_stmt* statement = value ? upsert.get() : erase.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
            std::visit(
                [statement](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int32_t>) {
                        sqlite3_bind_int(statement, 3, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        sqlite3_bind_double(statement, 3, v);
                    } else {
                        sqlite3_bind_text(statement, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
                    }
                },
                *value);
        }
        return Run(statement);
    }

    // Everything pending in one transaction; the first error stops it.
    int WritePending() {
        int rc = Run(begin.get());
        if (rc == SQLITE_DONE && clearAll) rc = Run(eraseAll.get());
        for (auto key = dirty.begin(); rc == SQLITE_DONE && key != dirty.end(); ++key) {
            rc = WriteDirtyKey(*key);
        }
        if (rc == SQLITE_DONE) rc = Run(commit.get());
        return rc;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;

StoreOpenResult SettingsStore::Open(const fs::path& file) {
    Impl& impl = *impl_;
    impl.Close();
    impl.values.clear();
    impl.dirty.clear();
    impl.clearAll = false;
    const std::string name = "Settings store " + file.string();

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        return {StoreOpenOutcome::MemoryOnly,
                name + ": cannot create its folder (" + ec.message() + "); settings will not be saved this session",
                {}};
    }

    const bool existed = fs::exists(file, ec);
    Impl::OpenState state;
    std::optional<OpenFailure> failure = impl.TryOpen(file, state);
    if (!failure) {
        std::string loaded = "loaded " + std::to_string(impl.values.size()) + " values";
        if (!state.skipped.empty())
            loaded += "; skipped " + std::to_string(state.skipped.size()) + " that cannot be read, left in the file (" +
                      OneLine(state.skipped.front()) + (state.skipped.size() > 1 ? ", ..." : "") + ")";
        if (state.readOnly)
            return {StoreOpenOutcome::MemoryOnly,
                    name + " is read-only: " + loaded + "; settings will not be saved this session",
                    {},
                    state.skipped.size()};
        if (state.created) return {StoreOpenOutcome::Created, name + ": created", {}};
        return {StoreOpenOutcome::Opened, name + ": " + loaded, {}, state.skipped.size()};
    }
    if (!existed || !failure->fileAtFault) {
        return {StoreOpenOutcome::MemoryOnly,
                name + ": cannot be used (" + failure->reason + "); settings will not be saved this session",
                {}};
    }

    std::string moveError;
    const std::optional<fs::path> movedTo = MoveAside(file, moveError);
    if (!movedTo) {
        return {StoreOpenOutcome::MemoryOnly,
                name + " is damaged (" + failure->reason + ") and could not be moved aside (" + moveError +
                    "); it is left untouched and settings will not be saved this session",
                {}};
    }
    const std::string damage = name + " was damaged (" + failure->reason + "); moved it to " + movedTo->string();
    if (std::optional<OpenFailure> again = impl.TryOpen(file, state)) {
        return {StoreOpenOutcome::MemoryOnly,
                damage + ", but a new one cannot be made either (" + again->reason +
                    "); settings will not be saved this session",
                *movedTo};
    }
    return {StoreOpenOutcome::MovedAside, damage + " and started with empty settings", *movedTo};
}

const fs::path& SettingsStore::file() const {
    return impl_->file;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = impl_->Find(key);
    const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = impl_->Find(key);
    const auto* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = impl_->Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    impl_->Set(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    impl_->Set(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = impl_->values.find(key);
    if (found == impl_->values.end()) return;
    impl_->values.erase(found);
    impl_->MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearAll = true;
}

bool SettingsStore::HasPendingChanges() const {
    return impl_->clearAll || !impl_->dirty.empty();
}

StoreCommitResult SettingsStore::Commit() {
    Impl& impl = *impl_;
    if (!impl.db) {
        // Memory only: there is nowhere to write, and Open already said so.
        impl.dirty.clear();
        impl.clearAll = false;
        return {};
    }
    if (!HasPendingChanges()) return {};
    const int rc = impl.WritePending();
    if (rc != SQLITE_DONE) {
        std::string message =
            "Settings store " + impl.file.string() + ": could not save (" + sqlite3_errmsg(impl.db.get()) + ")";
        if (!sqlite3_get_autocommit(impl.db.get())) Run(impl.rollback.get());
        return {false, std::move(message)};
    }
    impl.dirty.clear();
    impl.clearAll = false;
    return {};
}

fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "arpg";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "arpg";
    return fs::path("arpg-data");
}

fs::path ScratchDataDir() {
    return fs::temp_directory_path() / ("arpg-fresh-" + std::to_string(::getpid()));
}

fs::path SettingsFileIn(const fs::path& dataDir) {
    return dataDir / "settings.db";
}

}  // namespace engine
