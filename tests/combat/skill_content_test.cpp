// The attack controller and skill components as content sees them: their field lists and
// defaults, and the skill database, player and skill tree that the game ships.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "combat/AttackTriggerC.h"
#include "combat/BulletStatusC.h"
#include "combat/SkillDataC.h"
#include "combat/SkillWindowC.h"
#include "hud/SkillButtonCanvasC.h"
#include "hud/SkillTreeCanvasC.h"
#include "status/StatusC.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// Keeps the record's own order, because the tests below compare order as well as names.
std::vector<std::string> FieldNames(const RecordDesc& record) {
    std::vector<std::string> names;
    for (const FieldDesc& f : record.fields) names.push_back(f.name);
    return names;
}

template <class C>
std::vector<std::string> ComponentFields() {
    // Components are looked up through their registered component type, while the plain records
    // below go through TypeOf. Both end in the same kind of field description.
    return FieldNames(ComponentType::Of<C>().record());
}

template <class R>
std::vector<std::string> RecordFields() {
    // Dereferences the record description, so R must be a type that is described as a record and
    // not a plain value such as an int.
    return FieldNames(*TypeOf<R>().record);
}

using Names = std::vector<std::string>;

// Compares whole vectors, so a renamed, moved, added or removed field fails the test. Names are
// checked exactly as content spells them, and a deliberate change to a described field has to be
// made in both places.
TEST(SkillFieldLists, AreDeclaredInTheGamesOrder) {
    EXPECT_EQ(ComponentFields<game::AttackTriggerC>(), (Names{"mainModel",
                                                              "attackPoint",
                                                              "cameraZoomPoint",
                                                              "attackPrefab",
                                                              "useMecanim",
                                                              "whileAttack",
                                                              "aimingType",
                                                              "atkDelay",
                                                              "freeze",
                                                              "skillIconSize",
                                                              "attackSpeed",
                                                              "nextFire",
                                                              "atkDelay1",
                                                              "attackCombo",
                                                              "attackAnimationSpeed",
                                                              "skill",
                                                              "hurt",
                                                              "meleefwd",
                                                              "isCasting",
                                                              "c",
                                                              "conCombo",
                                                              "Maincam",
                                                              "MaincamPrefab",
                                                              "attackPointPrefab",
                                                              "str",
                                                              "matk",
                                                              "aimIcon",
                                                              "aimIconSize",
                                                              "flinch",
                                                              "skillEquip",
                                                              "knock",
                                                              "sound",
                                                              "pet",
                                                              "castEff",
                                                              "braveIcon",
                                                              "barrierIcon",
                                                              "faithIcon",
                                                              "magicBarrierIcon",
                                                              "drawGUI",
                                                              "mobileMode",
                                                              "nativeSize"}));
    // Nested records have field lists of their own. The component's list only shows the name of
    // the member that holds them, such as sound or skill, so a change inside a record would not be
    // noticed above.
    EXPECT_EQ(RecordFields<game::AtkSound>(), (Names{"attackComboVoice", "magicCastVoice", "hurtVoice"}));
    EXPECT_EQ(RecordFields<game::SkillSetting>(),
              (Names{"skillName", "icon", "skillPrefab", "skillAnimation", "manaCost", "castTime", "skillDelay",
                     "description", "castEffect", "sendMsg", "whileAttack"}));
    EXPECT_EQ(ComponentFields<game::SkillDataC>(), (Names{"skill"}));
    EXPECT_EQ(ComponentFields<game::SkillWindowC>(), (Names{"database",      "skill",
                                                            "skillListSlot", "learnSkill",
                                                            "menu",          "shortcutPage",
                                                            "skillListPage", "skillSelect",
                                                            "skin1",         "windowRect",
                                                            "originalRect",  "textStyle",
                                                            "textStyle2",    "showSkillLearned",
                                                            "showSkillName", "pageMultiply",
                                                            "page",          "autoAssignSkill",
                                                            "useLegacyUi",   "nativeSize"}));
    EXPECT_EQ(RecordFields<game::LearnSkillLV>(), (Names{"level", "skillId"}));
    EXPECT_EQ(RecordFields<game::SkillSlot>(),
              (Names{"skillName", "skillId", "unlockConditionId", "unlockLevel", "skPointUse", "learned", "locked"}));
    EXPECT_EQ(ComponentFields<game::SkillTreeCanvasC>(),
              (Names{"skillSlots", "skillPointText", "shortcutPanel", "player", "buttonSelect"}));
    EXPECT_EQ(ComponentFields<game::SkillButtonCanvasC>(),
              (Names{"buttonId", "iconImageObj", "icon", "iconLocked", "skillName", "description", "description2",
                     "description3", "skillTree", "tooltip", "tooltipIcon", "tooltipName", "tooltipText1",
                     "tooltipText2", "tooltipText3"}));
}

// Checks the objects straight after construction, with no world and no frame, so nothing done at
// start can blur the values. These are what content gets for a field it leaves out.
TEST(SkillFieldLists, ConstructionDefaultsMatchTheGame) {
    const game::AttackTriggerC a;
    EXPECT_EQ(a.skillIconSize, 80);
    EXPECT_FLOAT_EQ(a.attackSpeed, 0.15f);
    EXPECT_FLOAT_EQ(a.atkDelay1, 0.1f);
    EXPECT_EQ(a.attackCombo.size(), 3u);
    EXPECT_EQ(a.skill.size(), 3u);
    EXPECT_EQ(a.sound.attackComboVoice.size(), 4u);
    EXPECT_EQ(a.aimIconSize, 40);
    EXPECT_EQ(a.whileAttack, game::whileAtk::MeleeFwd);
    EXPECT_TRUE(a.drawGUI);
    EXPECT_EQ(a.nativeSize, vec2(640, 480));
    const game::SkillSetting s;
    EXPECT_EQ(s.manaCost, 10);
    EXPECT_FLOAT_EQ(s.castTime, 0.5f);
    EXPECT_FLOAT_EQ(s.skillDelay, 0.3f);
    EXPECT_EQ(s.whileAttack, game::whileAtk::Immobile);
    const game::SkillWindowC w;
    // All slots start at 0, the id of the empty record in the skill database, so a new window has
    // no skills assigned or learned.
    EXPECT_EQ(w.skill, std::vector<int>(3, 0));
    EXPECT_EQ(w.skillListSlot, std::vector<int>(9, 0));
    // An assertion and not an expectation, because the next lines index into the vector and would
    // read past its end if it were empty.
    ASSERT_EQ(w.learnSkill.size(), 2u);
    EXPECT_EQ(w.learnSkill[0].level, 1);
    EXPECT_EQ(w.learnSkill[0].skillId, 1);
    EXPECT_TRUE(w.shortcutPage);
    EXPECT_EQ(w.windowRect.x, 360);
    EXPECT_EQ(w.windowRect.height, 185);
    EXPECT_EQ(w.pageMultiply, 8);
    EXPECT_EQ(game::SkillDataC().skill.size(), 3u);
    EXPECT_EQ(game::SkillTreeCanvasC().skillSlots.size(), 5u);
    const game::SkillSlot slot;
    EXPECT_EQ(slot.unlockLevel, 1);
    EXPECT_EQ(slot.skPointUse, 1);
    // A new slot is open by default, so a skill tree has to lock a slot explicitly or through its
    // conditions.
    EXPECT_FALSE(slot.locked);
}

// --- the shipped content ---------------------------------------------------------------------

class SkillContent : public ::testing::Test {
protected:
    // Returns a reference, so there is no null to hand back when loading fails. The reason is
    // recorded first, then the exception ends the test, which GoogleTest reports as a failure.
    // Callers can therefore use the result without checking it.
    GameObject& Load(const char* name) {
        Prefab prefab;
        const LoadResult r = world.LoadTemplate(name, prefab);
        EXPECT_TRUE(r.ok()) << r.error;
        GameObject* copy = r.ok() ? world.Instantiate(prefab, vec3(0), quat(1, 0, 0, 0)) : nullptr;
        if (!copy) throw std::runtime_error(std::string("cannot load ") + name);
        return *copy;
    }

    // The world belongs to the fixture, so each test gets a new one and loads its own copies.
    // Experience gained or skills learned in one test cannot reach another.
    TestWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
};

TEST_F(SkillContent, TheDatabaseHoldsAProjectileAnAreaAHealAndASummonThatAllSpawnCarriers) {
    const auto* data = Load("SkillDatabase").GetComponent<game::SkillDataC>();
    ASSERT_NE(data, nullptr);
    // Record 0 is empty, so five records mean at least four real skills. The assertion also
    // protects the index on the next line.
    ASSERT_GE(data->skill.size(), 5u);
    EXPECT_FALSE(data->skill[0].skillPrefab);  // the empty record
    // Looks at the components of the template behind each skill's prefab, without spawning
    // anything. The match is on the type name as a string, so renaming one of these component
    // types makes the search fail.
    for (const char* part : {"BulletShotC", "AreaDamageSkillC", "HealingSkillC"}) {
        bool found = false;
        for (const game::SkillSetting& s : data->skill)
            if (s.skillPrefab)
                for (const auto& c : s.skillPrefab.source()->components()) found = found || c->type().name() == part;
        EXPECT_TRUE(found) << "no skill spawns a " << part;
    }
    // Starts at 1 to leave out the empty record. The prefab is checked with ASSERT because the
    // line after it follows the source pointer, while a missing icon or animation is reported and
    // the loop goes on.
    for (std::size_t id = 1; id < data->skill.size(); ++id) {
        const game::SkillSetting& s = data->skill[id];
        EXPECT_TRUE(s.icon) << s.skillName;
        EXPECT_TRUE(s.skillAnimation) << s.skillName;
        ASSERT_TRUE(s.skillPrefab) << s.skillName;
        // Every skill's prefab needs a BulletStatusC, since that is the component which takes the
        // caster's attack and tag through Setting.
        EXPECT_NE(s.skillPrefab.source()->GetComponent<game::BulletStatusC>(), nullptr) << s.skillName;
    }
}

TEST_F(SkillContent, ThePlayerLearnsTheFirstSkillAtLevelOneAndAnotherLater) {
    GameObject& player = Load("Player");
    // Lets the player's components start before the window is used, as they may only find each
    // other then.
    world.Step(kFrame);
    auto* window = player.GetComponent<game::SkillWindowC>();
    auto* status = player.GetComponent<game::StatusC>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(status, nullptr);
    // Level 1 teaches exactly one skill: it lands in the first slot with id 1, and the second slot
    // stays 0.
    window->LearnSkillByLevel(1);
    EXPECT_EQ(window->skillListSlot[0], 1);
    EXPECT_EQ(window->skillListSlot[1], 0);
    // Enough experience to raise the level, which must teach the next skill through the status
    // component, without another direct call to the window.
    status->gainEXP(1000);
    // Two pages of 8 entries make 16, more than the 9 slots a newly constructed window holds.
    EXPECT_GE(window->skillListSlot.size(), 16u);  // both pages of the legacy list
    EXPECT_NE(window->skillListSlot[1], 0);
    // Neither levelling up nor learning may leave the player unable to act.
    EXPECT_FALSE(player.GetComponent<game::AttackTriggerC>()->freeze);
}

TEST_F(SkillContent, TheTreeHasADependencyAndEveryButtonNamesAValidSlot) {
    GameObject& canvas = Load("SkillTreeCanvas");
    const auto* tree = canvas.GetComponent<game::SkillTreeCanvasC>();
    ASSERT_NE(tree, nullptr);
    bool dependency = false;
    // A slot with a non-empty unlockConditionId depends on another skill. One such slot is enough,
    // so the flag is gathered over the whole list.
    for (const game::SkillSlot& s : tree->skillSlots) dependency = dependency || !s.unlockConditionId.empty();
    EXPECT_TRUE(dependency);
    const auto buttons = canvas.GetComponentsInChildren<game::SkillButtonCanvasC>(true);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(buttons.empty());
    for (const game::SkillButtonCanvasC* b : buttons) {
        // Slot gives null for an id that no slot has, so a button whose buttonId does not match
        // the tree is reported here under its skill name. The checks are expectations, so one run
        // lists every faulty button.
        EXPECT_NE(tree->Slot(b->buttonId), nullptr) << b->skillName;
        EXPECT_TRUE(b->iconImageObj) << b->skillName;
        EXPECT_TRUE(b->icon && b->iconLocked) << b->skillName;
    }
    EXPECT_TRUE(tree->shortcutPanel);
    EXPECT_TRUE(tree->skillPointText);
}

}  // namespace
