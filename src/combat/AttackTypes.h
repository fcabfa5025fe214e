#pragma once
// Value sets of the player's attack controller that weapons and skills also carry.

#include <span>

#include "engine/core/Reflect.h"

namespace game {

/// What the character's movement does during a swing or a cast.
enum class whileAtk {
    MeleeFwd = 0,  // pushed forward (a dash), no steering
    Immobile = 1,  // cannot move
    WalkFree = 2,  // movement untouched
};

inline std::span<const engine::EnumEntry> DescribeEnum(whileAtk) {
    static constexpr engine::EnumEntry entries[] = {{"MeleeFwd", 0}, {"Immobile", 1}, {"WalkFree", 2}};
    return entries;
}

/// How the attack point is aimed: along the camera's aim rotation, or at what the centre of the
/// view looks at.
enum class AimType { Normal = 0, Raycast = 1 };

inline std::span<const engine::EnumEntry> DescribeEnum(AimType) {
    static constexpr engine::EnumEntry entries[] = {{"Normal", 0}, {"Raycast", 1}};
    return entries;
}

}  // namespace game
