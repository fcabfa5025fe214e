/*
 * Times a monster's skill attempts and passes a randomly picked skill to its AI. Update only
 * counts and starts the SkillAttempt routine; the routine picks, shows the effect and waits out
 * the skill. They share `onSkill`, which stops the count while an attempt runs, and `begin`, which
 * holds everything back until BeginSkills has set it.
 */
#include "ai/MonsterSkillC.h"

#include "ai/AIsetC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"
#include "common/GameState.h"

namespace game {

namespace {
constexpr float kFirstSkillDelay = 1.5f;
}

void MonsterSkillC::SkillSetting::Describe(engine::TypeBuilder<SkillSetting>& t) {
    t.Field("skillName", &SkillSetting::skillName)
        .Field("skillPrefab", &SkillSetting::skillPrefab)
        .Field("skillAnimation", &SkillSetting::skillAnimation)
        .Field("castEffect", &SkillSetting::castEffect)
        .Field("castTime", &SkillSetting::castTime)
        .Field("delayTime", &SkillSetting::delayTime);
}

void MonsterSkillC::Describe(engine::TypeBuilder<MonsterSkillC>& t) {
    t.Field("mainModel", &MonsterSkillC::mainModel)
        .Field("skillDistance", &MonsterSkillC::skillDistance)
        .Field("delay", &MonsterSkillC::delay)
        .Field("begin", &MonsterSkillC::begin)
        .Field("onSkill", &MonsterSkillC::onSkill)
        .Field("wait", &MonsterSkillC::wait)
        .Field("eff", &MonsterSkillC::eff)
        .Field("skillSet", &MonsterSkillC::skillSet)
        .Method("BeginSkills", &MonsterSkillC::BeginSkills)
        .Method("SkillAttempt", &MonsterSkillC::SkillAttempt);
}

void MonsterSkillC::Start() {
    if (!mainModel) mainModel = &gameObject();
    StartRoutine(BeginSkills(), "BeginSkills");
}

engine::Routine MonsterSkillC::BeginSkills() {
    co_await engine::WaitSeconds(kFirstSkillDelay);
    begin = true;
}

void MonsterSkillC::Update() {
    // Time spent here is not added to `wait`, so the count resumes from where it stopped.
    if (GameState::Of(world()).freezeAll || !begin || onSkill) return;
    if (wait >= delay) {
        StartRoutine(SkillAttempt(), "SkillAttempt");
        // The count restarts even if the attempt gives up at once. A monster frozen by its status
        // therefore tries again after another full `delay`, 2 seconds by default.
        wait = 0;
    } else {
        wait += world().time().deltaTime;
    }
}

engine::Routine MonsterSkillC::SkillAttempt() {
    const StatusC* status = gameObject().GetComponent<StatusC>();
    // Both early exits come before `onSkill` is set, since nothing would clear it again and no
    // further attempt could start.
    if (status && status->freeze) co_return;
    AIsetC* ai = gameObject().GetComponent<AIsetC>();
    if (skillSet.empty() || !ai) {
        world().log().Warning(gameObject().name() + ": MonsterSkillC needs an AIsetC and at least one skill");
        co_return;
    }
    // A single entry is taken directly, without using up a random draw.
    const std::size_t c = skillSet.size() > 1
                              ? static_cast<std::size_t>(world().random().Range(0, static_cast<int>(skillSet.size())))
                              : 0;
    onSkill = true;
    // Copied: a scene or script may change the list while the attempt waits.
    const SkillSetting skill = skillSet[c];
    if (skill.castEffect) {
        engine::Transform& at = mainModel ? mainModel->transform() : transform();
        eff = world().Instantiate(skill.castEffect, at.position(), at.rotation(), &transform());
    }
    // The call returns at once, so the AI's cast and the waits below run side by side from the
    // same `castTime` and `delayTime`. No answer comes back, which is why the waits are the same
    // if the AI declines.
    ai->ActivateSkill(skill.skillPrefab, skill.castTime, skill.delayTime, skill.skillAnimation.name(), skillDistance);
    co_await engine::WaitSeconds(skill.castTime);
    // `eff` may be empty because the skill has no cast effect, or because the effect has already
    // gone by itself.
    if (eff) world().Destroy(eff.get());
    co_await engine::WaitSeconds(skill.delayTime);
    onSkill = false;
}

}  // namespace game
