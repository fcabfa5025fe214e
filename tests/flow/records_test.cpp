// The save records: key forms, what each writer writes, what each reader restores, and values
// from a store edited by hand.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/GameState.h"
#include "flow/FlowRig.h"
#include "flow/PlayerRecord.h"
#include "flow/RecordKeys.h"

namespace {

using game::PlayerParts;
using game::RecordKeys;
using game::RestoreRules;
using testing_support::FlowWorld;
using testing_support::ScratchDir;

// One expectation about key spelling. The test picks RecordKeys::Scalar for a negative index and
// RecordKeys::Element otherwise, so index 0 still means the first element of an array.
struct KeyCase {
    RecordKeys keys;
    const char* base;
    int index;  // -1: the scalar key
    const char* expected;
};

TEST(RecordKeys, EveryFamilyFormsItsKeys) {
    // A slot key ends in the slot number, after the element index: Item 3 of slot 0 is "Item30"
    // and Item 12 of slot 2 is "Item122". The stage record has no suffix, so from index 10 on it
    // puts an underscore before the index. The carried-over record has its own "Temp" prefix and
    // needs no underscore.
    const KeyCase cases[] = {
        {RecordKeys::Slot(1), "PlayerLevel", -1, "PlayerLevel1"},
        {RecordKeys::Slot(0), "Item", 3, "Item30"},
        {RecordKeys::Slot(2), "Item", 12, "Item122"},
        {RecordKeys::Slot(0), "ItemQty", 15, "ItemQty150"},
        {RecordKeys::Slot(2), "GlobalVar", 19, "GlobalVar192"},
        {RecordKeys::Stage(), "PlayerLevel", -1, "PlayerLevel"},
        {RecordKeys::Stage(), "Item", 3, "Item3"},
        {RecordKeys::Stage(), "Item", 9, "Item9"},
        {RecordKeys::Stage(), "Item", 10, "Item_10"},
        {RecordKeys::Stage(), "Questslot", 12, "Questslot_12"},
        {RecordKeys::CarriedOver(), "PlayerLevel", -1, "TempPlayerLevel"},
        {RecordKeys::CarriedOver(), "Name", -1, "TempName"},
        {RecordKeys::CarriedOver(), "ID", -1, "TempID"},
        {RecordKeys::CarriedOver(), "Item", 12, "TempItem12"},
    };
    for (const KeyCase& c : cases) {
        const std::string key = c.index < 0 ? c.keys.Scalar(c.base) : c.keys.Element(c.base, c.index);
        EXPECT_EQ(key, c.expected);
    }
}

// Without the underscore, the stage's Item 12 would be spelled "Item12", which is Item 1 of slot
// 2, and a stage save would overwrite part of a slot save. Single-digit stage indexes cannot
// clash, because a slot element key carries at least two digits.
TEST(RecordKeys, StageElementsNeverMeetSlotElements) {
    std::set<std::string> slotKeys;
    // Forty indexes per base go past the longest array the writers are shown to save (20 entries),
    // so the key forms stay apart even if an array grows up to that length.
    for (const char* base : {"Item", "ItemQty", "Equipm", "Questp", "Questslot", "Skill"})
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 40; ++i) slotKeys.insert(RecordKeys::Slot(s).Element(base, i));
    for (const char* base : {"Item", "ItemQty", "Equipm", "Questp", "Questslot", "Skill"})
        for (int i = 0; i < 40; ++i) EXPECT_EQ(slotKeys.count(RecordKeys::Stage().Element(base, i)), 0u) << base << i;
}

// The members depend on each other in declaration order: the world opens its store in the scratch
// directory, the player is made in that world, and the parts point at the player's components.
// Reordering them would use a member before it is constructed.
struct Records : ::testing::Test {
    ScratchDir dir{"records"};
    FlowWorld w{dir.path};
    engine::GameObject& player = w.MakeRecordPlayer();
    // The same parts are passed to the writers and the readers, so a test changes the live player
    // through them before a save and looks at them again after a restore.
    PlayerParts parts = PlayerParts::Of(&player);
    engine::SettingsStore& store = w.store();
};

TEST_F(Records, ASlotSaveWritesEveryKeyWithTheSlotNumber) {
    // One event variable gets a value of its own, so the GlobalVar loop below can tell whether
    // index 4 was written under the right key.
    game::GameState::Of(w).eventVar[4] = 5;
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // The x position differs for each slot (1.5, 2.5, 3.5), so the check of the plain PlayerX
        // key further down can only pass if this very save replaced the value left by the one
        // before.
        player.transform().SetPosition({1.5f + s, 2, 3});
        // Clearing the log here makes the count of two lines below cover a single save.
        w.log().Clear();
        game::WriteSlotRecord(w, store, parts, s);
        const RecordKeys k = RecordKeys::Slot(s);
        EXPECT_EQ(store.GetInt(k.Scalar("PreviousSave")), 10);
        EXPECT_EQ(store.GetString(k.Scalar("Name")), "Ann");
        EXPECT_EQ(store.GetInt(k.Scalar("PlayerID")), 1);
        // Current and maximum values differ on purpose, such as 30 health out of 170, so a writer
        // that swapped two fields would be caught.
        const std::pair<const char*, int> ints[] = {
            {"PlayerLevel", 7}, {"PlayerATK", 11},     {"PlayerDEF", 12},    {"PlayerMATK", 13}, {"PlayerMDEF", 14},
            {"PlayerEXP", 15},  {"PlayerMaxEXP", 160}, {"PlayerMaxHP", 170}, {"PlayerHP", 30},   {"PlayerMaxMP", 80},
            {"PlayerSTP", 4},   {"PlayerSKP", 2},      {"Scene", -1},
        };
        for (const auto& [base, value] : ints) EXPECT_EQ(store.GetInt(k.Scalar(base)), value) << base;
        EXPECT_EQ(store.GetInt(k.Scalar("Cash")), 900);
        for (int i = 0; i < 16; ++i) {
            // These keys are spelled out by hand instead of through RecordKeys, so a change to the
            // key form shows up here as well: Item 3 of slot 2 has to be "Item32".
            EXPECT_TRUE(store.HasKey("Item" + std::to_string(i) + std::to_string(s))) << i;
            EXPECT_TRUE(store.HasKey("ItemQty" + std::to_string(i) + std::to_string(s))) << i;
        }
        // The inventory has sixteen places, 0 to 15, so a key for index 16 would mean the writer
        // ran past the end.
        EXPECT_FALSE(store.HasKey(k.Element("Item", 16)));
        EXPECT_EQ(store.GetInt(k.Element("Item", 15)), 5);
        EXPECT_EQ(store.GetInt(k.Element("Equipm", 0)), 4);
        EXPECT_TRUE(store.HasKey(k.Element("Equipm", 7)));
        EXPECT_EQ(store.GetInt(k.Scalar("ArmoEquip")), 2);
        EXPECT_EQ(store.GetInt(k.Scalar("AccEquip")), 3);
        EXPECT_TRUE(store.HasKey(k.Scalar("SubEquip")));
        EXPECT_TRUE(store.HasKey(k.Scalar("WeaEquip")));
        EXPECT_EQ(store.GetInt(k.Scalar("QuestSize")), 20);
        EXPECT_EQ(store.GetInt(k.Element("Questp", 2)), 1);
        EXPECT_EQ(store.GetInt(k.Scalar("QuestSlotSize")), 5);
        EXPECT_EQ(store.GetInt(k.Element("Questslot", 0)), 2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(store.GetInt(k.Element("Skill", i)), i + 1);
        EXPECT_FALSE(store.HasKey(k.Element("Skill", 4)));
        for (int i = 0; i < 9; ++i) EXPECT_TRUE(store.HasKey(k.Element("SkillList", i))) << i;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(store.GetInt(k.Element("GlobalVar", i)), i == 4 ? 5 : 0);
        EXPECT_FALSE(store.HasKey(k.Element("GlobalVar", 20)));
        EXPECT_FLOAT_EQ(store.GetFloat(k.Scalar("PlayerX")), 1.5f + s);
        // PlayerX without a slot number is shared: slot saves and the stage record both write it,
        // so the latest save of either kind decides the respawn point.
        EXPECT_FLOAT_EQ(store.GetFloat("PlayerX"), 1.5f + s) << "saving moves the respawn point";
        // This has to be an ASSERT, since the next two lines index into the log and would read
        // past its end if fewer lines were there.
        ASSERT_EQ(w.log().Lines().size(), 2u);
        EXPECT_EQ(w.log().Lines()[0].text, "-1") << "the scene index is logged";
        EXPECT_EQ(w.log().Lines()[1].text, "Saved");
    }
}

TEST_F(Records, TheStageRecordHoldsOnlyItsKeysAndExactlyThreeShortcuts) {
    game::WriteStageRecord(w, store, parts);
    for (const char* key :
         {"PlayerX", "PlayerY", "PlayerZ", "PlayerLevel", "PlayerATK", "PlayerDEF", "PlayerMATK", "PlayerMDEF",
          "PlayerEXP", "PlayerMaxEXP", "PlayerMaxHP", "PlayerMaxMP", "PlayerSTP", "Skill0", "Skill1", "Skill2"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // Both stage key forms appear here: ItemQty9 has the plain index, while Item_10 and ItemQty_15
    // have the underscore.
    for (const char* key : {"Cash", "Item0", "ItemQty9", "Item_10", "ItemQty_15", "Equipm7", "WeaEquip", "ArmoEquip",
                            "QuestSize", "Questp9", "Questp_19", "QuestSlotSize", "Questslot4"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // Item10 and Questp19 are the plain spellings of two-digit stage elements and must not exist.
    // The other names are values that this record leaves out, so its reader has to keep the live
    // ones or derive them.
    for (const char* key : {"Name", "PlayerID", "PlayerHP", "PlayerSKP", "Skill3", "SkillList0", "GlobalVar0",
                            "SubEquip", "AccEquip", "Item10", "Questp19"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(w.log().Contains("Saved"));
}

TEST_F(Records, ThePlayersDeathWritesTheWholeCarriedOverRecord) {
    // The save goes through the status component's own method instead of one of the Write
    // functions. Its keys carry the "Temp" prefix, apart from the PreviousSave marker, which stays
    // plain.
    parts.status->SaveData();
    EXPECT_EQ(store.GetInt("PreviousSave"), 10);
    EXPECT_EQ(store.GetString("TempName"), "Ann");
    EXPECT_EQ(store.GetInt("TempID"), 1);
    EXPECT_EQ(store.GetInt("TempPlayerSKP"), 2);
    EXPECT_EQ(store.GetInt("TempCash"), 900);
    EXPECT_EQ(store.GetInt("TempItem15"), 5);
    EXPECT_EQ(store.GetInt("TempItemQty0"), 3);
    EXPECT_EQ(store.GetInt("TempEquipm0"), 4);
    EXPECT_EQ(store.GetInt("TempAccEquip"), 3);
    EXPECT_TRUE(store.HasKey("TempSubEquip"));
    EXPECT_EQ(store.GetInt("TempQuestSize"), 20);
    EXPECT_EQ(store.GetInt("TempQuestslot0"), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store.GetInt("TempSkill" + std::to_string(i)), i + 1);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(store.HasKey("TempSkillList" + std::to_string(i))) << i;
    // Health, position, scene and event variables are not part of what survives a death. The
    // reader for this record fills health from the restored maximum instead, as the table of
    // readers below shows.
    for (const char* key : {"TempPlayerHP", "TempPlayerX", "TempScene", "TempGlobalVar0"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(Records, TheStageRecordLeavesEverySlotRecordAlone) {
    // All three slots are saved first, from the original items, so that anything the later stage
    // save overwrites would show as a changed value.
    for (int s = 0; s < 3; ++s) game::WriteSlotRecord(w, store, parts, s);
    parts.inventory->itemSlot.assign(16, 1);  // the stage record now holds other items everywhere
    parts.inventory->itemQuantity.assign(16, 9);
    // Thirteen entries reach indexes 10, 11 and 12. Spelled plainly, those would be Questslot10,
    // Questslot11 and Questslot12, which are entry 1 of slots 0, 1 and 2.
    parts.quests->questSlot = std::vector<int>(13, 3);
    game::WriteStageRecord(w, store, parts);
    for (int s = 0; s < 3; ++s) {
        const RecordKeys k = RecordKeys::Slot(s);
        EXPECT_EQ(store.GetInt(k.Element("Item", 0)), 2) << s;
        // Entry 1 is the one at risk: the slots saved a 0 there, while the stage holds item 1 in
        // every place, so a clash would turn this 0 into a 1.
        EXPECT_EQ(store.GetInt(k.Element("Item", 1)), 0) << "Item1" << s << " is not the stage's Item1" << s;
        EXPECT_EQ(store.GetInt(k.Element("ItemQty", 1)), 0) << s;
        EXPECT_EQ(store.GetInt(k.Element("Questslot", 1)), 0) << s;
    }
    // The live arrays are emptied before the restore, so the values checked below must come from
    // the store. Index 12 shows that the reader uses the same underscore form as the writer, and
    // the cleared quest list must regain its saved length of 13.
    parts.inventory->itemSlot.assign(16, 0);
    parts.quests->questSlot.clear();
    game::RestoreRecord(w, store, RecordKeys::Stage(), RestoreRules::Stage(), parts);
    EXPECT_EQ(parts.inventory->itemSlot[12], 1);
    EXPECT_EQ(parts.inventory->itemQuantity[12], 9);
    EXPECT_EQ(parts.quests->questSlot, std::vector<int>(13, 3));
}

/// The player's state after a reader: what the table of readers says each one restores.
struct RestoreCase {
    const char* name;
    RecordKeys keys;
    RestoreRules rules;
    // An expected value equals the saved one where the reader restores the field, and the one set
    // by scramble where it leaves the field alone. Health and mana can also come from the restored
    // maximum: 200 and 90.
    const char* expectedName;
    int expectedId;
    int expectedSkp;
    int expectedHealth;
    int expectedMana;
    int expectedShortcut3;
    int expectedList0;
    int expectedEventVar;
    int expectedSubWeapon;
};

TEST_F(Records, EachReaderRestoresWhatItsRecordHolds) {
    // Saved: a level-9 "Bo" with 40 of 200 health; the live player then differs in every field.
    auto saveAll = [&] {
        auto& s = *parts.status;
        s.characterName = "Bo";
        s.characterId = 2;
        s.level = 9;
        s.maxHealth = 200;
        s.health = 40;
        s.maxMana = 90;
        s.skillPoint = 6;
        parts.inventory->cash = 1234;
        parts.inventory->subWeaponEquip = 5;
        parts.skills->skill = {3, 3, 3, 3};
        parts.skills->skillListSlot[0] = 5;
        game::GameState::Of(w).eventVar[1] = 7;
        // The three records are written from one and the same state, so differences between the
        // cases below come from the readers and from what each record holds, not from the saved
        // player.
        game::WriteSlotRecord(w, store, parts, 1);
        game::WriteStageRecord(w, store, parts);
        s.SaveData();
    };
    // Runs before each case, so a value restored by the previous reader cannot make the next one
    // pass.
    auto scramble = [&] {
        auto& s = *parts.status;
        s.characterName = "Live";
        s.characterId = 0;
        s.level = 1;
        s.maxHealth = 100;
        s.health = 100;
        s.maxMana = 50;
        s.mana = 50;
        s.skillPoint = 0;
        parts.inventory->cash = 1;
        parts.inventory->subWeaponEquip = 0;
        // Three entries differ from the 20 that were saved, so the size check below proves that
        // the reader resizes the array.
        parts.quests->questProgress.assign(3, 0);
        parts.skills->skill = {1, 1, 1, 1};
        parts.skills->skillListSlot[0] = 1;
        game::GameState::Of(w).eventVar[1] = 0;
    };
    saveAll();
    // The two slot readers differ only in health: continuing fills it to 200, while the menu keeps
    // the saved 40. Both leave the live character id of 0, although the slot record holds a
    // PlayerID. The carried-over reader does restore the id, but stops after three shortcuts even
    // though that record holds four.
    const RestoreCase cases[] = {
        {"slot, continue", RecordKeys::Slot(1), RestoreRules::SlotContinue(), "Bo", 0, 6, 200, 90, 3, 5, 7, 5},
        {"slot, menu", RecordKeys::Slot(1), RestoreRules::SlotMenu(), "Bo", 0, 6, 40, 90, 3, 5, 7, 5},
        {"stage", RecordKeys::Stage(), RestoreRules::Stage(), "Live", 0, 0, 200, 90, 1, 1, 0, 0},
        {"carried over", RecordKeys::CarriedOver(), RestoreRules::CarriedOver(), "Bo", 2, 6, 200, 90, 1, 5, 0, 5},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        scramble();
        game::RestoreRecord(w, store, c.keys, c.rules, parts);
        const auto& s = *parts.status;
        EXPECT_EQ(s.characterName, c.expectedName);
        EXPECT_EQ(s.characterId, c.expectedId);
        EXPECT_EQ(s.level, 9);
        EXPECT_EQ(s.maxHealth, 200);
        EXPECT_EQ(s.skillPoint, c.expectedSkp);
        EXPECT_EQ(s.health, c.expectedHealth);
        EXPECT_EQ(s.mana, c.expectedMana);
        EXPECT_EQ(parts.skills->skill[0], 3);
        EXPECT_EQ(parts.skills->skill[3], c.expectedShortcut3) << "the stage and retry readers restore three";
        EXPECT_EQ(parts.skills->skillListSlot[0], c.expectedList0);
        EXPECT_EQ(game::GameState::Of(w).eventVar[1], c.expectedEventVar);
        EXPECT_EQ(parts.inventory->cash, 1234);
        EXPECT_EQ(parts.inventory->itemSlot[0], 2);
        EXPECT_EQ(parts.inventory->armorEquip, 2);
        EXPECT_EQ(parts.inventory->subWeaponEquip, c.expectedSubWeapon);
        EXPECT_EQ(parts.quests->questProgress.size(), 20u) << "the quest arrays take the saved length";
        EXPECT_EQ(parts.quests->questSlot[0], 2);
    }
}

// A restore does not stop when the record is missing. Absent keys read as zero or empty text and
// replace the live values, so the level drops from 7 to 0. Code that must not wipe the player has
// to find out first whether a record exists.
TEST_F(Records, AFreshStoreReadsAsZeroes) {
    game::RestoreRecord(w, store, RecordKeys::Slot(0), RestoreRules::SlotMenu(), parts);
    EXPECT_EQ(parts.status->level, 0);
    EXPECT_EQ(parts.status->characterName, "");
    EXPECT_EQ(parts.skills->skill[0], 0);
    EXPECT_EQ(game::ReadRespawnPoint(store), engine::vec3(0, 0, 0));
}

TEST_F(Records, ASavedQuestSizeOfZeroGivesAnEmptyQuestArray) {
    game::WriteSlotRecord(w, store, parts, 0);
    // Zero is accepted as a real length: the array shrinks from 20 entries to none instead of
    // keeping its old size.
    store.SetInt("QuestSize0", 0);
    // Questslot00 is entry 0 of slot 0, which held quest 2. Clearing it keeps the record from
    // naming a quest while the progress array is empty.
    store.SetInt("Questslot00", 0);
    game::RestoreRecord(w, store, RecordKeys::Slot(0), RestoreRules::SlotMenu(), parts);
    EXPECT_TRUE(parts.quests->questProgress.empty());
}

// One stored key, the bad value put there, and the piece of log text that its refusal must produce
// exactly once.
struct EditCase {
    const char* key;
    int value;
    const char* logged;
};

TEST_F(Records, HandEditedLengthsAndIdsAreRefusedWithALogLine) {
    const EditCase cases[] = {
        {"QuestSize0", 2'000'000'000, "QuestSize0 holds 2000000000, not a length"},
        {"QuestSlotSize0", -3, "QuestSlotSize0 holds -3, not a length"},
        {"Questslot00", 77, "Questslot00 holds quest id 77"},
        {"Item00", 600, "Item00 holds item id 600"},
        {"ItemQty00", -5, "hold item 2 x -5"},
        {"Equipm00", -1, "Equipm00 holds item id -1"},
        {"ArmoEquip0", 9, "ArmoEquip0 holds item id 9"},
        {"Cash0", -20, "Cash0 holds -20"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from a freshly written record, which also replaces the value edited by
        // the case before. The writer saves the live player, so the lines at the end of the loop
        // matter: damage left in the player would end up in the next record.
        game::WriteSlotRecord(w, store, parts, 0);
        store.SetInt(c.key, c.value);
        w.log().Clear();
        game::RestoreRecord(w, store, RecordKeys::Slot(0), RestoreRules::SlotMenu(), parts);
        EXPECT_EQ(w.log().Count(c.logged), 1u);
        // A refused length must never reach the array: two billion entries would ask for gigabytes
        // of memory. The check allows any size up to the original 20, so it does not fix what a
        // refused length falls back to.
        EXPECT_LE(parts.quests->questProgress.size(), 20u);
        EXPECT_LE(parts.quests->questSlot.size(), 5u);
        EXPECT_GE(parts.inventory->itemQuantity[0], 0);
        EXPECT_GE(parts.inventory->cash, 0);
        EXPECT_LT(parts.inventory->armorEquip, 6);
        // Put the live player back for the next case.
        parts.quests->questProgress.assign(20, 0);
        parts.quests->questSlot = {2, 0, 0, 0, 0};
        parts.inventory->itemSlot[0] = 2;
        parts.inventory->itemQuantity[0] = 3;
        parts.inventory->equipment[0] = 4;
        parts.inventory->armorEquip = 2;
        parts.inventory->cash = 900;
    }
}

TEST_F(Records, HandEditedIdsAreRefusedWithALogLine) {
    game::WriteSlotRecord(w, store, parts, 0);
    store.SetInt("Skill00", 99);      // the database holds six skills
    // The trailing 0 is the slot number, so this is entry 1 of the skill list in slot 0 and not
    // entry 10.
    store.SetInt("SkillList10", -4);  // negative id
    store.SetInt("Scene0", 57);       // the build has three scenes
    w.log().Clear();
    game::RestoreRecord(w, store, RecordKeys::Slot(0), RestoreRules::SlotMenu(), parts);
    // A refused id becomes 0 instead of leaving the live value, which was 1 here. Only the bad
    // entry is dropped, and the rest of the array is still restored.
    EXPECT_EQ(parts.skills->skill[0], 0);
    EXPECT_EQ(parts.skills->skillListSlot[1], 0);
    EXPECT_EQ(parts.skills->skill[1], 2) << "good entries are kept";
    EXPECT_EQ(w.log().Count("which the skill database lacks"), 2u);
    // The scene is read by its own function and not by RestoreRecord, so its log line appears only
    // after this call. An index outside the build gives -1, which callers must check for before
    // loading; 2 is the last valid index of three.
    EXPECT_EQ(game::ReadSceneIndex(w, store, 0), -1);
    EXPECT_TRUE(w.log().Contains("Scene0 holds scene 57"));
    store.SetInt("Scene0", 2);
    EXPECT_EQ(game::ReadSceneIndex(w, store, 0), 2);
}

}  // namespace
