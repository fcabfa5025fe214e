/*
 * Keeps the list of learned skills and the shortcut slots, and draws the window that links them.
 * Learning fills skillListSlot; assigning goes through PutInSlot, which copies the database record
 * into the AttackTriggerC on the same object and remembers the id in skill. In the window, a click
 * on a shortcut stores its number in skillSelect and opens the list, and a click there assigns the
 * skill and returns. Opening the window pauses the game and closing it resumes, both through
 * OnOffMenu.
 */
#include "combat/SkillWindowC.h"

#include <algorithm>

#include "combat/AttackTriggerC.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

constexpr float kLearnedLineSeconds = 10.5f;
constexpr int kWindowId = 3;
constexpr engine::vec2 kShortcutPageSize{360, 185};
constexpr int kListRows = 8;
constexpr float kListPageWidth = 300;
constexpr float kListPageHeight = 555;
constexpr float kFirstRowY = 60;
// Row k starts at 60 + 60 * k, so the eighth row starts at 480, within the full page height of
// 555.
constexpr float kRowPitch = 60;
constexpr float kHighestListTop = -65;

}  // namespace

void SkillWindowC::Describe(engine::TypeBuilder<SkillWindowC>& t) {
    using C = SkillWindowC;
    t.Field("database", &C::database)
        .Field("skill", &C::skill)
        .Field("skillListSlot", &C::skillListSlot)
        .Field("learnSkill", &C::learnSkill)
        .Field("menu", &C::menu)
        .Field("shortcutPage", &C::shortcutPage)
        .Field("skillListPage", &C::skillListPage)
        .Field("skillSelect", &C::skillSelect)
        .Field("skin1", &C::skin1)
        .Field("windowRect", &C::windowRect)
        .Field("originalRect", &C::originalRect)
        .Field("textStyle", &C::textStyle)
        .Field("textStyle2", &C::textStyle2)
        .Field("showSkillLearned", &C::showSkillLearned)
        .Field("showSkillName", &C::showSkillName)
        .Field("pageMultiply", &C::pageMultiply)
        .Field("page", &C::page)
        .Field("autoAssignSkill", &C::autoAssignSkill)
        .Field("useLegacyUi", &C::useLegacyUi)
        .Field("nativeSize", &C::nativeSize)
        .Method("AddSkill", &C::AddSkill)
        .Method("HaveSkill", &C::HaveSkill)
        .Method("LearnSkillByLevel", &C::LearnSkillByLevel)
        .Method("AssignSkill", &C::AssignSkill)
        .Method("AssignSkillByID", &C::AssignSkillByID)
        .Method("AssignAllSkill", &C::AssignAllSkill)
        .Method("OnOffMenu", &C::OnOffMenu)
        .Method("ShowLearnedSkill", &C::ShowLearnedSkill)
        .Method("ResetPosition", &C::ResetPosition);
}

// --- learning ----------------------------------------------------------------------------------

void SkillWindowC::AddSkill(int id) {
    // Ids missing from the database are refused before they can reach the list; Record logs them.
    if (!Record(id)) return;
    // One pass looks for both a duplicate and a free position, which relies on learned ids
    // standing before the free ones. With {4, 7, 0}, adding 7 changes nothing and adding 9 gives
    // {4, 7, 9}. A full list is left as it is.
    for (int& position : skillListSlot) {
        if (position == id) return;
        if (position == 0) {
            position = id;
            StartRoutine(ShowLearnedSkill(id), "ShowLearnedSkill");
            return;
        }
    }
}

bool SkillWindowC::HaveSkill(int id) const {
    // Asking for id 0 answers true as long as a free position remains.
    return std::find(skillListSlot.begin(), skillListSlot.end(), id) != skillListSlot.end();
}

void SkillWindowC::LearnSkillByLevel(int lv) {
    // Rows of lower levels are tried again on every call; AddSkill ignores known ids, so a jump
    // over several levels still teaches everything in between.
    for (const LearnSkillLV& row : learnSkill)
        if (row.level <= lv) AddSkill(row.skillId);
}

engine::Routine SkillWindowC::ShowLearnedSkill(int id) {
    const SkillSetting* record = Record(id);
    if (!record) co_return;
    showSkillLearned = true;
    // The name is copied before the wait, so the record pointer is not needed once the routine
    // resumes.
    showSkillName = record->skillName;
    co_await engine::WaitSeconds(kLearnedLineSeconds);
    showSkillLearned = false;
}

// --- shortcut slots ----------------------------------------------------------------------------

void SkillWindowC::AssignSkill(int id, int sk) {
    // Here id is the shortcut slot and sk a position in the learned list; the skill id itself is
    // read from that position.
    if (sk < 0 || sk >= static_cast<int>(skillListSlot.size())) {
        world().log().Warning("SkillWindowC: the learned list has no position " + std::to_string(sk));
        return;
    }
    PutInSlot(id, skillListSlot[sk]);
}

void SkillWindowC::AssignSkillByID(int slot, int skillId) {
    // Takes the skill id directly, without asking whether it has been learned.
    PutInSlot(slot, skillId);
}

void SkillWindowC::AssignAllSkill() {
    // Writes each remembered id back into its own slot, which leaves skill unchanged but refreshes
    // the attack controller's copies from the database.
    for (int i = 0; i < static_cast<int>(skill.size()); ++i) PutInSlot(i, skill[i]);
}

bool SkillWindowC::PutInSlot(int slot, int skillId) {
    // Both the slot and the record are checked before anything is written, so a refused call
    // leaves the old assignment in place.
    if (slot < 0 || slot >= static_cast<int>(skill.size())) {
        world().log().Warning("SkillWindowC: there is no shortcut slot " + std::to_string(slot));
        return false;
    }
    const SkillSetting* record = Record(skillId);
    if (!record) return false;
    // The controller may be absent or have fewer slots; the id is then still remembered in skill,
    // only without a copy to cast from.
    if (auto* attack = gameObject().GetComponent<AttackTriggerC>();
        attack && slot < static_cast<int>(attack->skill.size()))
        CopyIntoSlot(*record, attack->skill[slot]);
    skill[slot] = skillId;
    return true;
}

// The pointer refers into the database's vector and must not be kept across a change of its size.
// Each failure is logged, whereas the drawing methods call Find directly and stay quiet.
const SkillSetting* SkillWindowC::Record(int id) {
    const auto* data = database ? database->GetComponent<SkillDataC>() : nullptr;
    if (!data) {
        world().log().Error(gameObject().name() + ".SkillWindowC: the database object has no SkillDataC");
        return nullptr;
    }
    const SkillSetting* record = data->Find(id);
    if (!record)
        world().log().Error(gameObject().name() + ".SkillWindowC: skill id " + std::to_string(id) +
                            " is not in the skill database (ids 0 to " + std::to_string(data->skill.size() - 1) + ")");
    return record;
}

// --- the legacy window -------------------------------------------------------------------------

void SkillWindowC::Start() {
    // Saved before the window can be dragged, as the place ResetPosition goes back to.
    originalRect = windowRect;
    if (autoAssignSkill) AssignAllSkill();
}

void SkillWindowC::Update() {
    if (!useLegacyUi) return;
    const auto* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::K)) OnOffMenu();
}

void SkillWindowC::OnOffMenu() {
    // Closing is handled before the pause check, because the open window has itself paused the
    // game and would otherwise refuse to close.
    if (menu) {
        menu = false;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game
    skillListPage = false;
    menu = true;
    shortcutPage = true;
    PauseForWindow(world());
}

void SkillWindowC::ResetPosition() {
    const auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    // On a screen 1280 wide, x has to lie between -70 and 1250, both excluded; y follows the same
    // rule with the height.
    const bool onScreen = windowRect.x < gui->screenWidth() - 30 && windowRect.y < gui->screenHeight() - 30 &&
                          windowRect.x > -70 && windowRect.y > -70;
    if (!onScreen) windowRect = originalRect;
}

void SkillWindowC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    // Everything below is laid out in nativeSize units, so the scaling has to come first.
    gui->ScaleToScreen(nativeSize);
    gui->skin = skin1.get();
    if (showSkillLearned)
        gui->Label({nativeSize.x / 2 - 50, 85, 400, 50}, "You Learned  " + showSkillName, &textStyle2);
    if (!menu) return;
    if (shortcutPage)
        windowRect = gui->Window(
            kWindowId, {windowRect.x, windowRect.y, kShortcutPageSize.x, kShortcutPageSize.y},
            [&](int) { DrawShortcutPage(*gui); }, "Skill");
    // Both flags are read here, after the shortcut page, because its buttons can change them.
    if (menu && skillListPage) {
        const SkillListLayout layout = ListLayout();
        // A list hanging off the bottom moves up. The full page is taller than the screen: it goes
        // as high as a window may sit (ResetPosition keeps a y above -70), which brings its last
        // row and page buttons on screen.
        const float top = std::max(kHighestListTop, std::min(windowRect.y, nativeSize.y - layout.height));
        // With a native height of 600, a full list at y 200 moves up to 45; with 480 it would need
        // -75 and stops at -65. The callback refers to the local layout, so it has to run before
        // this block ends.
        windowRect = gui->Window(
            kWindowId, {windowRect.x, top, kListPageWidth, layout.height},
            [&](int) { DrawSkillListPage(*gui, layout); }, "Skill");
    }
}

void SkillWindowC::DrawShortcutPage(engine::Gui& gui) {
    if (gui.Button({310, 2, 30, 30}, "X")) OnOffMenu();
    static const char* const kSlotNames[] = {"1", "2", "3"};
    const auto* data = database ? database->GetComponent<SkillDataC>() : nullptr;
    for (int i = 0; i < 3 && i < static_cast<int>(skill.size()); ++i) {
        // An unknown id or a missing database gives an empty button that can still be clicked to
        // choose a skill.
        const SkillSetting* record = data ? data->Find(skill[i]) : nullptr;
        const engine::Rect button{30.0f + 100 * i, 45, 80, 80};
        if (gui.Button(button, record ? engine::GuiContent(record->icon) : engine::GuiContent())) {
            // Remembers which shortcut is being filled until a row of the list is clicked.
            skillSelect = i;
            shortcutPage = false;
            skillListPage = true;
        }
        gui.Label({70.0f + 100 * i, 145, 20, 20}, kSlotNames[i]);
    }
    gui.DragWindow();
}

SkillWindowC::SkillListLayout SkillWindowC::ListLayout() const {
    // Free positions (id 0) are no skills to offer, so they get no rows; a list that fits one page
    // needs no page buttons, and its window is only as tall as its rows.
    SkillListLayout layout;
    // Stays -1 when the page has no skills; the height below then still leaves one row for the "No
    // skills learned yet" line.
    int lastRow = -1;
    for (int k = 0; k < kListRows; ++k) {
        const int position = page + k;
        if (position >= 0 && position < static_cast<int>(skillListSlot.size()) && skillListSlot[position] != 0)
            lastRow = k;
    }
    for (int position = std::max(pageMultiply, 0); position < static_cast<int>(skillListSlot.size()); ++position)
        layout.pager |= skillListSlot[position] != 0;
    // Away from the first page the buttons stay even if the later positions are empty, or there
    // would be no way back.
    layout.pager |= page != 0;
    // If the last skill on the page sits in row 2, the window is 60 + 60 * 3 = 240 tall.
    layout.height = layout.pager ? kListPageHeight : kFirstRowY + kRowPitch * static_cast<float>(std::max(lastRow, 0) + 1);
    return layout;
}

void SkillWindowC::DrawSkillListPage(engine::Gui& gui, const SkillListLayout& layout) {
    if (gui.Button({260, 2, 30, 30}, "X")) OnOffMenu();
    const auto* data = database ? database->GetComponent<SkillDataC>() : nullptr;
    bool anyRow = false;
    for (int k = 0; k < kListRows; ++k) {
        const int position = page + k;
        if (position < 0 || position >= static_cast<int>(skillListSlot.size())) break;
        // Skipped positions keep their place, since y follows k and not the number of rows drawn;
        // ListLayout measures the height the same way.
        if (skillListSlot[position] == 0) continue;
        const SkillSetting* e = data ? data->Find(skillListSlot[position]) : nullptr;
        if (!e) continue;
        anyRow = true;
        const float y = kFirstRowY + kRowPitch * static_cast<float>(k);
        if (gui.Button({30, y, 50, 50}, engine::GuiContent(e->icon, e->description))) {
            // Passes the position in the whole list, page offset included, because AssignSkill
            // looks the id up there.
            AssignSkill(skillSelect, position);
            shortcutPage = true;
            skillListPage = false;
        }
        gui.Label({95, y + 15, 140, 40}, e->skillName, &textStyle);
        gui.Label({220, y + 15, 140, 40}, "MP : " + std::to_string(e->manaCost), &textStyle);
    }
    if (!anyRow) gui.Label({30, kFirstRowY + 15, 240, 40}, "No skills learned yet", &textStyle);
    if (layout.pager) {
        // page is an offset into the list, not a page number: with pageMultiply 8, the second
        // button shows positions 8 to 15.
        if (gui.Button({220, 514, 25, 30}, "1")) page = 0;
        if (gui.Button({250, 514, 25, 30}, "2")) page = pageMultiply;
    }
    // Drawn after the rows, whose buttons supply the skill description as their tooltip.
    gui.Box({20, 20, 240, 26}, gui.tooltip());
    gui.DragWindow();
}

}  // namespace game
