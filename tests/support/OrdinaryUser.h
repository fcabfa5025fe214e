#pragma once
// Runs checks as an ordinary user. Root may read and write anything, so a read-only file or an
// unreadable folder means nothing to it; the tests that need one run their body in a child
// process that drops to "nobody" when it starts as root.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace testing_support {

inline constexpr uid_t kNobody = 65534;

/// Runs `body` in a child process as an ordinary user, who owns `dir` and all in it; the test fails unless
/// `body` returns true there.
inline void AsOrdinaryUser(const std::filesystem::path& dir, const std::function<bool()>& body) {
    EXPECT_EXIT(
        {
            if (geteuid() == 0) {
                bool owned = chown(dir.c_str(), kNobody, kNobody) == 0;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
                    owned = owned && lchown(entry.path().c_str(), kNobody, kNobody) == 0;
                if (!owned || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::exit(2);
            }
            std::exit(body() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace testing_support
