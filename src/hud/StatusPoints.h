#pragma once
// Spending status points, the one rule both status windows apply: one point buys, by stat
// number, 0 STR (atk + 1), 1 DEF (def + 1, maxHealth + 5), 2 MATK (matk + 1, maxMana + 3) or
// 3 MDEF (mdef + 1), and the totals are recomputed. With no point left, or another stat
// number, nothing changes.

namespace game {

class StatusC;

inline constexpr int kStatCount = 4;

/// Spends one of `status`'s points on stat `statusId`; false when nothing was spent.
bool SpendStatusPoint(StatusC& status, int statusId);

}  // namespace game
