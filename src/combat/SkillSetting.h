#pragma once
// SkillSetting: one skill of the skill database, and the form a skill takes in one of the attack
// controller's three slots (which only uses the fields that casting needs).

#include <string>

#include "combat/AttackTypes.h"
#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Handles.h"
#include "common/ClipPlayback.h"

namespace game {

struct SkillSetting {
    std::string skillName;  // shown in lists and in the learned line
    engine::Asset<engine::Texture> icon;
    engine::Prefab skillPrefab;  // the carrier spawned when the skill goes off; none: unusable
    Clip skillAnimation;         // cast clip
    int manaCost = 10;           // before the equipment's reduction
    float castTime = 0.5f;       // seconds from the start of the cast to the spawn
    float skillDelay = 0.3f;     // seconds after the spawn until the caster is free again
    std::string description;     // tooltip
    engine::Prefab castEffect;   // shown on the caster while casting
    std::string sendMsg;         // message sent to the caster when casting; "" for none
    whileAtk whileAttack = whileAtk::Immobile;

    static void Describe(engine::TypeBuilder<SkillSetting>& t);
};

/// Puts a database record into an attack controller slot: the nine fields casting uses, in the
/// order the game has always copied them. The name and the description stay behind.
void CopyIntoSlot(const SkillSetting& record, SkillSetting& slot);

}  // namespace game
