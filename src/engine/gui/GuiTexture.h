#pragma once
// GuiTexture: a picture placed in screen pixels, the element that touch controls are made of
// (a joystick's thumb and background, an on-screen button). `pixelInset` is x, y, width,
// height with the origin at the bottom-left corner of the screen, as touches are reported;
// the picture is drawn over the scene in the immediate-mode GUI pass, tinted by `color`, in
// the order the objects were created (a background made before its thumb lies below it).

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class GuiTexture : public Component {
public:
    Asset<Texture> texture;
    Color color{1, 1, 1, 1};
    Rect pixelInset{0, 0, 100, 100};

    /// Whether `screenPoint` (bottom-left origin) lies on the picture's rectangle.
    bool HitTest(vec2 screenPoint) const { return pixelInset.Contains(screenPoint); }

    void OnGUI() override;

    static void Describe(TypeBuilder<GuiTexture>& t);
};

}  // namespace engine
