#pragma once
// MobileButtonGUIC: the immediate-mode set of touch buttons, one attack and three skill buttons in
// the lower right of the 640 × 480 layout, stretched to the screen. Each asks the player's attack
// controller for a swing or a skill in every frame it is held, by any finger.

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class MobileButtonGUIC : public engine::Component {
public:
    engine::Asset<engine::Texture> attackIcon;
    engine::Asset<engine::Texture> skillIcon1;
    engine::Asset<engine::Texture> skillIcon2;
    engine::Asset<engine::Texture> skillIcon3;
    engine::vec2 nativeSize{640, 480};

    void OnGUI() override;

    static void Describe(engine::TypeBuilder<MobileButtonGUIC>& t);

private:
    engine::ObjectRef player_;
};

}  // namespace game
