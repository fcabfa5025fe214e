#pragma once
// Real-time budgets of the tests that must get through a number of real runs in time (the kill
// rounds of KillRounds.h, which fork and kill writers). Under an emulator (the arm64 build under
// qemu-user) all of it runs several times slower, so CTest hands these tests the build's
// ARPG_TIMEOUT_SCALE, the factor its own limits are scaled by (tests/CMakeLists.txt).

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace testing_support {

inline std::chrono::seconds WallClockBudget(std::chrono::seconds budget) {
    const char* scale = std::getenv("ARPG_TIMEOUT_SCALE");
    return budget * (scale ? std::max(1, std::atoi(scale)) : 1);
}

}  // namespace testing_support
