// Damage intake and death of StatusC.

#include <algorithm>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/HitText.h"
#include "status/IntMath.h"
#include "status/StatusC.h"

namespace game {

std::string StatusC::OnDamage(int amount, int element) {
    return TakeHit(amount, element, std::int64_t{def} + addDef + buffDef);
}

std::string StatusC::OnMagicDamage(int amount, int element) {
    return TakeHit(amount, element, std::int64_t{mdef} + addMdef + buffMdef);
}

std::string StatusC::TakeHit(int amount, int element, std::int64_t defence) {
    // Hits that arrive after the killing one in the same frame change nothing.
    if (dead) return std::to_string(amount);
    if (dodge) return std::string(hit_text::kEvaded);
    if (immortal) return std::string(hit_text::kInvulnerable);
    if (hiddenStatus.autoGuard >= 1 && world().random().Chance(hiddenStatus.autoGuard))
        return std::string(hit_text::kGuard);

    int multiplier = 100;
    if (element >= 0 && static_cast<std::size_t>(element) < elementEffective.size()) {
        multiplier = elementEffective[static_cast<std::size_t>(element)].effective;
    } else {
        world().log().Error(gameObject().name() + ".StatusC: no element " + std::to_string(element) +
                            " in elementEffective; the hit counts as normal");
    }
    // Formed in 64 bits: a strong hit times a large multiplier must not wrap around.
    const std::int64_t p = multiplier * (amount - defence);
    const int damage = p < 100 ? 1 : ClampToInt(p / 100);  // every hit that gets here deals at least 1

    health = std::max(SaturatingAdd(health, -damage), 0);
    if (health == 0) {
        SetEnabled(false);
        dead = true;
        Death();
    }
    return std::to_string(damage);
}

void StatusC::Death() {
    engine::GameObject& self = gameObject();
    if (!sendMsgWhenDead.empty()) self.SendMessage(sendMsgWhenDead);
    if (self.CompareTag("Player")) {
        SaveData();
        self.SendMessage("DestroyAllUi");  // the HUD master's canvas windows, when it has one
    }
    world().Destroy(&self);
    if (deathBody) {
        world().Instantiate(deathBody, transform().position(), transform().rotation());
    } else {
        world().log().Warning("This Object didn't assign the Death Body");
    }
}

}  // namespace game
