#pragma once
// HeldKeys: the keys the player holds in the current map, for the HUD's key counter. Keys count
// on the gate they open (GateC.key) and belong to the map, so the count is the sum over the
// gates of the map that are still shut; a gate that opens has used its keys. Gates list
// themselves here while they are enabled.

#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

namespace game {

class GateC;

class HeldKeys : public engine::Subsystem {
public:
    std::vector<const GateC*> gates;

    /// Keys counted on the gates that have not started to open.
    int Count() const;

    static HeldKeys& Of(engine::World& world);
};

}  // namespace game
