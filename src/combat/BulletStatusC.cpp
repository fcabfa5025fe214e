/*
 * Resolves what happens when an attack touches a character. Setting rolls the strength once and
 * stores it with the shooter and its side; OnContact later spends that stored strength on each
 * opponent that enters, so Setting must run before the first contact. The target's StatusC answers
 * with a hit text, and that text decides whether the drain and the launch follow.
 */
#include "combat/BulletStatusC.h"

#include <cstdint>

#include "combat/Sides.h"
#include "common/PopupText.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/CharacterMotorC.h"
#include "status/HitText.h"
#include "status/IntMath.h"
#include "status/StatusC.h"

namespace game {
namespace {

constexpr engine::vec3 kDrainPopupRaise{0, 0.75f, 0};
constexpr engine::Color kDrainTextColor{0, 1, 0, 1};  // healing reads green

}  // namespace

void BulletStatusC::Describe(engine::TypeBuilder<BulletStatusC>& t) {
    t.Field("damage", &BulletStatusC::damage)
        .Field("damageMax", &BulletStatusC::damageMax)
        .Field("playerAttack", &BulletStatusC::playerAttack)
        .Field("totalDamage", &BulletStatusC::totalDamage)
        .Field("variance", &BulletStatusC::variance)
        .Field("shooterTag", &BulletStatusC::shooterTag)
        .Field("shooter", &BulletStatusC::shooter)
        .Field("Popup", &BulletStatusC::Popup)
        .Field("hitEffect", &BulletStatusC::hitEffect)
        .Field("flinch", &BulletStatusC::flinch)
        .Field("penetrate", &BulletStatusC::penetrate)
        .Field("popDamage", &BulletStatusC::popDamage)
        .Field("AttackType", &BulletStatusC::AttackType)
        .Field("element", &BulletStatusC::element)
        .Field("drainHp", &BulletStatusC::drainHp)
        .Field("knockdown", &BulletStatusC::knockdown)
        .Method("Setting", &BulletStatusC::Setting);
}

void BulletStatusC::Setting(int str, int mag, std::string tag, engine::GameObject* owner) {
    // The attack value that does not match AttackType is dropped here; nothing later can tell what
    // it was.
    playerAttack = AttackType == AtkType::Magic ? mag : str;
    shooterTag = std::move(tag);
    shooter = owner;
    engine::Random& random = world().random();
    const int r = random.Range(damage, damageMax);
    const int v = random.Range(100 - variance, 100 + variance);
    // With attack 8, a roll of 12 and a spread roll of 110, the strength is 110 percent of 20,
    // which is 22. The addition saturates, so huge attack values stay at the int limit instead of
    // wrapping.
    totalDamage = PercentOf(SaturatingAdd(playerAttack, r), v);
}

void BulletStatusC::Start() {
    // Setting has already rolled with the template's value; later readers see the clamped one.
    variance = ClampVariance(variance);
}

void BulletStatusC::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.gameObject());
}

void BulletStatusC::OnContact(engine::GameObject& other) {
    // A shooterTag other than "Player" or "Enemy" has no opponents, so such a carrier passes
    // through everyone.
    if (!sides::IsOpponent(shooterTag, other)) return;
    auto* status = other.GetComponent<StatusC>();
    if (!status) {
        world().log().Error(gameObject().name() + ": target " + other.name() + " has no StatusC");
        return;
    }
    const bool hitsMonster = shooterTag == "Player";
    // Taken once, so the popup, the hit effect and the flinch direction share one point of impact.
    const engine::vec3 position = transform().position();
    const engine::quat rotation = transform().rotation();

    // The player's side sees the number over the monster; monsters' hits show it at the carrier.
    PopupText* popup = hitsMonster ? ShowPopup(world(), Popup, other.transform().position(), rotation, {}) : nullptr;
    // The result is text, not a number: the popup shows it as it is, and Landed and Amount read it
    // back below.
    popDamage = AttackType == AtkType::Physic ? status->OnDamage(totalDamage, static_cast<int>(element))
                                              : status->OnMagicDamage(totalDamage, static_cast<int>(element));
    // The shooter reference can be empty, in which case the hit still counts but no health bar is
    // told.
    if (hitsMonster && shooter)
        shooter->SendMessage("GetHP", status->maxHealth, &other, other.name());  // the enemy health bar
    if (!hitsMonster) popup = ShowPopup(world(), Popup, position, rotation, {});
    if (popup) popup->SetText(popDamage);
    if (hitEffect) world().Instantiate(hitEffect, position, rotation);
    if (flinch) other.SendMessage("Flinch", sides::DirectionFromTo(position, other.transform().position()));

    // A landed hit may still yield no amount; then the drain is skipped while the launch can go
    // ahead.
    if (hit_text::Landed(popDamage)) {
        if (const std::optional<int> dealt = hit_text::Amount(popDamage); dealt && drainHp > 0) DrainLife(*dealt);
        if (knockdown.enable) Launch(other, *status);
    }
    // Last, because the steps above still use the carrier's transform and fields. A penetrating
    // carrier stays and can hit further targets with the same totalDamage.
    if (!penetrate) world().Destroy(&gameObject());
}

void BulletStatusC::DrainLife(int dealt) {
    engine::GameObject* owner = shooter.get();
    if (!owner) return;
    // Multiplied in 64 bits, since percent times damage can exceed an int before the division by
    // 100.
    const std::int64_t d = std::int64_t{drainHp} * dealt;
    // Whole points only, and at least 1: 20 percent of 250 gives 5000 / 100 = 50, while 30 percent
    // of 3 gives 90 and therefore heals 1.
    const int heal = d > 99 ? ClampToInt(d / 100) : 1;
    if (PopupText* popup = ShowPopup(world(), Popup, owner->transform().position() + kDrainPopupRaise,
                                     transform().rotation(), std::to_string(heal)))
        popup->SetTextColor(kDrainTextColor);
    if (auto* status = owner->GetComponent<StatusC>()) status->Heal(heal, 0);
}

void BulletStatusC::Launch(engine::GameObject& target, StatusC& status) {
    // Only characters moved by a character motor can be launched; a dying one is not.
    auto* motor = target.GetComponent<CharacterMotorC>();
    if (!motor || target.destroyPending()) return;
    // A target that is already down may be getting up; that has to be cut off before the new
    // launch begins.
    if (status.down) status.InterruptGetUp();
    motor->BounceUp(knockdown.launchForce, knockdown.launchDuration, knockdown.backForce);
    status.BounceUp(knockdown.launchDuration, knockdown.downDuration);
}

}  // namespace game
