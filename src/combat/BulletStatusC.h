#pragma once
// BulletStatusC: the damage carrier. Every attack spawns an object carrying one from a template
// and calls Setting on it at once; that call fixes the strength of every hit of the carrier and
// records who shot it. A valid target entering the carrier's volume takes the hit through its
// StatusC, sees the result as floating text, and may flinch, be launched and feed the shooter's
// life drain. Unless the carrier penetrates, it then removes itself.

#include <string>

#include "combat/CombatTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/StatusTypes.h"

namespace game {

class BulletStatusC : public engine::Component {
public:
    int damage = 10;     // lower bound of the carrier's own random damage
    int damageMax = 20;  // upper bound (exclusive)
    int playerAttack = 5;
    int totalDamage = 0;  // the strength of every hit, fixed by Setting
    int variance = 15;    // spread in percent
    std::string shooterTag = "Player";
    engine::ObjectRef shooter;
    engine::Prefab Popup;
    engine::Prefab hitEffect;
    bool flinch = false;
    bool penetrate = false;
    std::string popDamage;  // hit text of the last hit
    AtkType AttackType = AtkType::Physic;
    Elementala element = Elementala::Normal;
    int drainHp = 0;  // percent of dealt damage returned to the shooter as health
    KnockDownLaunch knockdown;

    /// Fixes the carrier's strength from the shooter's attack (`mag` for magic carriers, `str`
    /// otherwise) plus a roll in [damage, damageMax), spread by a roll in
    /// [100 - variance, 100 + variance) percent, and records the shooter and its side.
    void Setting(int str, int mag, std::string tag, engine::GameObject* owner);

    /// A collider of `other` entered the carrier's volume: resolves the hit when `other` is a
    /// character of the opposing side.
    void OnContact(engine::GameObject& other);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<BulletStatusC>& t);

private:
    void DrainLife(int dealt);
    void Launch(engine::GameObject& target, class StatusC& status);
};

}  // namespace game
