#pragma once
// SkillButtonCanvasC: one skill button of the canvas skill tree. It shows its tree slot's state
// (the locked sprite; the icon, gray until learned) and, while the pointer is over it, a tooltip
// with the skill's icon, name and three lines of description that follows the pointer.

#include <string>

#include "engine/core/Assets.h"
#include "engine/gui/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SkillTreeCanvasC;

class SkillButtonCanvasC : public engine::Component {
public:
    int buttonId = 0;  // index into the tree's skillSlots
    engine::Ref<engine::ui::Image> iconImageObj;
    engine::Asset<engine::Texture> icon;
    engine::Asset<engine::Texture> iconLocked;
    std::string skillName;
    std::string description;
    std::string description2;
    std::string description3;
    engine::Ref<SkillTreeCanvasC> skillTree;  // found at the root of the hierarchy when not set
    engine::ObjectRef tooltip;
    engine::Ref<engine::ui::Image> tooltipIcon;
    engine::Ref<engine::ui::Text> tooltipName;
    engine::Ref<engine::ui::Text> tooltipText1;
    engine::Ref<engine::ui::Text> tooltipText2;
    engine::Ref<engine::ui::Text> tooltipText3;

    /// Shows the state of the tree slot `buttonId`.
    void UpdateIcon();
    void ShowSkillTooltip();
    void HideTooltip();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<SkillButtonCanvasC>& t);

private:
    SkillTreeCanvasC* Tree();
};

}  // namespace game
