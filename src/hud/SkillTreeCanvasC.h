#pragma once
// SkillTreeCanvasC: the canvas skill tree, on the root of the skill window canvas that the HUD
// creates for the player. Each tree slot names a skill of the database, the skills it depends
// on, the level it needs and its price in skill points. A slot unlocks once the player has the
// level and every skill it depends on (and never locks again); an unlocked skill is learned by
// paying its points; a learned skill, when pressed, opens the shortcut panel at the pointer to
// be put into shortcut slot 1, 2 or 3.
//
// The tree checks its slots and refreshes its buttons each time the canvas is shown. Learning
// and placing go through the player's SkillWindowC, so the tree and the legacy window share one
// list of learned skills and one set of shortcut slots.

#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SkillWindowC;
class StatusC;

/// One skill of the tree.
struct SkillSlot {
    std::string skillName{};               // editor label
    int skillId = 0;                       // 0: none
    std::vector<int> unlockConditionId{};  // skills that must all be learned first
    int unlockLevel = 1;
    int skPointUse = 1;
    bool learned = false;  // refreshed from the player's learned list
    bool locked = false;   // cleared once the conditions are met

    static void Describe(engine::TypeBuilder<SkillSlot>& t);
};

class SkillTreeCanvasC : public engine::Component {
public:
    std::vector<SkillSlot> skillSlots = std::vector<SkillSlot>(5);
    engine::Ref<engine::ui::Text> skillPointText;  // the player's unspent points
    engine::ObjectRef shortcutPanel;               // the three slot buttons
    engine::ObjectRef player;                      // set by the HUD when it creates the canvas
    int buttonSelect = 0;                          // the tree slot being placed

    void CheckLearnedSkill();
    /// Unlocks every slot whose level and dependencies the player now meets.
    void CheckUnlockSkill();
    /// Refreshes every active skill button under the canvas.
    void UpdateSkillButton();
    /// A skill button was pressed: learn an available skill, or offer a learned one for a slot.
    void ButtonSkillClick(int buttonId);
    /// Learns the skill of tree slot `buttonId` if the player has the points.
    void LearnSkill(int buttonId);
    void ShowShortcutSetting();
    /// Puts the selected skill into shortcut slot `slot` (0, 1 or 2) and hides the panel.
    void SetSlot(int slot);
    /// Resumes the game and hides the canvas.
    void CloseMenu();

    /// The tree slot `buttonId`, or null when the tree has none.
    const SkillSlot* Slot(int buttonId) const;

    void OnEnable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<SkillTreeCanvasC>& t);

private:
    SkillWindowC* Window() const;
    StatusC* PlayerStatus() const;
    void ShowPanelAtPointer();
};

}  // namespace game
