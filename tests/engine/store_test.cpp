/*
 * Tests a store of typed settings kept in an SQLite file, from plain reads in memory to processes
 * killed in the middle of a save. Writes stay pending until a commit, so many tests fill a store,
 * commit, let it go and compare what a second store reads from the same file. What Open reports
 * divides the rest: a damaged file is moved aside and a new one started, while a file that merely
 * can't be used stays put and values live in memory only. File size limits and kills act on child
 * processes, to spare the test runner.
 */
#include "engine/store/SettingsStore.h"

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "support/KillRounds.h"
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::StoreOpenOutcome;
using testing_support::AsOrdinaryUser;

// A private folder per test, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    // Only the folder is created here. The file is just a path, so the first Open in a test
    // normally reports Created.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "arpg-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs a string it may change; the
        // result is then read back from the same string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.db";
    }
    // Runs after the test body has ended, when the stores declared there are already closed.
    void TearDown() override { fs::remove_all(dir_); }

    // Opens `file_` in `store` and expects the given outcome.
    void OpenExpecting(SettingsStore& store, StoreOpenOutcome expected) {
        const engine::StoreOpenResult result = store.Open(file_);
        // A fatal failure leaves only this helper, and the calling test carries on after it.
        ASSERT_EQ(result.outcome, expected) << result.message;
    }

    fs::path dir_;
    // The path OpenExpecting uses. A test can point it elsewhere before its first open.
    fs::path file_;
};

// A missing file reads as an empty string, not as an error, so comparisons should also involve
// content that is known not to be empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The unnamed stream closes within the statement, so the bytes can be
// read back on the next line.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// --- Reading and typing ------------------------------------------------------------------------

using SettingsStoreReads = StoreTest;

// The store is never opened here: reads and writes work in memory without a file.
TEST_F(SettingsStoreReads, MissingKeysReadAsZeroOrTheCallersDefault) {
    SettingsStore store;
    EXPECT_EQ(store.GetInt("PlayerLevel0"), 0);
    EXPECT_EQ(store.GetFloat("PlayerX"), 0.0f);
    EXPECT_EQ(store.GetString("Name0"), "");
    EXPECT_EQ(store.GetInt("PlayerLevel0", 7), 7);
    EXPECT_EQ(store.GetFloat("PlayerX", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("Name0", "Nobody"), "Nobody");
    EXPECT_FALSE(store.HasKey("PlayerLevel0"));
}

// Nothing is converted between types. The integer 250 read as a float gives the caller's -1, not
// 250.0, while HasKey looks only at the key and ignores the type.
TEST_F(SettingsStoreReads, KeyReadAsAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.SetInt("Cash0", 250);
    store.SetFloat("PlayerX", 2.5f);
    store.SetString("Name0", "Aria");
    EXPECT_EQ(store.GetFloat("Cash0", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Cash0", "none"), "none");
    EXPECT_EQ(store.GetInt("PlayerX", -1), -1);
    EXPECT_EQ(store.GetInt("Name0"), 0);
    EXPECT_TRUE(store.HasKey("Cash0"));
    EXPECT_TRUE(store.HasKey("PlayerX"));
    EXPECT_TRUE(store.HasKey("Name0"));
}

// A key holds one value of one type, so writing the text leaves no trace of the integer 3.
TEST_F(SettingsStoreReads, SettingAnotherTypeReplacesValueAndType) {
    SettingsStore store;
    store.SetInt("Slot", 3);
    store.SetString("Slot", "three");
    EXPECT_EQ(store.GetString("Slot"), "three");
    EXPECT_EQ(store.GetInt("Slot", -1), -1);
}

TEST_F(SettingsStoreReads, DeletedKeysAreMissing) {
    SettingsStore store;
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.DeleteKey("A");
    // Deleting a key that does not exist is allowed and changes nothing.
    store.DeleteKey("NeverWritten");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("B"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("B"));
}

// --- Persistence -------------------------------------------------------------------------------

using SettingsStorePersistence = StoreTest;

struct StoredInt {
    std::string key;
    int32_t value;
};
struct StoredFloat {
    std::string key;
    float value;
};
struct StoredString {
    std::string key;
    std::string value;
};

// Covers both ends of the 32-bit range and an empty key, which counts as a key like the others.
const StoredInt kInts[] = {
    {"PlayerLevel0", 12},
    {"Cash2", std::numeric_limits<int32_t>::max()},
    {"Debt", std::numeric_limits<int32_t>::min()},
    {"", -1},
};
// Very small, nearly the largest float, and 0.1, which has no exact binary form. They are compared
// for equality, so any rounding on the way through the file would show.
const StoredFloat kFloats[] = {
    {"PlayerX", -12.25f},
    {"PlayerY", 1e-30f},
    {"PlayerZ", 3.4e38f},
    {"Half", 0.1f},
};
// Quotes, letters outside ASCII, and SQL text that would do harm if keys or values were pasted
// into a statement. The last pair has a zero byte inside, so its lengths, 7 and 3, are given:
// built from the bare literal, the string would end at that byte.
const StoredString kStrings[] = {
    {"Name0", "Aria"},
    {"Name1", ""},
    {"Name2", "Ölaf \"the\" 勇者"},
    {"k'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
    {std::string("nul\0key", 7), std::string("a\0b", 3)},
};

void WriteSamples(SettingsStore& store) {
    for (const auto& [key, value] : kInts) store.SetInt(key, value);
    for (const auto& [key, value] : kFloats) store.SetFloat(key, value);
    for (const auto& [key, value] : kStrings) store.SetString(key, value);
}

// The defaults 5, 5.0 and "?" occur nowhere in the samples, so a lost key can't pass for a stored
// one. This matters most for Name1, whose stored value is empty.
void ExpectSamples(const SettingsStore& store) {
    for (const auto& [key, value] : kInts) EXPECT_EQ(store.GetInt(key, 5), value) << key;
    for (const auto& [key, value] : kFloats) EXPECT_EQ(store.GetFloat(key, 5.0f), value) << key;
    for (const auto& [key, value] : kStrings) EXPECT_EQ(store.GetString(key, "?"), value) << key;
}

// The inner block closes the first store, so everything the second one reads has to come from the
// file.
TEST_F(SettingsStorePersistence, ValuesSurviveReopeningExactly) {
    {
        SettingsStore store;
        OpenExpecting(store, StoreOpenOutcome::Created);
        WriteSamples(store);
        EXPECT_TRUE(store.HasPendingChanges());
        ASSERT_TRUE(store.Commit().ok);
        EXPECT_FALSE(store.HasPendingChanges());
    }
    SettingsStore reopened;
    OpenExpecting(reopened, StoreOpenOutcome::Opened);
    ExpectSamples(reopened);
    // Name0 was stored as text. Getting the default 9 back shows that the file keeps the type
    // beside the value.
    EXPECT_EQ(reopened.GetFloat("Name0", 9.0f), 9.0f) << "types survive too";
}

TEST_F(SettingsStorePersistence, DeletionsSurviveReopening) {
    {
        SettingsStore store;
        OpenExpecting(store, StoreOpenOutcome::Created);
        store.SetInt("Gone", 1);
        store.SetInt("Kept", 2);
        store.SetInt("WipedByDeleteAll", 3);
        ASSERT_TRUE(store.Commit().ok);
        store.DeleteKey("Gone");
        ASSERT_TRUE(store.Commit().ok);
        // The wipe and the write that follows go into one commit, and their order counts: applied
        // the other way round, Kept would be lost instead of reading 4.
        store.DeleteAll();
        store.SetInt("Kept", 4);
        ASSERT_TRUE(store.Commit().ok);
    }
    SettingsStore reopened;
    OpenExpecting(reopened, StoreOpenOutcome::Opened);
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_FALSE(reopened.HasKey("WipedByDeleteAll"));
    EXPECT_EQ(reopened.GetInt("Kept"), 4);
}

// Closing a store does not save it. Committed goes back from 2 to 1, the value of the last commit,
// and the key added after that commit is gone.
TEST_F(SettingsStorePersistence, UncommittedChangesAreDroppedWithTheStore) {
    {
        SettingsStore store;
        OpenExpecting(store, StoreOpenOutcome::Created);
        store.SetInt("Committed", 1);
        ASSERT_TRUE(store.Commit().ok);
        store.SetInt("Committed", 2);
        store.SetInt("Uncommitted", 3);
    }
    SettingsStore reopened;
    OpenExpecting(reopened, StoreOpenOutcome::Opened);
    EXPECT_EQ(reopened.GetInt("Committed"), 1);
    EXPECT_FALSE(reopened.HasKey("Uncommitted"));
}

TEST_F(SettingsStorePersistence, OpenCreatesMissingFolders) {
    // Neither folder "a" nor "b" exists yet, so Open has to create both levels.
    file_ = dir_ / "a" / "b" / "settings.db";
    SettingsStore store;
    OpenExpecting(store, StoreOpenOutcome::Created);
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(store.file(), file_);
}

TEST_F(SettingsStorePersistence, UnusableFolderKeepsValuesInMemoryOnly) {
    // A plain file stands where the folder should be, so the folder can't be created whatever
    // rights the test runs with.
    WriteBytes(dir_ / "plainfile", "x");
    file_ = dir_ / "plainfile" / "settings.db";
    SettingsStore store;
    const engine::StoreOpenResult result = store.Open(file_);
    EXPECT_EQ(result.outcome, StoreOpenOutcome::MemoryOnly);
    EXPECT_NE(result.message.find("will not be saved"), std::string::npos) << result.message;
    store.SetInt("A", 1);
    // Commit succeeds although nothing reaches a disk, so callers need no special case. The empty
    // file() below is how they can tell.
    EXPECT_TRUE(store.Commit().ok);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_TRUE(store.file().empty());
}

// Caps the size of files this process writes, as a full disk would; for death-test children.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write crosses the limit. Ignored, it lets
        // the write fail with an error that the store can report. The destructor restores the
        // limit but not the signal.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Starts from the current values so that only the soft limit changes. With the hard limit
        // untouched, the destructor may raise the soft one again without special rights.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// The text below is 1 MiB, 1,048,576 bytes, sixteen times this limit of 65,536, so a commit that
// contains it can't fit.
constexpr rlim_t kSmallFileLimit = 64 * 1024;
const std::string kLargeText(1 << 20, 'x');

// Prints the failure and exits 0 only if it was reported, the changes stayed pending and the
// retry without the limit saved all of them.
[[noreturn]] void CommitPastFileSizeLimitThenRetry(const fs::path& file) {
    SettingsStore store;
    // Each stage exits with its own number, 2 to 6, so the code of a failed run tells how far it
    // got. The file has to exist already with "Before" in it, hence Opened and not Created.
    if (store.Open(file).outcome != StoreOpenOutcome::Opened) std::exit(2);
    {
        // The limit lasts only for this block, so the retry after it runs without one.
        FileSizeLimit limit(kSmallFileLimit);
        store.SetInt("Small", 2);
        store.SetString("Large", kLargeText);
        const engine::StoreCommitResult failed = store.Commit();
        // The parent test looks for "could not save" in what the child prints here.
        std::cerr << failed.message << "\n";
        if (failed.ok || !store.HasPendingChanges()) std::exit(3);
    }
    // Nothing is set again before this call, so it can save only what the failed commit left
    // pending.
    if (!store.Commit().ok) std::exit(4);
    SettingsStore reopened;
    if (reopened.Open(file).outcome != StoreOpenOutcome::Opened) std::exit(5);
    // "Small" would have fitted under the limit alone. Checking it with "Large" shows that the
    // retry saved the whole change and not just the part that failed.
    const bool whole =
        reopened.GetInt("Before") == 1 && reopened.GetInt("Small") == 2 && reopened.GetString("Large") == kLargeText;
    std::exit(whole ? 0 : 6);
}

TEST_F(SettingsStorePersistence, FailedCommitIsReportedAndRetriedWhole) {
    {
        // Closed before the child process starts, because an SQLite connection must not be carried
        // across a fork.
        SettingsStore store;
        OpenExpecting(store, StoreOpenOutcome::Created);
        store.SetInt("Before", 1);
        ASSERT_TRUE(store.Commit().ok);
    }
    EXPECT_EXIT(CommitPastFileSizeLimitThenRetry(file_), ::testing::ExitedWithCode(0), "could not save");
}

// --- Damaged files -----------------------------------------------------------------------------

using SettingsStoreDamage = StoreTest;

// Writes a healthy store with enough values to span several database pages.
void WriteHealthyStore(const fs::path& file) {
    SettingsStore store;
    store.Open(file);
    // Other tests depend on this count: they read Key1999, the last one, and expect "loaded 2000
    // values" in a message.
    for (int i = 0; i < 2000; ++i) store.SetString("Key" + std::to_string(i), "value");
    store.Commit();
}

// Writes the header's user version (the layout version), big-endian at offset 60.
void SetLayoutVersion(const fs::path& file, int32_t version) {
    // Reads and rewrites the file without going through SQLite, so no store may have it open at
    // the time.
    std::string bytes = ReadBytes(file);
    // The lowest byte goes to offset 63 and the highest to 60: version 2 becomes 00 00 00 02, and
    // -1 becomes four ff bytes. The cast to unsigned keeps the sign out of the shift.
    for (int i = 0; i < 4; ++i) bytes[63 - i] = static_cast<char>((static_cast<uint32_t>(version) >> (8 * i)) & 0xff);
    WriteBytes(file, bytes);
}

// A way to produce a damaged file at a given path. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const Damage kDamages[] = {
    {"NotADatabase", [](const fs::path& file) { WriteBytes(file, "this is not a database\n"); }},
    {"Truncated",
     [](const fs::path& file) {
         WriteHealthyStore(file);
         // The header at the start survives, so the file still looks like a database but lacks
         // half of its pages.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"OverwrittenPage",
     [](const fs::path& file) {
         WriteHealthyStore(file);
         std::string bytes = ReadBytes(file);
         const size_t pageSize = 4096;
         // Overwrites bytes 8192 to 12287, the third page, and leaves the header alone. The file
         // has to be longer than that, which the 2000 rows ensure.
         bytes.replace(2 * pageSize, pageSize, std::string(pageSize, '\xab'));
         WriteBytes(file, bytes);
     }},
    {"ForeignLayoutVersion",
     [](const fs::path& file) {
         WriteHealthyStore(file);
         // A negative version counts as damage. A version that is merely higher, as in
         // kNotDamages, must not.
         SetLayoutVersion(file, -1);
     }},
};

class SettingsStoreDamageCases : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreDamageCases, DamagedFileIsMovedAsideAndReported) {
    GetParam().apply(file_);
    // Left at the old name, this log would lie beside the new database and seem to belong to it.
    // The checks below want it moved together with its file.
    WriteBytes(fs::path(file_.string() + "-wal"), "stale log");
    // Taken before Open, since afterwards a new database may stand at this path.
    const std::string damagedBytes = ReadBytes(file_);

    SettingsStore store;
    const engine::StoreOpenResult result = store.Open(file_);
    ASSERT_EQ(result.outcome, StoreOpenOutcome::MovedAside) << result.message;
    EXPECT_NE(result.message.find(file_.string()), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(result.movedTo.string()), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("damaged"), std::string::npos) << result.message;
    EXPECT_EQ(result.movedTo.parent_path(), dir_);
    // Searching backwards from position 0 can match only at the start, so this tests that the name
    // begins with the prefix.
    EXPECT_EQ(result.movedTo.filename().string().rfind("settings.db.damaged-", 0), 0u);
    EXPECT_EQ(ReadBytes(result.movedTo), damagedBytes) << "the damaged file is kept untouched";
    EXPECT_EQ(ReadBytes(result.movedTo.string() + "-wal"), "stale log");
    EXPECT_FALSE(store.HasKey("Key0"));

    // Shows that the store started at the old path is a real file and not just memory: it commits,
    // and opens normally the next time.
    store.SetInt("Fresh", 1);
    ASSERT_TRUE(store.Commit().ok);
    SettingsStore reopened;
    OpenExpecting(reopened, StoreOpenOutcome::Opened);
    EXPECT_EQ(reopened.GetInt("Fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, SettingsStoreDamageCases, ::testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

// The two opens follow each other directly, so the moved files need different names even when
// hardly any time has passed between them.
TEST_F(SettingsStoreDamage, SecondDamageDoesNotOverwriteTheFirstMovedAsideFile) {
    auto openDamaged = [this](const std::string& bytes) {
        WriteBytes(file_, bytes);
        // The unnamed store is gone when the lambda returns, so the next call can write a new
        // damaged file at the same path.
        return SettingsStore().Open(file_).movedTo;
    };
    const fs::path first = openDamaged("first damaged file");
    const fs::path second = openDamaged("second damaged file");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadBytes(first), "first damaged file");
    EXPECT_EQ(ReadBytes(second), "second damaged file");
}

// Conditions that say nothing about the file: it must stay where it is, byte for byte, and be
// whole again once the condition is gone.
struct NotDamage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    // Takes back exactly what apply did, so that the same file opens normally again.
    std::function<void(const fs::path&)> undo;
    // Part of the text that Open has to report for this condition.
    const char* message;
};

::testing::AssertionResult NothingMovedAside(const fs::path& dir) {
    // Files are moved aside within their own folder, under a name containing "damaged", so a flat
    // listing finds them.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find("damaged") != std::string::npos)
            return ::testing::AssertionFailure() << "moved aside: " << entry.path();
    return ::testing::AssertionSuccess();
}

// SQLite keeps its write-ahead log beside the database, under the same name with this ending.
fs::path Wal(const fs::path& file) {
    return fs::path(file.string() + "-wal");
}

// The undo of the first row shows that 1 is the layout in use, so 2 is the nearest newer one. In
// the second row a folder blocks the log's name, and fs::remove can take it away again because it
// stays empty.
const NotDamage kNotDamages[] = {
    {"NewerLayout", [](const fs::path& file) { SetLayoutVersion(file, 2); },
     [](const fs::path& file) { SetLayoutVersion(file, 1); }, "written by a newer version of the game"},
    {"LogPathIsAFolder", [](const fs::path& file) { fs::create_directory(Wal(file)); },
     [](const fs::path& file) { fs::remove(Wal(file)); }, "cannot be used"},
};

class SettingsStoreNotDamageCases : public StoreTest, public ::testing::WithParamInterface<NotDamage> {};

TEST_P(SettingsStoreNotDamageCases, HealthyFileIsLeftInPlaceAndReported) {
    WriteHealthyStore(file_);
    GetParam().apply(file_);
    // Read after apply, so the comparison below allows for the changed version bytes but for
    // nothing that Open or Commit might write.
    const std::string bytes = ReadBytes(file_);
    {
        SettingsStore store;
        const engine::StoreOpenResult result = store.Open(file_);
        EXPECT_EQ(result.outcome, StoreOpenOutcome::MemoryOnly) << result.message;
        EXPECT_NE(result.message.find(file_.string()), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(GetParam().message), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("will not be saved"), std::string::npos) << result.message;
        // Must stay in memory. Had it reached the file, Key0 would be an integer after the undo
        // and the last checks would not read "value".
        store.SetInt("Key0", 5);
        EXPECT_TRUE(store.Commit().ok);
    }
    EXPECT_EQ(ReadBytes(file_), bytes) << "the file is left as it was";
    EXPECT_TRUE(NothingMovedAside(dir_));

    GetParam().undo(file_);
    SettingsStore reopened;
    OpenExpecting(reopened, StoreOpenOutcome::Opened);
    EXPECT_EQ(reopened.GetString("Key0"), "value");
    EXPECT_EQ(reopened.GetString("Key1999"), "value");
}

INSTANTIATE_TEST_SUITE_P(NotDamage, SettingsStoreNotDamageCases, ::testing::ValuesIn(kNotDamages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsStoreDamage, OneUnreadableRowIsSkippedAndKept) {
    WriteHealthyStore(file_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Adds two rows through plain SQL, past the store's own typed setters. The store is expected
    // to accept neither.
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('Odd', 9, 'x'), ('Wrong', 0, 'text')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the store opens the file, so the store meets no other connection.
    sqlite3_close(db);

    // The second round shows that the first commit left both odd rows in the file, since they are
    // found and skipped again. The total stays 2000, because Key0 changes from text to integer but
    // remains one row.
    for (int open = 0; open < 2; ++open) {
        SettingsStore store;
        const engine::StoreOpenResult result = store.Open(file_);
        ASSERT_EQ(result.outcome, StoreOpenOutcome::Opened) << result.message;
        EXPECT_EQ(result.skipped, 2u);
        EXPECT_NE(result.message.find("loaded 2000 values; skipped 2"), std::string::npos) << result.message;
        EXPECT_EQ(store.GetString("Key1999"), "value");
        EXPECT_FALSE(store.HasKey("Odd"));
        store.SetInt("Key0", 1);
        ASSERT_TRUE(store.Commit().ok) << "the rows read are saved as usual; the others stay as found";
    }
}

TEST_F(SettingsStoreDamage, ReadOnlyFileIsReadAndLeftAlone) {
    WriteHealthyStore(file_);
    // Takes away write permission for everybody, the owner included.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder stays writable, so moving the file aside would be possible. The test makes sure
    // that it does not happen.
    fs::permissions(dir_, fs::perms::all);
    const std::string bytes = ReadBytes(file_);
    // Permission bits don't stop root, so the check has to run as an ordinary user to mean
    // anything.
    AsOrdinaryUser(dir_, [&] {
        SettingsStore store;
        const engine::StoreOpenResult result = store.Open(file_);
        std::cerr << result.message << "\n";
        store.SetInt("Key0", 1);
        // The outcome is memory only, yet Key1999 has its value: a read-only file is still loaded,
        // and only saving is given up.
        return result.outcome == StoreOpenOutcome::MemoryOnly &&
               result.message.find("read-only") != std::string::npos && store.GetString("Key1999") == "value" &&
               store.Commit().ok && store.file().empty();
    });
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_TRUE(NothingMovedAside(dir_));
}

TEST_F(SettingsStoreDamage, ReadOnlyFolderIsNotTakenForDamage) {
    WriteHealthyStore(file_);
    // The file itself is open to everybody, so whatever goes wrong has to come from the folder.
    fs::permissions(file_, fs::perms::all);
    const std::string bytes = ReadBytes(file_);
    AsOrdinaryUser(dir_, [&] {
        // Without write permission on the folder no file can be created beside the database,
        // neither a log nor a renamed copy.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        SettingsStore store;
        const engine::StoreOpenResult result = store.Open(file_);
        std::cerr << result.message << "\n";
        // Given back before the checks return, so that the folder can be emptied and removed
        // afterwards.
        fs::permissions(dir_, fs::perms::owner_all);
        return result.outcome == StoreOpenOutcome::MemoryOnly && result.movedTo.empty() &&
               result.message.find("will not be saved") != std::string::npos;
    });
    EXPECT_EQ(ReadBytes(file_), bytes);
    EXPECT_TRUE(NothingMovedAside(dir_));
}

// SQLite treats a file of zero bytes as a new database, so this is not damage and nothing is
// moved.
TEST_F(SettingsStoreDamage, EmptyFileIsTakenAsNewStore) {
    WriteBytes(file_, "");
    SettingsStore store;
    OpenExpecting(store, StoreOpenOutcome::Created);
}

// --- In a world --------------------------------------------------------------------------------

// Writes a small record every frame, as a save component would.
class RecordWriter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RecordWriter>&) {}
    // Only sets values and never commits. Saving is left to the Settings subsystem at the end of
    // the frame.
    void Update() override {
        engine::SettingsStore& store = world().Get<engine::Settings>()->store();
        store.SetInt("Frame", static_cast<int32_t>(world().time().frameCount));
        store.SetString("Name0", "Aria");
    }
};

using SettingsInWorld = StoreTest;

TEST_F(SettingsInWorld, FrameThatWroteIsCommittedAtItsEnd) {
    engine::World world;
    engine::Settings& settings = world.AddSubsystem<engine::Settings>(world, dir_);
    EXPECT_EQ(settings.opened().outcome, StoreOpenOutcome::Created);
    // Opening the store leaves a log line that names the file.
    EXPECT_TRUE(world.log().Contains(file_.string()));
    world.CreateObject("Saver").AddComponent<RecordWriter>();

    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    // The test made no commit itself, so an empty pending list means that the subsystem did.
    EXPECT_FALSE(settings.store().HasPendingChanges());
    // A second store on the same file while the first is still open: it sees only what was
    // committed, here frame 2.
    SettingsStore reader;
    OpenExpecting(reader, StoreOpenOutcome::Opened);
    EXPECT_EQ(reader.GetInt("Frame"), 2);
    EXPECT_EQ(reader.GetString("Name0"), "Aria");
}

TEST_F(SettingsInWorld, DamagedFileIsReportedAsAnError) {
    WriteBytes(file_, "not a database");
    engine::World world;
    world.AddSubsystem<engine::Settings>(world, dir_);
    world.Step(1.0f / 60);  // the store opens by the first frame at the latest
    // Fatal on purpose, since taking the last line of an empty log would be undefined.
    ASSERT_FALSE(world.log().Lines().empty());
    const engine::LogLine& line = world.log().Lines().back();
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("moved it to"), std::string::npos) << line.text;
}

// Exits 0 only if a commit failing for two frames was logged once and its recovery once.
[[noreturn]] void FailCommitsForTwoFramesThenRecover(const fs::path& dataDir) {
    engine::World world;
    engine::Settings& settings = world.AddSubsystem<engine::Settings>(world, dataDir);
    {
        FileSizeLimit limit(kSmallFileLimit);
        // Set once, before the two limited frames. The second frame writes nothing new and fails
        // again because the change is still pending.
        settings.store().SetString("Large", kLargeText);
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
    }
    // The first frame without the limit. It has to save the waiting text and log the recovery.
    world.Step(1.0f / 60);
    // Two frames failed but only one line may appear, or a full disk would flood the log frame
    // after frame.
    const bool loggedOnce = world.log().Count("could not save") == 1;
    const bool recovered = world.log().Contains("saving works again") && !settings.store().HasPendingChanges();
    std::exit(loggedOnce && recovered ? 0 : 1);
}

TEST_F(SettingsInWorld, FailingCommitIsLoggedOnceUntilItRecovers) {
    // Needs a child process, since the file size limit holds for the whole process and would hit
    // the test runner too.
    EXPECT_EXIT(FailCommitsForTwoFramesThenRecover(dir_), ::testing::ExitedWithCode(0), "");
}

// --- Data folder -------------------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which differs from setting it to empty text.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again and not left behind empty.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Keeps only the pointer, so the name has to outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStoreDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG path wins. Unset, empty or relative, it is passed over for .local/share
    // under HOME. With neither variable the result is a relative folder, which depends on where
    // the program was started.
    const Case cases[] = {
        {"/xdg", "/home/p", "/xdg/arpg"},
        {nullptr, "/home/p", "/home/p/.local/share/arpg"},
        {"", "/home/p", "/home/p/.local/share/arpg"},
        {"relative", "/home/p", "/home/p/.local/share/arpg"},
        {nullptr, nullptr, "arpg-data"},
    };
    for (const Case& c : cases) {
        // Both last for one round of the loop, so no case sees the variables of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_EQ(engine::SettingsFileIn("/d"), fs::path("/d/settings.db"));
}

// As a phone runs the game: no data folder given, so the store goes to the platform's per-app
// writable folder (SDL's pref path: the app's files folder on Android, $XDG_DATA_HOME/arpg here).
TEST_F(SettingsInWorld, WithoutADataFolderTheStoreLivesInThePlatformsAppFolder) {
    // Set before the Settings exist, so that the platform's folder lies inside this test's own and
    // the user's real data is not touched.
    ScopedEnv xdg("XDG_DATA_HOME", dir_.c_str());
    engine::World world;
    engine::Settings& settings =
        world.AddSubsystem<engine::Settings>(world, fs::path{}, &engine::Application::WritableFolder);
    settings.store().SetInt("Level", 3);
    world.Step(1.0f / 60);
    SettingsStore reader;
    // Spells out the full path because OpenExpecting would open file_, which lies directly in dir_
    // and not in its "arpg" folder.
    ASSERT_EQ(reader.Open(dir_ / "arpg" / "settings.db").outcome, StoreOpenOutcome::Opened);
    EXPECT_EQ(reader.GetInt("Level"), 3);
}

// --- Killed while saving -----------------------------------------------------------------------

// One frame's record: 200 keys of all three types, every value carrying the frame number, plus
// a key that only even frames have, so deletions are part of the record too.
constexpr int kIntKeys = 120;
constexpr int kFloatKeys = 40;
constexpr int kStringKeys = 40;

// Used by both the writer and the checker, so the two can't drift apart.
std::string FrameText(int frame) {
    return "frame " + std::to_string(frame);
}

// Changes every key in each frame, so a file holding parts of two frames shows at least one value
// that disagrees.
void WriteRecord(SettingsStore& store, int frame) {
    for (int i = 0; i < kIntKeys; ++i) store.SetInt("Int" + std::to_string(i), frame);
    // The half is exact in a float up to 2^23 = 8,388,608. The writer stops before frame
    // 1,000,000, so the checker can compare for exact equality.
    for (int i = 0; i < kFloatKeys; ++i) store.SetFloat("Float" + std::to_string(i), frame + 0.5f);
    for (int i = 0; i < kStringKeys; ++i) store.SetString("Text" + std::to_string(i), FrameText(frame));
    // Frame 4 writes Even = 4 and frame 5 deletes it. A save that kept the writes but lost the
    // deletion would leave the 4 behind.
    if (frame % 2 == 0) {
        store.SetInt("Even", frame);
    } else {
        store.DeleteKey("Even");
    }
}

// The frame of the one whole record the store holds (-1 for a store never written), or a
// failure naming the first key that disagrees.
::testing::AssertionResult HoldsOneWholeRecord(const SettingsStore& store, int& frame) {
    // Int0 sets the frame that all other keys are measured against. Without it the store has to be
    // completely empty, and frame stays -1.
    frame = store.HasKey("Int0") ? store.GetInt("Int0") : -1;
    auto mixed = [&](const std::string& key) {
        return ::testing::AssertionFailure() << "record of frame " << frame << " is mixed at " << key;
    };
    for (int i = 0; i < kIntKeys; ++i) {
        const std::string key = "Int" + std::to_string(i);
        // Handles both cases at once: with a record the key has to exist and equal the frame, and
        // with frame -1 it has to be missing, where the default -1 equals the frame.
        if (store.HasKey(key) != (frame >= 0) || store.GetInt(key, -1) != frame) return mixed(key);
    }
    for (int i = 0; i < kFloatKeys; ++i) {
        const std::string key = "Float" + std::to_string(i);
        // With a record the value has to match; in an empty store the key must not exist at all.
        if (frame >= 0 ? store.GetFloat(key) != frame + 0.5f : store.HasKey(key)) return mixed(key);
    }
    for (int i = 0; i < kStringKeys; ++i) {
        const std::string key = "Text" + std::to_string(i);
        if (frame >= 0 ? store.GetString(key) != FrameText(frame) : store.HasKey(key)) return mixed(key);
    }
    // Even belongs only to even frames, so its presence in an odd frame is as much a mixture as a
    // wrong number.
    const bool evenExpected = frame >= 0 && frame % 2 == 0;
    if (store.HasKey("Even") != evenExpected || (evenExpected && store.GetInt("Even") != frame)) {
        return mixed("Even");
    }
    return ::testing::AssertionSuccess();
}

// The writer: one record per frame, continuing from the stored one.
[[noreturn]] void WriteFramesUntilKilled(const fs::path& file, int reportFd) {
    SettingsStore store;
    const StoreOpenOutcome outcome = store.Open(file).outcome;
    // A file moved aside counts as a failure here: it would mean that the kill before had damaged
    // the database. _exit leaves at once, without the exit handlers and buffers inherited from the
    // parent.
    if (outcome != StoreOpenOutcome::Opened && outcome != StoreOpenOutcome::Created) _exit(2);
    // Continues after the stored record: an empty store gives -1 + 1 = 0, and one that holds frame
    // 41 goes on with 42.
    for (int frame = store.GetInt("Int0", -1) + 1; frame < 1'000'000; ++frame) {
        WriteRecord(store, frame);
        if (!store.Commit().ok) _exit(3);
        // Sent only after the commit succeeded, so a reported frame is one that was already saved.
        testing_support::ReportCommitted(reportFd, frame);
    }
    // Reached only if no kill ever came.
    _exit(5);
}

TEST_F(SettingsStorePersistence, KilledWhileSavingNeverLeavesMixedRecord) {
    // The kill lands anywhere in the frame: writes, SQL steps, the sync, or the next open.
    const testing_support::KillRounds rounds{
        .kills = 250, .timeLimit = std::chrono::seconds(45), .seed = 20261223, .maxFramesBeforeKill = 8};
    int lastStored = -1;
    // A fatal failure inside the helper would return only from the helper. This wrapper ends the
    // test as well, before lastStored is used.
    ASSERT_NO_FATAL_FAILURE(testing_support::KillWhileSaving(
        rounds, file_, [&](int reportFd) { WriteFramesUntilKilled(file_, reportFd); }, HoldsOneWholeRecord,
        lastStored));
    // Frames count up from 0 across all rounds, so passing 250 takes more than one saved frame per
    // kill on average. Without this check the test could pass although the writers hardly saved
    // anything.
    EXPECT_GT(lastStored, rounds.kills) << "most rounds should commit frames";
}

}  // namespace
