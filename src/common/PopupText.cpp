/*
 * Spawns a copy of a popup template and hands the text to its PopupText component.
 */
#include "common/PopupText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

PopupText* ShowPopup(engine::World& world, const engine::Prefab& popup, engine::vec3 position, engine::quat rotation,
                     std::string text) {
    engine::GameObject* copy = world.Instantiate(popup, position, rotation);
    if (!copy) return nullptr;
    auto* shown = copy->GetComponent<PopupText>();
    if (!shown) {
        world.log().Error("popup template \"" + popup.name() + "\" has no DamagePopupC");
        return nullptr;
    }
    shown->SetText(std::move(text));
    // The caller can still set the color through this pointer but cannot delete the popup with it,
    // as the destructor is protected.
    return shown;
}

}  // namespace game
