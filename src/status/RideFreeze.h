#pragma once
// Whether ailments are held off because the player is riding a mount.
//
// The game-wide flag is GlobalConditionC::freezePlayer, which arrives with the event variables of
// the world subsystem. Until then the status rules read and tests set it here; when
// GlobalConditionC lands, these two functions forward to it (or their callers switch to it).

namespace game::ride_freeze {

bool IsSet();
void Set(bool frozen);

}  // namespace game::ride_freeze
