/*
 * Flips the minimap camera object between active and inactive, from the key or from a bound
 * button.
 */
#include "hud/MinimapOnOffC.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void MinimapOnOffC::Describe(engine::TypeBuilder<MinimapOnOffC>& t) {
    t.Field("minimapCam", &MinimapOnOffC::minimapCam).Method("OnOffCamera", &MinimapOnOffC::OnOffCamera);
}

void MinimapOnOffC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    // GetKeyDown reports the press, not the holding, so one long press toggles once.
    if (input && input->GetKeyDown("m")) OnOffCamera();
}

void MinimapOnOffC::OnOffCamera() {
    if (minimapCam) minimapCam->SetActive(!minimapCam->activeSelf());
}

}  // namespace game
