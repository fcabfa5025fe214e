#pragma once
// SkillDataC: the skill database, on a database object. A record's index is its skill id;
// id 0 is the "no skill" record shown and copied for empty list positions and slots.

#include <vector>

#include "combat/SkillSetting.h"
#include "engine/scene/Component.h"

namespace game {

class SkillDataC : public engine::Component {
public:
    std::vector<SkillSetting> skill = std::vector<SkillSetting>(3);

    /// The record of `id`, or null when the database has no such id.
    const SkillSetting* Find(int id) const {
        return id >= 0 && id < static_cast<int>(skill.size()) ? &skill[id] : nullptr;
    }

    static void Describe(engine::TypeBuilder<SkillDataC>& t) { t.Field("skill", &SkillDataC::skill); }
};

}  // namespace game
