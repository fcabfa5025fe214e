#pragma once
// The small records and value sets that a character's status is built from.

#include <array>
#include <span>
#include <string>

#include "engine/core/Reflect.h"

namespace game {

/// Element of a hit; indexes a character's element multipliers.
enum class Elementala { Normal = 0, Fire = 1, Ice = 2, Earth = 3, Lightning = 4 };

inline std::span<const engine::EnumEntry> DescribeEnum(Elementala) {
    static constexpr engine::EnumEntry entries[] = {
        {"Normal", 0}, {"Fire", 1}, {"Ice", 2}, {"Earth", 3}, {"Lightning", 4}};
    return entries;
}

/// Number of elements, and so of entries a new element table gets.
inline constexpr int kElementCount = 5;

/// One entry of a character's element table: the percentage applied to damage of that element
/// (100 normal, 200 double, 0 immune, though every hit still deals at least 1).
struct elem {
    std::string elementName;  // editor label only
    int effective = 100;

    static void Describe(engine::TypeBuilder<elem>& t) {
        t.Field("elementName", &elem::elementName).Field("effective", &elem::effective);
    }
};

/// Ailment resistances in percent: 0 none, 100 or more immune.
struct Resist {
    int poisonResist = 0;
    int silenceResist = 0;
    int webResist = 0;
    int stunResist = 0;

    static void Describe(engine::TypeBuilder<Resist>& t) {
        t.Field("poisonResist", &Resist::poisonResist)
            .Field("silenceResist", &Resist::silenceResist)
            .Field("webResist", &Resist::webResist)
            .Field("stunResist", &Resist::stunResist);
    }
};

/// Abilities granted by the worn equipment.
struct HiddenStat {
    bool doubleJump = false;
    int drainTouch = 0;  // percent of dealt damage returned as health by normal attacks
    int autoGuard = 0;   // percent chance that an incoming hit is blocked outright
    int mpReduce = 0;    // percent taken off the mana cost of skills

    static void Describe(engine::TypeBuilder<HiddenStat>& t) {
        t.Field("doubleJump", &HiddenStat::doubleJump)
            .Field("drainTouch", &HiddenStat::drainTouch)
            .Field("autoGuard", &HiddenStat::autoGuard)
            .Field("mpReduce", &HiddenStat::mpReduce);
    }
};

}  // namespace game
