/*
 * Copies the damage and side of the carrier on master into the carrier on this object, once, at
 * the start.
 */
#include "combat/BulletChildGetDamageC.h"

#include "combat/BulletStatusC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void BulletChildGetDamageC::Describe(engine::TypeBuilder<BulletChildGetDamageC>& t) {
    t.Field("master", &BulletChildGetDamageC::master);
}

void BulletChildGetDamageC::Start() {
    auto* own = gameObject().GetComponent<BulletStatusC>();
    auto* main = master ? master->GetComponent<BulletStatusC>() : nullptr;
    if (!own || !main) {
        world().log().Error(gameObject().name() + ".BulletChildGetDamageC: needs a BulletStatusC here and on master");
        return;
    }
    // Later changes on master are not followed, so its values must be set before this runs.
    own->totalDamage = main->totalDamage;
    own->shooterTag = main->shooterTag;
}

}  // namespace game
