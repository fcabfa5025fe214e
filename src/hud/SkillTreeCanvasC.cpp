/*
 * Keeps the learned and locked flags of the skill slots in step with the player's level and
 * learned skills, and passes clicks on to learning or shortcut placement. Showing the canvas or
 * learning a skill runs the same sequence: refresh the learned flags, unlock what is now allowed,
 * then redraw the buttons, which read those flags. Placement takes two steps linked by
 * `buttonSelect`: a click on a learned skill stores it and opens the panel, and SetSlot later uses
 * it. The player's components are fetched anew for each operation, and without a player these
 * operations do nothing.
 */
#include "hud/SkillTreeCanvasC.h"

#include <algorithm>
#include <cstddef>

#include "combat/SkillWindowC.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/SkillButtonCanvasC.h"
#include "status/StatusC.h"

namespace game {

namespace {

/// Whether `object` shows as far as the objects between it and `root` are concerned. The
/// canvas being switched on tells its components before its children become active, so the
/// children's own flags are what counts.
bool ShownBelow(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        // Tested before the root comparison, so the root's own flag counts as well.
        if (!t->gameObject().activeSelf()) return false;
        if (&t->gameObject() == &root) return true;
    }
    return true;
}

}  // namespace

void SkillSlot::Describe(engine::TypeBuilder<SkillSlot>& t) {
    t.Field("skillName", &SkillSlot::skillName)
        .Field("skillId", &SkillSlot::skillId)
        .Field("unlockConditionId", &SkillSlot::unlockConditionId)
        .Field("unlockLevel", &SkillSlot::unlockLevel)
        .Field("skPointUse", &SkillSlot::skPointUse)
        .Field("learned", &SkillSlot::learned)
        .Field("locked", &SkillSlot::locked);
}

void SkillTreeCanvasC::Describe(engine::TypeBuilder<SkillTreeCanvasC>& t) {
    using C = SkillTreeCanvasC;
    t.Field("skillSlots", &C::skillSlots)
        .Field("skillPointText", &C::skillPointText)
        .Field("shortcutPanel", &C::shortcutPanel)
        .Field("player", &C::player)
        .Field("buttonSelect", &C::buttonSelect)
        .Method("CheckLearnedSkill", &C::CheckLearnedSkill)
        .Method("CheckUnlockSkill", &C::CheckUnlockSkill)
        .Method("UpdateSkillButton", &C::UpdateSkillButton)
        .Method("ButtonSkillClick", &C::ButtonSkillClick)
        .Method("LearnSkill", &C::LearnSkill)
        .Method("ShowShortcutSetting", &C::ShowShortcutSetting)
        .Method("SetSlot", &C::SetSlot)
        .Method("CloseMenu", &C::CloseMenu);
}

const SkillSlot* SkillTreeCanvasC::Slot(int buttonId) const {
    // Both bounds are checked because ids come from button fields and from calls by name; callers
    // rely on null for a bad id.
    return buttonId >= 0 && buttonId < static_cast<int>(skillSlots.size()) ? &skillSlots[buttonId] : nullptr;
}

void SkillTreeCanvasC::OnEnable() {
    // Must precede the button refresh, or the icons would show the flags from before this check.
    CheckUnlockSkill();
    UpdateSkillButton();
}

void SkillTreeCanvasC::Update() {
    const StatusC* status = PlayerStatus();
    if (!status || !skillPointText) return;
    std::string points = std::to_string(status->skillPoint);
    // The text is replaced only when the number has changed, although the check runs every frame.
    if (skillPointText->text != points) skillPointText->text = std::move(points);
}

void SkillTreeCanvasC::CheckLearnedSkill() {
    const SkillWindowC* window = Window();
    if (!window) return;
    // Slots with skill id 0 are passed over and keep whatever learned flag they were given.
    for (SkillSlot& s : skillSlots)
        if (s.skillId > 0) s.learned = window->HaveSkill(s.skillId);
}

void SkillTreeCanvasC::CheckUnlockSkill() {
    const SkillWindowC* window = Window();
    const StatusC* status = PlayerStatus();
    if (!window || !status) return;
    CheckLearnedSkill();
    for (SkillSlot& s : skillSlots) {
        // Counts the listed conditions that are met. With conditions {3, 5} and only skill 3
        // learned, 1 of 2 is met and the slot stays as it was; an empty list gives 0 of 0, so the
        // level alone decides.
        const auto met = std::count_if(s.unlockConditionId.begin(), s.unlockConditionId.end(),
                                       [&](int id) { return window->HaveSkill(id); });
        if (s.unlockLevel <= status->level && static_cast<std::ptrdiff_t>(s.unlockConditionId.size()) <= met)
            s.locked = false;
    }
}

void SkillTreeCanvasC::UpdateSkillButton() {
    // A button skipped here keeps its old icon until a later refresh finds it shown.
    for (SkillButtonCanvasC* button : gameObject().GetComponentsInChildren<SkillButtonCanvasC>(true))
        if (button->enabled() && ShownBelow(button->gameObject(), gameObject())) button->UpdateIcon();
}

void SkillTreeCanvasC::ButtonSkillClick(int buttonId) {
    const SkillSlot* s = Slot(buttonId);
    // A locked slot ignores the click whether or not its skill is learned.
    if (!player || !s || s->locked) return;
    if (s->learned) {
        // Remembered for SetSlot, which is given only the shortcut number and not the skill.
        buttonSelect = buttonId;
        ShowPanelAtPointer();
        return;
    }
    LearnSkill(buttonId);
}

void SkillTreeCanvasC::LearnSkill(int buttonId) {
    const SkillSlot* s = Slot(buttonId);
    StatusC* status = PlayerStatus();
    SkillWindowC* window = Window();
    if (!s || !status || !window) return;
    // A price equal to the remaining points is accepted: 2 points buy a skill costing 2 and leave
    // 0.
    if (s->skPointUse > status->skillPoint) {
        world().log().Info("Not enough Skill Point");
        return;
    }
    status->skillPoint -= s->skPointUse;
    window->AddSkill(s->skillId);
    // Run after the skill is added, so slots that depend on it can unlock in the same click.
    CheckUnlockSkill();
    UpdateSkillButton();
}

void SkillTreeCanvasC::ShowShortcutSetting() {
    ShowPanelAtPointer();
}

void SkillTreeCanvasC::SetSlot(int slot) {
    // The panel closes first, even if no window or valid selection is found and nothing gets
    // assigned.
    if (shortcutPanel) shortcutPanel->SetActive(false);
    const SkillSlot* s = Slot(buttonSelect);
    if (SkillWindowC* window = Window(); window && s) window->AssignSkillByID(slot, s->skillId);
}

void SkillTreeCanvasC::CloseMenu() {
    ResumeFromWindow(world());
    gameObject().SetActive(false);
}

void SkillTreeCanvasC::ShowPanelAtPointer() {
    engine::GameObject* panel = shortcutPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    auto* element = panel->GetComponent<engine::ui::UiElement>();
    auto* canvas = panel->GetComponentInParent<engine::ui::Canvas>();
    const auto* gui = world().Get<engine::Gui>();
    // The panel is already active by now; if its element, canvas or the GUI is missing, it opens
    // where it last stood.
    if (element && canvas && gui) canvas->MoveTo(*element, gui->pointer().position);
}

SkillWindowC* SkillTreeCanvasC::Window() const {
    return player ? player->GetComponent<SkillWindowC>() : nullptr;
}

StatusC* SkillTreeCanvasC::PlayerStatus() const {
    return player ? player->GetComponent<StatusC>() : nullptr;
}

}  // namespace game
