/*
 * Shows a text at a world position and lifts it over time. Start sets the removal timer and
 * launches Rise, which only increases glide; OnGUI projects the position anew in each pass and
 * subtracts glide from the top edge.
 */
#include "hud/DamagePopupC.h"

#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {
constexpr int kRiseSteps = 100;
constexpr int kRisePixelsPerStep = 2;
constexpr double kRiseStepSeconds = 0.03;
}  // namespace

void DamagePopupC::Describe(engine::TypeBuilder<DamagePopupC>& t) {
    t.Field("targetScreenPosition", &DamagePopupC::targetScreenPosition)
        .Field("damage", &DamagePopupC::damage)
        .Field("fontStyle", &DamagePopupC::fontStyle)
        .Field("duration", &DamagePopupC::duration)
        .Field("glide", &DamagePopupC::glide);
}

void DamagePopupC::Start() {
    // The timer decides how long the text rises: with 0.5 seconds it runs out long before the 99
    // waits of Rise, about 2.97 seconds.
    world().Destroy(&gameObject(), duration);
    StartRoutine(Rise(), "Rise");
}

void DamagePopupC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!gui || !camera) return;
    targetScreenPosition = camera->WorldToScreenPoint(transform().position());
    if (targetScreenPosition.z <= 0) return;  // behind the camera
    // Screen y counts upward and GUI y downward, hence the flip: height 480, y 300 and glide 50
    // give a top of 130.
    const float top = gui->screenHeight() - targetScreenPosition.y - static_cast<float>(glide);
    gui->Label({targetScreenPosition.x - 6, top, 200, 50}, damage, &fontStyle);
}

engine::Routine DamagePopupC::Rise() {
    for (int step = 0; step < kRiseSteps; ++step) {
        // The first step comes without a wait, so glide goes from 50 to 52 at once.
        if (step > 0) co_await engine::WaitSeconds(kRiseStepSeconds);
        glide += kRisePixelsPerStep;
    }
}

}  // namespace game
