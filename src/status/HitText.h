#pragma once
// The hit text: what a damage operation answers and a carrier shows over the target.

#include <optional>
#include <string>
#include <string_view>

namespace game::hit_text {

inline constexpr std::string_view kEvaded = "Evaded";
inline constexpr std::string_view kInvulnerable = "Invulnerable";
inline constexpr std::string_view kGuard = "Guard";

/// A hit landed unless the target evaded, was invulnerable or guarded; follow-up effects (life
/// drain, launch, ailments) apply only to landed hits.
inline bool Landed(std::string_view text) {
    return text != kEvaded && text != kInvulnerable && text != kGuard;
}

/// The damage of a landed hit; empty when the text is not a decimal number.
std::optional<int> Amount(std::string_view text);

}  // namespace game::hit_text
