#pragma once
// HealingSkillC: a self-targeted support skill on a carrier template. On start it heals its
// caster (the carrier's shooter) by a spread of `hpRestore`, shows the amount, may grant a buff,
// and removes itself at once. It has no other target.

#include <span>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class HealingSkillC : public engine::Component {
public:
    enum class buff { None = 0, Barrier = 1, MagicBarrier = 2, Brave = 3, Faith = 4 };

    int hpRestore = 0;  // base healing; overwritten with the rolled amount
    int variance = 15;
    engine::Prefab Popup;
    buff buffs = buff::None;
    int statusAmount = 0;
    float statusDuration = 5.5f;
    std::string shooterTag = "Player";  // kept for content; not used
    engine::Prefab hitEffect;
    engine::ObjectRef target;  // the caster, set on start

    /// The heal and the buff on `target`, then the skill's removal.
    void ApplyEffect();

    void Start() override;

    static void Describe(engine::TypeBuilder<HealingSkillC>& t);
};

inline std::span<const engine::EnumEntry> DescribeEnum(HealingSkillC::buff) {
    static constexpr engine::EnumEntry entries[] = {
        {"None", 0}, {"Barrier", 1}, {"MagicBarrier", 2}, {"Brave", 3}, {"Faith", 4}};
    return entries;
}

}  // namespace game
