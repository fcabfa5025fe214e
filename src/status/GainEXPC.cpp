/*
 * Start finds the player by tag and passes `expGain` to its status; without a player or status
 * nothing is granted.
 */
#include "status/GainEXPC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

void GainEXPC::Describe(engine::TypeBuilder<GainEXPC>& t) {
    t.Field("expGain", &GainEXPC::expGain).Field("player", &GainEXPC::player);
}

void GainEXPC::Start() {
    player = world().FindWithTag("Player");
    if (!player) return;
    if (auto* status = player->GetComponent<StatusC>()) status->gainEXP(expGain);
}

}  // namespace game
