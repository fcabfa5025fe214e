// Damage intake and death of StatusC.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/HitText.h"
#include "status/StatusC.h"

namespace game {

std::string StatusC::OnDamage(int amount, int element) {
    return TakeHit(amount, element, def + addDef + buffDef);
}

std::string StatusC::OnMagicDamage(int amount, int element) {
    return TakeHit(amount, element, mdef + addMdef + buffMdef);
}

std::string StatusC::TakeHit(int amount, int element, int defence) {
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
    // Widened: a strong hit times a large multiplier must not wrap around.
    const std::int64_t raw = std::int64_t{amount} - defence;
    const std::int64_t p = multiplier * raw;
    const int damage = p < 100 ? 1 : static_cast<int>(std::min<std::int64_t>(p / 100, std::numeric_limits<int>::max()));

    const std::int64_t left = std::int64_t{health} - damage;
    health = static_cast<int>(std::max<std::int64_t>(left, 0));
    if (left <= 0) {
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
