/*
 * Looks for the object tagged "Player" frame by frame and, once it is found, asks physics to
 * ignore the two colliders as a pair.
 */
#include "scene/IgnorePlayerCollisionC.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void IgnorePlayerCollisionC::Describe(engine::TypeBuilder<IgnorePlayerCollisionC>& t) {
    t.Field("player", &IgnorePlayerCollisionC::player);
}

void IgnorePlayerCollisionC::Update() {
    // The filled reference doubles as the done mark; while it holds, the search is skipped.
    if (player) return;
    player = world().FindWithTag("Player");
    if (!player) return;
    engine::Collider* own = gameObject().GetComponent<engine::Collider>();
    engine::Collider* theirs = player->GetComponent<engine::Collider>();
    engine::Physics* physics = world().Get<engine::Physics>();
    if (own && theirs && physics) physics->IgnoreCollision(*theirs, *own);
}

}  // namespace game
