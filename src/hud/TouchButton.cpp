/*
 * Turns touches into presses in two stages: Update filters the frame's touches through the
 * element's hit test and then the subclass's Presses, and the Press routine calls Act and swaps
 * the picture for a moment. Start has to run first, because it records the picture that Press puts
 * back and sets the rectangle from the subclass's Placement.
 */
#include "hud/TouchButton.h"

#include "engine/app/Application.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/TouchControls.h"

namespace game {
namespace {

constexpr double kDownSeconds = 0.1;

}  // namespace

void TouchButton::Describe(engine::TypeBuilder<TouchButton>& t) {
    using C = TouchButton;
    t.Field("player", &C::player)
        .Field("posX", &C::posX)
        .Field("posY", &C::posY)
        .Field("size", &C::size)
        .Field("downTexture", &C::downTexture)
        .Field("originalTexture", &C::originalTexture)
        .Field("onMobile", &C::onMobile);
}

engine::GuiTexture* TouchButton::Element() const {
    return gameObject().GetComponent<engine::GuiTexture>();
}

void TouchButton::Start() {
    FindPlayer(world(), player);
    gameObject().transform().SetParent(nullptr);
    onMobile = engine::Application::IsMobile(engine::Application::platform());
    if (engine::GuiTexture* element = Element()) {
        originalTexture = element->texture;
        element->pixelInset = Placement(TouchScreenSize(world()));
    } else {
        world().log().Error(gameObject().name() + ": a touch button needs a GuiTexture");
    }
}

void TouchButton::Update() {
    if (!player) {
        world().Destroy(&gameObject());
        return;
    }
    const engine::Input* input = world().Get<engine::Input>();
    engine::GuiTexture* element = Element();
    if (!input || !element) return;
    // The player's setting may show or hide the touch controls at any time.
    const bool shown = TouchControlsShown(world());
    if (element->enabled() != shown) element->SetEnabled(shown);
    if (!shown) return;
    // Kept across map loads once shown; never shown, it leaves with its map.
    if (!gameObject().persistent()) world().DontDestroyOnLoad(gameObject());
    // Each accepted touch starts its own routine, so two in one frame act twice.
    for (const engine::Touch& touch : input->touches())
        if (element->HitTest(touch.position) && Presses(touch)) StartRoutine(Press(), "Press");
}

engine::Routine TouchButton::Press() {
    if (engine::GameObject* p = player.get()) Act(*p);
    engine::GuiTexture* element = Element();
    // The action has already run by now, so a button without a down picture still works.
    if (!downTexture || !element) co_return;
    element->texture = downTexture;
    co_await engine::WaitRealSeconds(kDownSeconds);
    // The element is fetched again because it may have gone during the wait. Restoring
    // originalTexture, not the picture found at the press, lets overlapping presses end on the
    // right one.
    if ((element = Element())) element->texture = originalTexture;
}

}  // namespace game
