/*
 * Flips a flag on a key press and, while it is set, draws one texture in scaled virtual
 * coordinates.
 */
#include "hud/ShowTipC.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace game {

void ShowTipC::Describe(engine::TypeBuilder<ShowTipC>& t) {
    t.Field("tip", &ShowTipC::tip).Field("show", &ShowTipC::show).Field("nativeSize", &ShowTipC::nativeSize);
}

void ShowTipC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown("h")) show = !show;
}

void ShowTipC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui || !show) return;
    gui->ScaleToScreen(nativeSize);
    // Measured from `nativeSize`, so the picture stays against the right edge: at 640 × 480 it
    // starts at x 340, y 45.
    gui->DrawTexture({nativeSize.x - 300, nativeSize.y - 435, 300, 264}, tip);
}

}  // namespace game
