#pragma once
// PopupText: floating text over the scene, such as the damage number over a character that was
// hit. Carriers and skills spawn a copy of a popup template and hand it the text; the HUD's
// DamagePopupC draws it. Code below the HUD reaches the popup only through this interface.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Handles.h"

namespace engine {
class World;
}

namespace game {

class PopupText {
public:
    virtual void SetText(std::string text) = 0;
    virtual void SetTextColor(engine::Color color) = 0;

protected:
    ~PopupText() = default;
};

/// Spawns a copy of the popup template `popup` at `position` showing `text`; null when the
/// template is not set (the engine logs it) or carries no DamagePopupC (logged here).
PopupText* ShowPopup(engine::World& world, const engine::Prefab& popup, engine::vec3 position, engine::quat rotation,
                     std::string text);

}  // namespace game
