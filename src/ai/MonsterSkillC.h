#pragma once
// MonsterSkillC: makes a monster use skills. Every `delay` seconds (counted while no attempt
// runs and the game is not frozen) it picks an entry of `skillSet` at random, shows the entry's
// cast effect for `castTime` on the monster, and asks the monster's AIsetC to cast it; the AI may
// decline (target beyond `skillDistance`, silenced, frozen, flinching or already casting). An
// attempt blocks the next one for `castTime` + `delayTime` whether or not it was accepted, so with
// the defaults a monster tries a skill every 4 seconds. Attempts begin 1.5 s after the monster
// enters the scene.

#include <string>
#include <vector>

#include "ai/CharacterAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class MonsterSkillC : public engine::Component {
public:
    /// One skill of the monster.
    struct SkillSetting {
        std::string skillName;  // label only
        /// The damage carrier the skill spawns.
        engine::Prefab skillPrefab;
        /// Its name is the clip (or animator state) played while casting.
        Clip skillAnimation;
        engine::Prefab castEffect;
        float castTime = 0.5f;
        float delayTime = 1.5f;

        static void Describe(engine::TypeBuilder<SkillSetting>& t);
    };

    engine::ObjectRef mainModel;
    float skillDistance = 4.5f;
    float delay = 2.0f;
    bool begin = false;
    bool onSkill = false;
    float wait = 0;
    engine::ObjectRef eff;
    std::vector<SkillSetting> skillSet = std::vector<SkillSetting>(1);

    /// Sets `begin` after the monster's first 1.5 s in the scene.
    engine::Routine BeginSkills();
    /// One skill attempt: pick, show the cast effect, ask the AI, wait out cast and delay.
    engine::Routine SkillAttempt();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MonsterSkillC>& t);
};

}  // namespace game
