/*
 * Ties a hit volume to whoever shot it. Start reads the hit effect and the shooter from the
 * BulletStatusC on the same object, so that carrier must have its shooter set by then. Trigger
 * entries go through OnContact, which can end the volume before its time runs out.
 */
#include "combat/BulletSetParentC.h"

#include "combat/BulletStatusC.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void BulletSetParentC::Describe(engine::TypeBuilder<BulletSetParentC>& t) {
    t.Field("duration", &BulletSetParentC::duration)
        .Field("penetrate", &BulletSetParentC::penetrate)
        .Field("hitEffect", &BulletSetParentC::hitEffect)
        .Field("setRotation", &BulletSetParentC::setRotation)
        .Field("rotationSetTo", &BulletSetParentC::rotationSetTo);
}

void BulletSetParentC::Start() {
    engine::GameObject* shooter = nullptr;
    if (auto* carrier = gameObject().GetComponent<BulletStatusC>()) {
        hitEffect = carrier->hitEffect;
        shooter = carrier->shooter.get();
    }
    if (setRotation) transform().SetEulerAngles(rotationSetTo);
    if (shooter) {
        transform().SetParent(&shooter->transform(), true);
        const engine::vec3 p = transform().position();
        // Only the depth comes from the shooter: a volume at (4, 2, 7) with the shooter at z 3
        // ends up at (4, 2, 3).
        transform().SetPosition({p.x, p.y, shooter->transform().position().z});
    } else {
        world().log().Warning(gameObject().name() + ".BulletSetParentC: no shooter to follow");
    }
    // Also reached without a shooter, so a volume that follows nobody still expires.
    world().Destroy(&gameObject(), duration);
}

void BulletSetParentC::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void BulletSetParentC::OnContact(engine::GameObject& other) {
    if (!other.CompareTag("Wall") || penetrate) return;
    if (hitEffect) world().Instantiate(hitEffect, transform().position(), transform().rotation());
    world().Destroy(&gameObject());
}

}  // namespace game
