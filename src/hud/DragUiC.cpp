/*
 * Routes two sources of drag events into one move: the listener set on the element passes its own
 * screen position, while OnDrag reads the pointer from the GUI. Both end in MoveTo, which leaves
 * the placing to the parent canvas.
 */
#include "hud/DragUiC.h"

#include "engine/gui/Canvas.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void DragUiC::Describe(engine::TypeBuilder<DragUiC>& t) {
    t.Method("OnDrag", &DragUiC::OnDrag);
}

void DragUiC::Start() {
    if (auto* element = gameObject().GetComponent<engine::ui::UiElement>())
        element->dragListener = [this](engine::vec2 screenPos) { MoveTo(screenPos); };
}

void DragUiC::OnDestroy() {
    // The listener captures this component, so it has to be cleared before the component goes, or
    // a later drag would call into a destroyed object.
    if (auto* element = gameObject().GetComponent<engine::ui::UiElement>()) element->dragListener = nullptr;
}

void DragUiC::OnDrag() {
    if (const auto* gui = world().Get<engine::Gui>()) MoveTo(gui->pointer().position);
}

void DragUiC::MoveTo(engine::vec2 screenPos) {
    auto* element = gameObject().GetComponent<engine::ui::UiElement>();
    const auto* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    if (element && canvas) canvas->MoveTo(*element, screenPos);
}

}  // namespace game
