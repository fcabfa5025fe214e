/*
 * Sums keys over shut gates: 1 and 2 on shut gates plus 2 on a moving one give 3. Of() creates the
 * shared list on first use.
 */
#include "world/HeldKeys.h"

#include "engine/scene/World.h"
#include "world/GateC.h"

namespace game {

int HeldKeys::Count() const {
    int count = 0;
    for (const GateC* gate : gates)
        if (!gate->move && !gate->complete) count += gate->key;
    return count;
}

HeldKeys& HeldKeys::Of(engine::World& world) {
    if (auto* keys = world.Get<HeldKeys>()) return *keys;
    return world.AddSubsystem<HeldKeys>();
}

}  // namespace game
