/*
 * Turns the state of one tree slot into a sprite and a tint, and fills and moves a tooltip. The
 * tree pushes icon refreshes through UpdateIcon, while the tooltip is driven by the two methods
 * registered for calling by name. The per-frame update does nothing but keep a visible tooltip at
 * the pointer. The texts and pictures come from this component's own fields; the slot contributes
 * only its locked and learned flags.
 */
#include "hud/SkillButtonCanvasC.h"

#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/SkillTreeCanvasC.h"

namespace game {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kNotLearned{0.5f, 0.5f, 0.5f, 1};
constexpr engine::vec2 kTooltipOffset{7, 0};
}  // namespace

void SkillButtonCanvasC::Describe(engine::TypeBuilder<SkillButtonCanvasC>& t) {
    using C = SkillButtonCanvasC;
    t.Field("buttonId", &C::buttonId)
        .Field("iconImageObj", &C::iconImageObj)
        .Field("icon", &C::icon)
        .Field("iconLocked", &C::iconLocked)
        .Field("skillName", &C::skillName)
        .Field("description", &C::description)
        .Field("description2", &C::description2)
        .Field("description3", &C::description3)
        .Field("skillTree", &C::skillTree)
        .Field("tooltip", &C::tooltip)
        .Field("tooltipIcon", &C::tooltipIcon)
        .Field("tooltipName", &C::tooltipName)
        .Field("tooltipText1", &C::tooltipText1)
        .Field("tooltipText2", &C::tooltipText2)
        .Field("tooltipText3", &C::tooltipText3)
        .Method("UpdateIcon", &C::UpdateIcon)
        .Method("ShowSkillTooltip", &C::ShowSkillTooltip)
        .Method("HideTooltip", &C::HideTooltip);
}

void SkillButtonCanvasC::Start() {
    Tree();
}

SkillTreeCanvasC* SkillButtonCanvasC::Tree() {
    // Looked up on first use and then kept, so UpdateIcon also works when the tree calls it before
    // this button's Start has run. A failed lookup is tried again on the next call.
    if (!skillTree) skillTree = transform().root().gameObject().GetComponent<SkillTreeCanvasC>();
    return skillTree.get();
}

void SkillButtonCanvasC::UpdateIcon() {
    engine::ui::Image* image = iconImageObj.get();
    const SkillTreeCanvasC* tree = Tree();
    const SkillSlot* s = tree ? tree->Slot(buttonId) : nullptr;
    if (!image || !s) return;
    // The tint is reset first, since a gray left from the unlearned state would otherwise stay
    // once the skill is learned.
    image->color = kWhite;
    // Locked wins over learned: a slot with both flags set still shows the locked sprite.
    if (s->locked) {
        image->sprite = iconLocked;
        return;
    }
    image->sprite = icon;
    if (!s->learned) image->color = kNotLearned;
}

void SkillButtonCanvasC::ShowSkillTooltip() {
    // The tooltip's parts are optional and filled one by one, before the object is switched on.
    if (!tooltip) return;
    if (tooltipIcon) tooltipIcon->sprite = icon;
    if (tooltipName) tooltipName->text = skillName;
    if (tooltipText1) tooltipText1->text = description;
    if (tooltipText2) tooltipText2->text = description2;
    if (tooltipText3) tooltipText3->text = description3;
    tooltip->SetActive(true);
}

void SkillButtonCanvasC::HideTooltip() {
    if (tooltip) tooltip->SetActive(false);
}

void SkillButtonCanvasC::Update() {
    engine::GameObject* tip = tooltip.get();
    // Skips the component lookups below while no tooltip is visible.
    if (!tip || !tip->activeInHierarchy()) return;
    auto* element = tip->GetComponent<engine::ui::UiElement>();
    auto* canvas = tip->GetComponentInParent<engine::ui::Canvas>();
    const auto* gui = world().Get<engine::Gui>();
    if (element && canvas && gui) canvas->MoveTo(*element, gui->pointer().position + kTooltipOffset);
}

}  // namespace game
