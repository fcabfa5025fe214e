/*
 * Checks the point and the stat number, applies the raise, then takes the point and recalculates.
 */
#include "hud/StatusPoints.h"

#include "status/StatusC.h"

namespace game {

bool SpendStatusPoint(StatusC& status, int statusId) {
    // Rejecting bad numbers here means each number reaching the switch has a case, so no point is
    // taken without a raise.
    if (status.statusPoint < 1 || statusId < 0 || statusId >= kStatCount) return false;
    switch (statusId) {
        case 0:
            status.atk += 1;
            break;
        case 1:
            status.def += 1;
            status.maxHealth += 5;
            break;
        case 2:
            status.matk += 1;
            status.maxMana += 3;
            break;
        case 3:
            status.mdef += 1;
            break;
    }
    status.statusPoint -= 1;
    status.CalculateStatus();
    return true;
}

}  // namespace game
