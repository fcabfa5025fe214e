// The field lists of the monster, patrol, world-event and quest components: names in declaration order
// and construction defaults, as content is written against them.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ai/MonsterSkillC.h"
#include "support/TestWorld.h"
#include "world/DialogueC.h"
#include "world/QuestClientC.h"
#include "world/QuestDataC.h"
#include "world/TextDialogue.h"

using engine::Json;

namespace {

using Fields = std::vector<std::pair<const char*, Json>>;
/// Marks a field whose default is not a plain value (a nested record, a style).
const Json kAny = Json("<any>");

// One component's contract: the name it is registered under, and its fields in declaration order
// with the values they have straight after construction.
struct FieldList {
    const char* type;
    Fields fields;
};

// Compares by position, so a field that is added, dropped, renamed or moved fails just as a
// changed default does. The fatal check on the sizes comes first because the loop indexes the
// record by the expected count; it returns from this function only, and the caller goes on with
// its next record.
void ExpectFields(const engine::RecordDesc& record, const Json& defaults, const Fields& expected) {
    ASSERT_EQ(record.fields.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(record.fields[k].name, expected[k].first) << "field " << k;
        // The marker skips the default but not the name. For some of these fields, such as
        // skillSet and questData, the next test checks the nested record and the length instead.
        if (expected[k].second != kAny) {
            // The comparison is exact, so a default held as a float must be written as one: 0.3f
            // widens to about 0.300000012, which is not the double 0.3. Values such as 2.0 or 4.5
            // are the same in both types and need no suffix.
            EXPECT_EQ(defaults.at(expected[k].first), expected[k].second) << expected[k].first;
        }
    }
}

const Json null = nullptr;
// The default of a waypoints list: three entries, none of them set. It is an array of nulls and
// not null itself, so its length is compared too.
const Json three = Json::array({nullptr, nullptr, nullptr});

// Content names these fields as text, so a rename or a new default can change what existing
// content means without any compile error. A deliberate change to a component has to be made in
// its entry here as well.
TEST(FieldLists, MatchTheContentContractOfEveryComponent) {
    // The order of the components is free; the order inside each entry is not. Enum values appear
    // by name, as "Spawn" does for eventAction, and vectors as arrays, as nativeSize does.
    const std::vector<FieldList> lists = {
        {"AIsetC",
         {{"mainModel", null},
          {"followTarget", null},
          {"approachDistance", 2.0},
          {"detectRange", 15.0},
          {"lostSight", 100.0},
          {"speed", 4.0},
          {"useMecanim", false},
          {"animator", null},
          {"movingAnimation", null},
          {"idleAnimation", null},
          {"attackAnimation", null},
          {"hurtAnimation", null},
          {"flinch", false},
          {"stability", false},
          {"freeze", false},
          {"bulletPrefab", null},
          {"attackPoint", null},
          {"attackCast", 0.3f},
          {"attackDelay", 0.5},
          {"followState", "Idle"},
          {"distance", 0.0},
          {"atk", 0},
          {"matk", 0},
          {"knock", {0, 0, 0}},
          {"cancelAttack", false},
          {"attacking", false},
          {"castSkill", false},
          {"attackVoice", null},
          {"hurtVoice", null},
          {"aimAtTarget", true},
          {"aimUpward", 0.8f}}},
        {"MonsterSkillC",
         {{"mainModel", null},
          {"skillDistance", 4.5},
          {"delay", 2.0},
          {"begin", false},
          {"onSkill", false},
          {"wait", 0.0},
          {"eff", null},
          {"skillSet", kAny}}},
        {"FlyingEnemyC",
         {{"flying", 0},
          {"onGround", false},
          {"target", null},
          {"distance", 0.0},
          {"flyDownRange", 5.5},
          {"flyUpRange", 8.5},
          {"flyingSpeed", 8.0},
          {"flyUpHeight", 7.0},
          {"landingDelay", 0.4f},
          {"currentHeight", 0.0},
          {"flyDownAnimation", null},
          {"flyUpAnimation", null},
          {"landingAnimation", null},
          {"mainModel", null},
          {"useMecanim", false},
          {"animator", null},
          {"ai", null}}},
        {"PatrollingAiWaypointC",
         {{"waypoints", three},
          {"randomWaypoints", true},
          {"speed", 4.0},
          {"ai", null},
          {"state", 0},
          {"movingAnimation", null},
          {"idleAnimation", null},
          {"mainModel", null},
          {"idleDuration", 2.0},
          {"moveDuration", 3.0},
          {"headToPoint", null},
          {"distance", 0.0},
          {"step", 0},
          {"useMecanim", false},
          {"animator", null},
          {"wait", 0.0}}},
        {"PatrollingAiC",
         {{"speed", 4.0},
          {"ai", null},
          {"state", 0},
          {"movingAnimation", null},
          {"idleAnimation", null},
          {"mainModel", null},
          {"idleDuration", 2.0},
          {"moveDuration", 3.0},
          {"useMecanim", false},
          {"animator", null},
          {"wait", 0.0}}},
        {"NPCPatrollingC",
         {{"waypoints", three},
          {"randomWaypoints", true},
          {"speed", 4.0},
          {"state", 0},
          {"movingAnimation", null},
          {"idleAnimation", null},
          {"mainModel", null},
          {"idleDuration", 2.0},
          {"moveDuration", 3.0},
          {"headToPoint", null},
          {"distance", 0.0},
          {"step", 0},
          {"useMecanim", false},
          {"animator", null},
          {"wait", 0.0},
          {"freeze", false}}},
        {"GlobalConditionC",
         {{"eventId", 1},
          {"conditionValue", 1},
          {"targetObject", null},
          {"eventAction", "Spawn"},
          {"sendMsgTo", ""},
          {"keepUpdate", false},
          {"checkFromStart", true},
          {"destroyWhenPass", true}}},
        {"GateC",
         {{"mainGate", null},
          {"button", null},
          {"textWindow", null},
          {"text", "Text Here"},
          {"text2", "Text Here"},
          {"key", 0},
          {"moveX", 0.0},
          {"moveY", 5.0},
          {"moveZ", 0.0},
          {"duration", 3.0},
          {"move", false},
          {"talking", false},
          {"enter", false},
          {"complete", false},
          {"wait", 0.0},
          {"textStyle", kAny},
          {"nativeSize", {640, 480}}}},
        {"PickupKeyC", {{"mainGate", null}}},
        {"DialogueC",
         {{"message", kAny},
          {"mainModel", null},
          {"button", null},
          {"textWindow", null},
          {"enter", false},
          {"showGui", false},
          {"s", 0},
          {"player", null},
          {"talkFinish", false},
          {"sendMessageWhenDone", ""},
          {"textStyle", kAny},
          {"str", {"", "", "", ""}},
          {"line", 0},
          {"wait", 0.0},
          {"delay", 0.05f},
          {"begin", false},
          {"i", 0},
          {"wordComplete", {"", "", "", ""}},
          {"freezeTime", true},
          {"lookAtNpc", false},
          {"npcLookPlayer", false},
          {"rot", false},
          {"activateSelf", true},
          {"nativeSize", {640, 480}}}},
        {"QuestDataC", {{"itemData", null}, {"questData", kAny}}},
        {"QuestStatC",
         {{"questDataBase", null},
          {"questProgress", Json(std::vector<int>(20, 0))},
          {"questSlot", {0, 0, 0, 0, 0}},
          {"menu", false},
          {"nativeSize", {640, 480}}}},
        {"QuestClientC",
         {{"questId", 1},
          {"questData", null},
          {"button", null},
          {"textWindow", null},
          {"enter", false},
          {"showGui", false},
          {"showError", false},
          {"s", 0},
          {"player", null},
          {"talkText", kAny},
          {"ongoingQuestText", kAny},
          {"finishQuestText", kAny},
          {"alreadyFinishText", kAny},
          {"errorLog", "Quest Full..."},
          {"textStyle", kAny},
          {"acceptQuest", false},
          {"trigger", true},
          {"showText", ""},
          {"thisActive", false},
          {"questFinish", false},
          {"sendMsgWhenTakeQuest", ""},
          {"nativeSize", {640, 480}}}},
        {"QuestTriggerC",
         {{"questClients", {nullptr, nullptr}},
          {"questStep", 0},
          {"enter", false},
          {"button", null},
          {"player", null},
          {"questData", null},
          {"nativeSize", {640, 480}}}},
        {"QuestProgressiveC", {{"questId", 1}, {"player", null}, {"type", "Auto"}}},
        {"SpawnFromQuestC",
         {{"questId", 1},
          {"spawnObject", null},
          {"progressAbove", 0},
          {"progressBelow", 9999},
          {"player", null},
          {"by", "Instantiate"}}},
        {"TeleporterC", {{"teleportToMap", "Level1"}, {"spawnPointName", "PlayerSpawn1"}, {"allowMountEnter", true}}},
        {"ConditionTeleportC",
         {{"teleportToMap", "Level1"},
          {"spawnPointName", "PlayerSpawnPointC"},
          {"eventId", 2},
          {"conditionValue", 5},
          {"player", null},
          {"teleportWhenTrigger", true}}},
        {"CheckPointC", {{"player", null}}},
        {"ResetPlayerPositionC", {{"returnToPos", null}}},
    };
    testing_support::TestWorld world;
    for (const FieldList& list : lists) {
        // Names such as speed and wait occur in several components, so a failure in ExpectFields
        // needs the component's name beside the field's.
        SCOPED_TRACE(list.type);
        const engine::ComponentType* type = world.registry().Find(list.type);
        // Fatal, because type is dereferenced next: an unregistered name ends the whole test, and
        // the lists after it are not compared.
        ASSERT_NE(type, nullptr);
        // The component is created on its own, attached to no object and with no frame run, so the
        // values read are those of construction and not what a first frame might fill in.
        auto component = type->Create();
        ExpectFields(type->record(), engine::RecordToJson(type->record(), type->Self(component.get())), list.fields);
    }
}

// These records are parts of components and not components themselves, so their descriptions come
// from TypeOf instead of the registry: the record gives the names, toJson the values.
TEST(FieldLists, NestedRecordsOfSkillsAndPages) {
    // A const object without an initialiser compiles only if its class has a constructor of its
    // own or gives its plain fields default values, so a number added without a default would be
    // caught here by the compiler.
    const game::MonsterSkillC::SkillSetting skill;
    const engine::TypeDesc& skillType = engine::TypeOf<game::MonsterSkillC::SkillSetting>();
    ExpectFields(*skillType.record, skillType.toJson(&skill),
                 {{"skillName", ""},
                  {"skillPrefab", null},
                  {"skillAnimation", null},
                  {"castEffect", null},
                  {"castTime", 0.5},
                  {"delayTime", 1.5}});
    // A page starts with four empty lines, and typing passes an empty line in one step, so content
    // can fill just the lines it needs.
    const game::TextDialogue page;
    const engine::TypeDesc& pageType = engine::TypeOf<game::TextDialogue>();
    ExpectFields(*pageType.record, pageType.toJson(&page),
                 {{"textLine1", ""}, {"textLine2", ""}, {"textLine3", ""}, {"textLine4", ""}});
    // QuestRig sets finish values and rewards of its own, so tests built on it would not notice a
    // change to these defaults.
    const game::Quest quest;
    const engine::TypeDesc& questType = engine::TypeOf<game::Quest>();
    // The two reward lists start empty, which is written Json::array() because an empty array and
    // null are different values.
    ExpectFields(*questType.record, questType.toJson(&quest),
                 {{"questName", ""},
                  {"icon", null},
                  {"description", ""},
                  {"finishProgress", 5},
                  {"rewardCash", 100},
                  {"rewardExp", 100},
                  {"rewardItemID", Json::array()},
                  {"rewardEquipmentID", Json::array()}});
    // These lengths complete the entries marked kAny above. They belong to the contract because a
    // component holds this many elements before content is applied: a new QuestDataC already has
    // three quests, and a new DialogueC one page.
    EXPECT_EQ(game::QuestDataC().questData.size(), 3u);
    const game::QuestClientC giver;
    EXPECT_EQ(giver.talkText.size(), 3u);
    EXPECT_EQ(giver.ongoingQuestText.size() + giver.finishQuestText.size() + giver.alreadyFinishText.size(), 3u);
    EXPECT_EQ(game::MonsterSkillC().skillSet.size(), 1u);
    EXPECT_EQ(game::DialogueC().message.size(), 1u);
}

// A message carries its method's name as text, as sendMsgTo and sendMessageWhenDone do. A method
// left out of its component's description still compiles and can still be called from C++, so only
// a lookup by name shows the gap.
TEST(FieldLists, EveryNamedOperationIsReachableByMessage) {
    // These are names that must be found, not full lists: a described method that is absent here
    // fails nothing. CheckCondition and ChangeMap each belong to two components, so every name is
    // looked up in its own component's record.
    const std::vector<std::pair<const char*, std::vector<const char*>>> operations = {
        {"AIsetC",
         {"Flinch", "ActivateSkill", "UseSkill", "Attack", "KnockBack", "CheckDistance", "FindClosestEnemy",
          "GetDestination"}},
        {"FlyingEnemyC", {"FlyUp", "FlyDown", "Landing"}},
        {"GlobalConditionC", {"CheckCondition"}},
        {"DialogueC", {"NextPage", "AnimateText", "CloseTalk", "LookAtMe", "LookPlayer", "ForceRotation"}},
        {"QuestStatC",
         {"AddQuest", "Progress", "CheckQuestSlot", "CheckQuestProgress", "Clear", "SortQuest", "OnOffMenu"}},
        {"QuestDataC", {"QuestClear"}},
        {"QuestClientC",
         {"SetDialogue", "TakeQuest", "FinishQuest", "AcceptQuest", "CheckQuestCondition", "CloseTalk",
          "ActivateQuest"}},
        {"QuestTriggerC", {"CheckQuestSequence"}},
        {"SpawnFromQuestC", {"CheckCondition", "Spawn", "Activate", "Deactivate", "DeleteObj"}},
        {"TeleporterC", {"ChangeMap"}},
        {"ConditionTeleportC", {"ChangeMap"}},
        {"CheckPointC", {"SaveData"}},
    };
    testing_support::TestWorld world;
    // The result of Find is used directly, so a type named here must be registered; each also has
    // an entry in the field lists, where that is asserted. The check on a method is not fatal, so
    // one run reports every missing name.
    for (const auto& [type, names] : operations)
        for (const char* name : names)
            EXPECT_NE(world.registry().Find(type)->record().FindMethod(name), nullptr) << type << "." << name;
}

}  // namespace
