#pragma once
// ShowTipC: a help picture in the upper right of the 640 × 480 virtual screen, shown when the
// scene starts; the key "h" hides and shows it.

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

class ShowTipC : public engine::Component {
public:
    engine::Asset<engine::Texture> tip;
    bool show = true;
    engine::vec2 nativeSize{640, 480};

    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<ShowTipC>& t);
};

}  // namespace game
