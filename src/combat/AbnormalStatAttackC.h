#pragma once
// AbnormalStatAttackC: adds an ailment to a carrier's hits. Every opposing character that enters
// the carrier's volume (or that an area skill on the same object hits) gets a roll against
// `chance`; on success the ailment starts on its StatusC, where its own resistance roll follows.

#include <span>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class AbnormalStatAttackC : public engine::Component {
public:
    enum class AbStat { Poison = 0, Silence = 1, Stun = 2, WebbedUp = 3 };

    AbStat inflictStatus = AbStat::Poison;
    int chance = 100;  // percent; passes when r <= chance
    float statusDuration = 5.5f;
    std::string shooterTag = "Player";  // the carrier's, taken on start

    /// The chance roll, then the ailment on `target`'s StatusC (unless the player rides).
    void InflictAbnormalStats(engine::GameObject* target);

    /// A collider of `other` entered the carrier's volume: opposing characters get the roll,
    /// whatever the carrier's own hit did.
    void OnContact(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;

    void Start() override;

    static void Describe(engine::TypeBuilder<AbnormalStatAttackC>& t);
};

inline std::span<const engine::EnumEntry> DescribeEnum(AbnormalStatAttackC::AbStat) {
    static constexpr engine::EnumEntry entries[] = {{"Poison", 0}, {"Silence", 1}, {"Stun", 2}, {"WebbedUp", 3}};
    return entries;
}

}  // namespace game
