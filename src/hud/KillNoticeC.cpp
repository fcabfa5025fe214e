/*
 * Announces the experience of a kill once, when the component starts. The amount is read from the
 * GainEXPC on the same object, so message and reward cannot be configured apart.
 */
#include "hud/KillNoticeC.h"

#include <string>

#include "common/PopupText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/GainEXPC.h"

namespace game {

void KillNoticeC::Describe(engine::TypeBuilder<KillNoticeC>& t) {
    t.Field("popup", &KillNoticeC::popup).Field("height", &KillNoticeC::height);
}

void KillNoticeC::Start() {
    const auto* reward = gameObject().GetComponent<GainEXPC>();
    if (!reward) {
        // A missing GainEXPC is a setup mistake in the content, so it is logged with the object's
        // name and no popup appears.
        world().log().Warning(gameObject().name() + ": KillNoticeC has no GainEXPC beside it to tell of");
        return;
    }
    // Without a player the pickup grants nothing, and there is nobody to tell.
    if (!popup || !world().FindWithTag("Player")) return;
    const engine::Transform& at = transform();
    ShowPopup(world(), popup, at.position() + engine::vec3(0, height, 0), at.rotation(),
              "+" + std::to_string(reward->expGain) + " EXP");
}

}  // namespace game
