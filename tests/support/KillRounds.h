#pragma once
// Kills a saving process at random moments, round after round, and checks after each kill that
// the store it leaves behind opens and holds one whole record: the last one the writer reported
// committed, or the one after it (which may have been mid-commit).
//
// The writer runs in a forked child: it writes and commits one record per frame, continuing from
// the generation it finds stored, and reports each committed generation with ReportCommitted,
// until it is killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "engine/store/SettingsStore.h"
#include "support/WallClock.h"

namespace testing_support {

struct KillRounds {
    int kills = 200;
    std::chrono::seconds timeLimit{60};
    std::uint32_t seed = 1;
    int maxFramesBeforeKill = 6;  // committed frames awaited before the kill's delay starts
    int maxKillDelayUs = 3000;    // so that kills land anywhere in a frame
};

/// In the writer: tells the test that `generation` is committed (a writer that cannot ends).
inline void ReportCommitted(int reportFd, int generation) {
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(4);
}

/// Runs the rounds of `rounds`. `holdsOneWholeRecord` reads the generation of the store's one
/// whole record (-1 for a store never written) or fails naming what is mixed; `lastStored` ends
/// as the generation stored after the last round. Call it under ASSERT_NO_FATAL_FAILURE.
inline void KillWhileSaving(
    const KillRounds& rounds, const std::filesystem::path& storeFile, const std::function<void(int reportFd)>& writer,
    const std::function<::testing::AssertionResult(const engine::SettingsStore&, int&)>& holdsOneWholeRecord,
    int& lastStored) {
    const auto deadline = std::chrono::steady_clock::now() + WallClockBudget(rounds.timeLimit);
    std::mt19937 random(rounds.seed);
    std::uniform_int_distribution<int> framesBeforeKill(0, rounds.maxFramesBeforeKill);
    std::uniform_int_distribution<int> killDelayUs(0, rounds.maxKillDelayUs);
    int lastReported = -1;
    lastStored = -1;
    for (int round = 0; round < rounds.kills; ++round) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "only " << round << " kills in time";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            writer(fds[1]);
            _exit(5);  // a writer must run until it is killed
        }
        close(fds[1]);
        int g = -1;
        for (int wanted = framesBeforeKill(random); wanted > 0; --wanted) {
            if (read(fds[0], &g, sizeof g) != sizeof g) break;
            lastReported = g;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);
        while (read(fds[0], &g, sizeof g) == sizeof g) lastReported = g;
        close(fds[0]);

        engine::SettingsStore store;
        const engine::StoreOpenResult opened = store.Open(storeFile);
        ASSERT_TRUE(opened.outcome == engine::StoreOpenOutcome::Opened ||
                    opened.outcome == engine::StoreOpenOutcome::Created)
            << "after kill " << round << ": " << opened.message;
        int stored = -1;
        ASSERT_TRUE(holdsOneWholeRecord(store, stored)) << "after kill " << round;
        // A reported generation was committed; at most the one after it was mid-commit.
        ASSERT_GE(stored, lastReported) << "after kill " << round;
        ASSERT_LE(stored, lastReported + 1) << "after kill " << round;
        lastReported = lastStored = stored;
    }
}

}  // namespace testing_support
