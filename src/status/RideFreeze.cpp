#include "status/RideFreeze.h"

namespace game::ride_freeze {
namespace {
// Static by design, like the rest of the game-wide event state it stands in for.
bool frozen = false;
}  // namespace

bool IsSet() {
    return frozen;
}
void Set(bool value) {
    frozen = value;
}

}  // namespace game::ride_freeze
