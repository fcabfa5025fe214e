/*
 * Moves an object tagged "Player" that enters the volume to the position of a configured object,
 * leaving everything else about it alone.
 */
#include "world/ResetPlayerPositionC.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void ResetPlayerPositionC::Describe(engine::TypeBuilder<ResetPlayerPositionC>& t) {
    t.Field("returnToPos", &ResetPlayerPositionC::returnToPos);
}

void ResetPlayerPositionC::Start() {
    if (!returnToPos)
        world().log().Warning(gameObject().name() + ".ResetPlayerPositionC: no place to put the player back at");
}

void ResetPlayerPositionC::OnTriggerEnter(engine::Collider& other) {
    // Start merely warns about an empty destination, so it has to be tested again here.
    if (!returnToPos || !other.gameObject().CompareTag("Player")) return;
    other.gameObject().transform().SetPosition(returnToPos->transform().position());
}

}  // namespace game
