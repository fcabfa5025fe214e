/*
 * Update runs two independent timers, one for health and one for mana. When a timer reaches its
 * delay, the matching recovery method calls Regenerate, which changes the status value in place
 * and restarts that timer.
 */
#include "status/HpMpRegenC.h"

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {

/// One regeneration step of `percent` of `maximum`: at least 1, capped at the maximum.
void Regenerate(int& current, int maximum, int percent, float& timer) {
    // Multiplied in 64 bits because percent times maximum can exceed an int.
    const std::int64_t p = std::int64_t{percent} * maximum;
    // Below 200 the division would give 1 at most, so 1 is used: 3 percent of 50 is 150, giving 1,
    // while 3 percent of 100 is 300, giving 3.
    const std::int64_t amount = p > 199 ? p / 100 : 1;
    timer = 0;
    current = static_cast<int>(std::min<std::int64_t>(current + amount, maximum));
}

}  // namespace

void HpMpRegenC::Describe(engine::TypeBuilder<HpMpRegenC>& t) {
    t.Field("hpRegen", &HpMpRegenC::hpRegen)
        .Field("mpRegen", &HpMpRegenC::mpRegen)
        .Field("hpRegenDelay", &HpMpRegenC::hpRegenDelay)
        .Field("mpRegenDelay", &HpMpRegenC::mpRegenDelay)
        .Field("hpTime", &HpMpRegenC::hpTime)
        .Field("mpTime", &HpMpRegenC::mpTime)
        .Field("stat", &HpMpRegenC::stat)
        .Method("HPRecovery", &HpMpRegenC::HPRecovery)
        .Method("MPRecovery", &HpMpRegenC::MPRecovery);
}

void HpMpRegenC::Start() {
    stat = gameObject().GetComponent<StatusC>();
    if (!stat) world().log().Warning(gameObject().name() + ".HpMpRegenC: no StatusC on this object");
}

void HpMpRegenC::Update() {
    StatusC* s = stat.get();
    if (!s) return;
    const float dt = world().time().deltaTime;
    if (hpRegen >= 1 && s->health < s->totalMaxHealth) {
        // The frame that triggers a step adds no time, and any excess over the delay is dropped by
        // the reset.
        if (hpTime >= hpRegenDelay)
            HPRecovery();
        else
            hpTime += dt;
    }
    if (mpRegen >= 1 && s->mana < s->totalMaxMana) {
        if (mpTime >= mpRegenDelay)
            MPRecovery();
        else
            mpTime += dt;
    }
}

// Can be called by name as well; it checks neither the timer nor `hpRegen`, so even at 0 percent
// it adds 1 point below the maximum.
void HpMpRegenC::HPRecovery() {
    if (StatusC* s = stat.get()) Regenerate(s->health, s->totalMaxHealth, hpRegen, hpTime);
}

void HpMpRegenC::MPRecovery() {
    if (StatusC* s = stat.get()) Regenerate(s->mana, s->totalMaxMana, mpRegen, mpTime);
}

}  // namespace game
