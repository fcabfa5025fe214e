#pragma once
// SkillWindowC: the player's skills. It keeps the ids of the learned skills (`skillListSlot`, in
// order of learning, 0 for a free position) and of the three shortcut slots (`skill`). Putting
// a skill into a shortcut slot copies the database record's casting fields into the same slot
// of the player's attack controller, which is what casting reads. Skills are learned from the
// level table on level-up and with skill points in the skill tree; each new one shows the line
// "You Learned  <name>" for 10.5 s of game time.
//
// It also draws the legacy skill window (a shortcut page and a skill list page), opened and
// closed by OnOffMenu and, with `useLegacyUi`, the key "k". Opening pauses the game and frees
// the pointer; it does nothing while something else holds the game paused.
//
// Ids are indexes of the skill database on `database`. An id the database lacks is refused with
// a log line rather than stored or copied.

#include <string>
#include <vector>

#include "combat/SkillDataC.h"
#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "status/LevelSkillLearner.h"

namespace engine {
class Gui;
}

namespace game {

/// One row of the level table: reaching `level` teaches skill `skillId`.
struct LearnSkillLV {
    int level = 1;
    int skillId = 1;

    static void Describe(engine::TypeBuilder<LearnSkillLV>& t) {
        t.Field("level", &LearnSkillLV::level).Field("skillId", &LearnSkillLV::skillId);
    }
};

class SkillWindowC : public engine::Component, public LevelSkillLearner {
public:
    engine::ObjectRef database;  // carries the SkillDataC
    std::vector<int> skill = std::vector<int>(3, 0);
    std::vector<int> skillListSlot = std::vector<int>(9, 0);
    std::vector<LearnSkillLV> learnSkill = std::vector<LearnSkillLV>(2);
    bool menu = false;
    bool shortcutPage = true;
    bool skillListPage = false;
    int skillSelect = 0;  // the shortcut slot being filled from the list
    engine::Asset<engine::GuiSkin> skin1;
    engine::Rect windowRect{360, 80, 360, 185};
    engine::Rect originalRect{0, 0, 0, 0};  // taken from windowRect on start
    engine::GuiStyle textStyle;
    engine::GuiStyle textStyle2;
    bool showSkillLearned = false;
    std::string showSkillName;
    int pageMultiply = 8;
    int page = 0;
    bool autoAssignSkill = false;
    bool useLegacyUi = false;
    engine::vec2 nativeSize{640, 480};

    /// Learns `id` into the first free position of the list, unless a position before it
    /// already holds it; a full list learns nothing.
    void AddSkill(int id);
    bool HaveSkill(int id) const;
    /// Learns every skill of the level table whose level is at most `lv`, in table order.
    void LearnSkillByLevel(int lv);
    /// Puts the learned skill at list position `sk` into shortcut slot `id`.
    void AssignSkill(int id, int sk);
    void AssignSkillByID(int slot, int skillId);
    /// Copies the records of every shortcut slot into the attack controller again (after a load).
    void AssignAllSkill();
    /// Opens or closes the legacy window.
    void OnOffMenu();
    engine::Routine ShowLearnedSkill(int id);
    /// Brings the window back home when it was dragged off screen.
    void ResetPosition();

    void LearnSkillsUpToLevel(int level) override { LearnSkillByLevel(level); }

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<SkillWindowC>& t);

private:
    /// The database record of `id`; null (and a log line) when there is none.
    const SkillSetting* Record(int id);
    /// Copies record `skillId` into slot `slot` of the attack controller and the shortcut list.
    bool PutInSlot(int slot, int skillId);
    void DrawShortcutPage(engine::Gui& gui);
    /// How the skill list page is cut and sized this frame.
    struct SkillListLayout {
        bool pager = false;  // learned skills beyond the first page, or a later page shown
        float height = 0;
    };
    SkillListLayout ListLayout() const;
    void DrawSkillListPage(engine::Gui& gui, const SkillListLayout& layout);
};

}  // namespace game
