#pragma once
// TouchButton: what the on-screen texture buttons share. The button is the GuiTexture on its
// object; at setup it leaves its parent (so it stays put on the screen), remembers its picture
// and takes its rectangle from the subclass. Every frame it presses for each touch on its
// rectangle that the subclass accepts (the engine's mouse acts as one touch, so a click presses
// it too); a press acts, then shows `downTexture` for 0.1 s of real time. Once the player is
// gone the button removes itself. The player's setting may show or hide the touch controls at
// any time: while they are not shown (a desktop not asked to show them) the button is hidden
// and ignores touches; from the first frame it shows it survives map loads.

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {
class GuiTexture;
struct Touch;
}  // namespace engine

namespace game {

class TouchButton : public engine::Component {
public:
    engine::ObjectRef player;  // the object tagged "Player" when not set
    float posX = 20;           // margin, pixels
    float posY = 20;
    float size = 120;  // width and height, pixels
    engine::Asset<engine::Texture> downTexture;
    engine::Asset<engine::Texture> originalTexture;  // the picture at setup
    bool onMobile = false;                           // set at setup: on a phone

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<TouchButton>& t);

protected:
    /// The button's rectangle on a screen of `screen` pixels (bottom-left origin).
    virtual engine::Rect Placement(engine::vec2 screen) const = 0;
    /// Whether `touch`, lying on the button, presses it in this frame.
    virtual bool Presses(const engine::Touch& touch) const = 0;
    /// What a press does to `actor`, the player.
    virtual void Act(engine::GameObject& actor) = 0;

private:
    engine::Routine Press();
    engine::GuiTexture* Element() const;
};

}  // namespace game
