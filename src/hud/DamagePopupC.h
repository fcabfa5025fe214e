#pragma once
// DamagePopupC: the floating text over a character that was hit. A carrier spawns a copy of the
// popup template at the target (ShowPopup) and sets `damage`; the text rises for `duration` seconds and the
// popup then removes itself.
//
// Drawing: at each GUI pass the popup's position is projected with the main camera; the text is
// drawn in screen pixels (GUI y grows downward) at left = x - 6, top = screen height - y - glide,
// 200 x 50, and only while the point is in front of the camera.

#include <string>

#include "common/PopupText.h"
#include "engine/gui/GuiStyle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class DamagePopupC : public engine::Component, public PopupText {
public:
    engine::vec3 targetScreenPosition{0};  // screen position of the last drawing pass
    std::string damage;                    // the text shown
    engine::GuiStyle fontStyle;            // font size and colour of the text
    float duration = 0.5f;
    int glide = 50;  // upward offset in pixels; grows while the popup lives

    void SetText(std::string text) override { damage = std::move(text); }
    void SetTextColor(engine::Color color) override { fontStyle.textColor = color; }

    void Start() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<DamagePopupC>& t);

private:
    engine::Routine Rise();
};

}  // namespace game
