#pragma once
// Value sets and records shared by the damage carriers and skills.

#include <span>

#include "engine/core/Reflect.h"

namespace game {

/// Physical hits meet the physical defences, magic hits the magic ones.
enum class AtkType { Physic = 0, Magic = 1 };

inline std::span<const engine::EnumEntry> DescribeEnum(AtkType) {
    static constexpr engine::EnumEntry entries[] = {{"Physic", 0}, {"Magic", 1}};
    return entries;
}

/// A spread as carriers and skills use it once they are running: above 99 becomes 100, below 2
/// becomes 1.
inline int ClampVariance(int variance) {
    return variance > 99 ? 100 : variance < 2 ? 1 : variance;
}

/// Launch settings of a carrier whose hits throw the target into the air.
struct KnockDownLaunch {
    bool enable = false;
    float backForce = 0.2f;       // backward push given to the character motor
    float launchForce = 3.5f;     // upward force given to the character motor
    float downDuration = 2.0f;    // seconds lying down after landing
    float launchDuration = 0.5f;  // the motor's upward phase, also the delay of the launch state

    static void Describe(engine::TypeBuilder<KnockDownLaunch>& t) {
        t.Field("enable", &KnockDownLaunch::enable)
            .Field("backForce", &KnockDownLaunch::backForce)
            .Field("launchForce", &KnockDownLaunch::launchForce)
            .Field("downDuration", &KnockDownLaunch::downDuration)
            .Field("launchDuration", &KnockDownLaunch::launchDuration);
    }
};

}  // namespace game
