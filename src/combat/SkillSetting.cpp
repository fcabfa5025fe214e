/*
 * Lists the fields of a skill record for the type builder and copies the castable part of a record
 * into a slot.
 */
#include "combat/SkillSetting.h"

namespace game {

void SkillSetting::Describe(engine::TypeBuilder<SkillSetting>& t) {
    t.Field("skillName", &SkillSetting::skillName)
        .Field("icon", &SkillSetting::icon)
        .Field("skillPrefab", &SkillSetting::skillPrefab)
        .Field("skillAnimation", &SkillSetting::skillAnimation)
        .Field("manaCost", &SkillSetting::manaCost)
        .Field("castTime", &SkillSetting::castTime)
        .Field("skillDelay", &SkillSetting::skillDelay)
        .Field("description", &SkillSetting::description)
        .Field("castEffect", &SkillSetting::castEffect)
        .Field("sendMsg", &SkillSetting::sendMsg)
        .Field("whileAttack", &SkillSetting::whileAttack);
}

// Fields are assigned one by one because the slot's own name and description must survive; they
// can therefore belong to another skill than the one just copied. A new field that casting needs
// has to be added here too.
void CopyIntoSlot(const SkillSetting& record, SkillSetting& slot) {
    slot.manaCost = record.manaCost;
    slot.skillPrefab = record.skillPrefab;
    slot.skillAnimation = record.skillAnimation;
    slot.icon = record.icon;
    slot.sendMsg = record.sendMsg;
    slot.castEffect = record.castEffect;
    slot.castTime = record.castTime;
    slot.skillDelay = record.skillDelay;
    slot.whileAttack = record.whileAttack;
}

}  // namespace game
