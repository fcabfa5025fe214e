/*
 * Draws a component's picture in the GUI pass, turning its bottom-left based rectangle into the
 * GUI's top-left one.
 */
#include "engine/gui/GuiTexture.h"

#include "engine/gui/Gui.h"
#include "engine/scene/World.h"

namespace engine {

void GuiTexture::Describe(TypeBuilder<GuiTexture>& t) {
    t.Field("texture", &GuiTexture::texture)
        .Field("color", &GuiTexture::color)
        .Field("pixelInset", &GuiTexture::pixelInset);
}

void GuiTexture::OnGUI() {
    Gui* gui = world().Get<Gui>();
    if (!gui) return;
    const Rect& r = pixelInset;
    // On a 480 high screen, y 10 and height 100 give a top edge of 370.
    gui->DrawTexture({r.x, gui->screenHeight() - r.y - r.height, r.width, r.height}, texture, color);
}

}  // namespace engine
