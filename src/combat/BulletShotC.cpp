/*
 * Carries a projectile forward frame by frame until its time is up or it meets a wall. Start
 * prepares the body and schedules the removal, Update does the moving, and trigger entries reach
 * OnContact.
 */
#include "combat/BulletShotC.h"

#include "combat/BulletStatusC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void BulletShotC::Describe(engine::TypeBuilder<BulletShotC>& t) {
    t.Field("Speed", &BulletShotC::Speed)
        .Field("relativeDirection", &BulletShotC::relativeDirection)
        .Field("duration", &BulletShotC::duration)
        .Field("shooterTag", &BulletShotC::shooterTag)
        .Field("hitEffect", &BulletShotC::hitEffect);
}

void BulletShotC::Start() {
    if (auto* carrier = gameObject().GetComponent<BulletStatusC>()) hitEffect = carrier->hitEffect;
    // Update writes the transform itself, so physics forces must not move the body as well.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    world().Destroy(&gameObject(), duration);
}

void BulletShotC::Update() {
    // Speed is per second: 20 over a 0.02 s frame moves 0.4 units. A relativeDirection longer than
    // 1 flies proportionally faster.
    transform().Translate(transform().rotation() * relativeDirection * Speed * world().time().deltaTime,
                          engine::Space::World);
}

void BulletShotC::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void BulletShotC::OnContact(engine::GameObject& other) {
    if (!other.CompareTag("Wall")) return;
    if (hitEffect) world().Instantiate(hitEffect, transform().position(), transform().rotation());
    world().Destroy(&gameObject());
}

}  // namespace game
