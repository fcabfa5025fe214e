// Ailments and buffs of StatusC: timed routines that set a flag, act, wait and clear it.

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"
#include "common/GameState.h"

namespace game {
namespace {

// Clip layers of the clip player: a higher layer plays over a lower one.
constexpr int kHoldStillLayer = 25;
constexpr double kPoisonStepSeconds = 0.7;

/// Poison steps for a duration: whole seconds, rounded down.
int PoisonSteps(float dur) {
    return static_cast<int>(std::floor(std::clamp(dur, -1.0e9f, 1.0e9f)));
}

}  // namespace

void StatusC::ApplyAbnormalStat(int statId, float dur) {
    if (GameState::Of(world()).freezePlayer) return;  // no ailment takes hold on anyone while the player rides
    switch (static_cast<AilmentCode>(statId)) {
        case AilmentCode::Poison:
            StartRoutine(OnPoison(PoisonSteps(dur)), "OnPoison");
            break;
        case AilmentCode::Silence:
            StartRoutine(OnSilence(dur), "OnSilence");
            break;
        case AilmentCode::Stun:
            StartRoutine(OnStun(dur), "OnStun");
            break;
        case AilmentCode::WebbedUp:
            StartRoutine(OnWebbedUp(dur), "OnWebbedUp");
            break;
    }
}

void StatusC::ApplyBuff(int statId, float dur, int amount) {
    switch (static_cast<BuffCode>(statId)) {
        case BuffCode::Barrier:
            StartRoutine(OnBarrier(amount, dur), "OnBarrier");
            break;
        case BuffCode::MagicBarrier:
            StartRoutine(OnMagicBarrier(amount, dur), "OnMagicBarrier");
            break;
        case BuffCode::Brave:
            StartRoutine(OnBrave(amount, dur), "OnBrave");
            break;
        case BuffCode::Faith:
            StartRoutine(OnFaith(amount, dur), "OnFaith");
            break;
        case BuffCode::None:
            break;
    }
}

bool StatusC::AilmentTakesHold(int resistance) {
    if (resistance >= 100) return false;
    return world().random().Chance(100 - std::max(resistance, 0));
}

engine::ObjectRef StatusC::SpawnAttached(const engine::Prefab& effect, bool ownRotation) {
    if (!effect) return nullptr;
    const engine::quat rotation = ownRotation ? effect.source()->transform().rotation() : transform().rotation();
    return world().Instantiate(effect, transform().position(), rotation, &transform());
}

engine::Routine StatusC::OnPoison(int hurtTime) {
    if (poison) co_return;  // a running poisoning is neither renewed nor stacked
    if (!AilmentTakesHold(totalResist.poisonResist)) co_return;
    // A poisoning too short for a single step ends at once rather than leaving the flag set,
    // which would shut out every later poisoning.
    poison = hurtTime > 0;
    const int stepDamage = maxHealth * 2 / 100;
    while (poison && hurtTime > 0) {
        const engine::ObjectRef effect = SpawnAttached(poisonEffect, true);
        co_await engine::WaitSeconds(kPoisonStepSeconds);
        health -= stepDamage;
        if (health <= 1) health = 1;  // poison never kills
        world().Destroy(effect.get());
        hurtTime -= 1;
        if (hurtTime <= 0) poison = false;
    }
}

engine::Routine StatusC::OnSilence(float dur) {
    if (silence) co_return;
    if (!AilmentTakesHold(totalResist.silenceResist)) co_return;
    silence = true;
    const engine::ObjectRef effect = SpawnAttached(silenceEffect, false);
    co_await engine::WaitSeconds(dur);
    world().Destroy(effect.get());
    silence = false;
}

engine::Routine StatusC::OnStun(float dur) {
    return HoldStill(stun, totalResist.stunResist, stunEffect, true, stunAnimation, dur);
}

engine::Routine StatusC::OnWebbedUp(float dur) {
    return HoldStill(web, totalResist.webResist, webbedUpEffect, false, webbedUpAnimation, dur);
}

engine::Routine StatusC::HoldStill(bool& flag, int resistance, const engine::Prefab& effectTemplate,
                                   bool effectTakesOwnRotation, const Clip& clip, float dur) {
    if (flag) co_return;
    if (!AilmentTakesHold(resistance)) co_return;
    flag = true;
    freeze = true;
    const engine::ObjectRef effect = SpawnAttached(effectTemplate, effectTakesOwnRotation);
    if (clip) {
        if (useMecanim)
            gameObject().SendMessage("PlayAnim", clip.name());
        else
            PlayOnLayer(model(), clip, kHoldStillLayer);
    }
    co_await engine::WaitSeconds(dur);
    world().Destroy(effect.get());
    if (clip && !useMecanim) StopClip(model(), clip);
    flag = false;
    freeze = false;  // shared: this also frees a character still held by the other ailment
}

engine::Routine StatusC::OnBarrier(int amount, float dur) {
    return RunBuff(barrier, buffDef, amount, dur);
}
engine::Routine StatusC::OnMagicBarrier(int amount, float dur) {
    return RunBuff(mbarrier, buffMdef, amount, dur);
}
engine::Routine StatusC::OnBrave(int amount, float dur) {
    return RunBuff(brave, buffAtk, amount, dur);
}
engine::Routine StatusC::OnFaith(int amount, float dur) {
    return RunBuff(faith, buffMatk, amount, dur);
}

engine::Routine StatusC::RunBuff(bool& flag, int& field, int amount, float dur) {
    if (flag) co_return;  // neither renewed nor stacked; a stronger one cast meanwhile is lost
    flag = true;
    field = amount;
    CalculateStatus();
    co_await engine::WaitSeconds(dur);
    flag = false;
    field = 0;
    CalculateStatus();
}

}  // namespace game
