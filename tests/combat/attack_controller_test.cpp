// The player's attack controller: combo timing, skills and their cost, flinching, aiming.

#include <gtest/gtest.h>

#include <vector>

#include "combat/AttackTriggerC.h"
#include "combat/BulletStatusC.h"
#include "common/GameState.h"
#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "movement/ARPGcameraC.h"
#include "movement/CharacterMotorC.h"
#include "status/StatusC.h"
#include "support/TestTextures.h"
#include "support/TestWorld.h"
#include "world/GlobalConditionC.h"

using namespace engine;
using game::AttackTriggerC;
using game::StatusC;
using game::whileAtk;
using testing_support::kFrame;
using testing_support::MakeIcon;
using testing_support::TestWorld;

namespace {

// The tests put a hero with an AttackTriggerC into a stepped world, ask for swings, skills or
// flinches, and read the results from the carriers spawned, the mana left and the motor's
// canControl. Time moves only through Step and RunFor, so a request is accepted or refused at once
// while its carrier appears frames later. The controller's c is the index of the next swing,
// nextFire the time that spaces requests, and isCasting the flag that refuses swings during a
// skill. The main fixture fills in the hero while it is inactive, then activates it and steps
// once; the parameterized fixtures build on it.
constexpr float kSwingClipLength = 0.4f;

// Serves both to look up the template and to count what was spawned from it, so the template's
// objects must carry this same name.
constexpr const char* kCarrier = "CombatTestCarrier";

/// Counts the messages a skill sends to its caster.
class CastProbe : public Component {
public:
    int casts = 0;
    void OnTestCast() { ++casts; }
    // Registers the method under its name, which is how a message given as a string finds it.
    static void Describe(TypeBuilder<CastProbe>& t) { t.Method("OnTestCast", &CastProbe::OnTestCast); }
};

/// A player with status, motor, controller, an attack point and a three-swing combo, set up
/// the way the player template is (fields first, then the object enters the scene).
class AttackController : public ::testing::Test {
protected:
    // Activation runs the controller's setup, which freezes the controller when it has no attack
    // point. The point is therefore created, parented and assigned before the player becomes
    // active.
    AttackController() {
        world.AddSubsystem<Physics>(world);
        input = &world.AddSubsystem<Input>(world, InputBindings{});
        player.SetActive(false);
        status = &player.AddComponent<StatusC>();
        motor = &player.AddComponent<game::CharacterMotorC>();
        motor->SetEnabled(false);  // the tests move the player only through the controller
        controller = &player.AddComponent<CharacterController>();
        GameObject& point = world.CreateObject("AttackPoint");
        point.transform().SetParent(&player.transform());
        attack = &player.AddComponent<AttackTriggerC>();
        attack->attackPoint = &point;
        attack->attackPrefab = world.GetTemplate(kCarrier);
        attack->attackCombo = {game::MakeClip("Swing1", kSwingClipLength), game::MakeClip("Swing2", kSwingClipLength),
                               game::MakeClip("Swing3", kSwingClipLength)};
        player.SetActive(true);
        world.Step(kFrame);
    }

    std::size_t Carriers() const { return world.ObjectsNamed(kCarrier).size(); }
    double Now() const { return world.time().time; }

    /// A skill in slot `slot` that spawns the test carrier.
    game::SkillSetting& GiveSkill(int slot, int manaCost) {
        // The index is not checked here, so the slot must exist. The reference returned lets a
        // test change further fields before casting.
        game::SkillSetting& s = attack->skill[slot];
        s.skillPrefab = world.GetTemplate(kCarrier);
        s.skillAnimation = game::MakeClip("Cast", 0.5f);
        s.manaCost = manaCost;
        return s;
    }

    /// Requests a swing every frame for `seconds`; returns when each carrier appeared, measured
    /// from the first request.
    std::vector<double> SwingAsFastAsAllowed(double seconds) {
        std::vector<double> spawned;
        const double start = Now();
        // Carriers from earlier swings are left out, so the times returned belong to this run
        // only.
        const std::size_t before = Carriers();
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            // Asking every frame is the point: requests that come too early are refused or held by
            // the controller, so the spacing measured is its own and not the test's.
            attack->TriggerAttack();
            world.Step(kFrame);
            while (Carriers() - before > spawned.size()) spawned.push_back(Now() - start);
        }
        return spawned;
    }

    TestWorld world;
    Input* input = nullptr;
    // A reference bound while the fixture is constructed, so world has to be declared above it.
    GameObject& player = world.CreateObject("Hero");
    StatusC* status = nullptr;
    game::CharacterMotorC* motor = nullptr;
    CharacterController* controller = nullptr;
    AttackTriggerC* attack = nullptr;
};

// --- set-up ----------------------------------------------------------------------------------

TEST_F(AttackController, SetUpTagsThePlayerAndHandsTheModelToTheStatus) {
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_TRUE(attack->mobileMode);
    // The fixture assigns no model, so the controller falls back to its own object and passes that
    // on to the status.
    EXPECT_EQ(attack->mainModel.get(), &player);
    EXPECT_EQ(status->mainModel.get(), &player);
    EXPECT_FALSE(attack->freeze);
}

TEST(AttackControllerSetUp, WithoutAnAttackPointItSaysSoAndStaysFrozen) {
    TestWorld world;
    GameObject& player = world.CreateObject("Hero");
    player.AddComponent<StatusC>();
    auto& attack = player.AddComponent<AttackTriggerC>();
    attack.attackPrefab = world.GetTemplate(kCarrier);
    world.Step(kFrame);
    EXPECT_TRUE(world.log().Contains("Please assign Attack Point"));
    EXPECT_TRUE(attack.freeze);
    // A frozen controller refuses the request, so no carrier appears even though a carrier
    // template is assigned.
    attack.TriggerAttack();
    world.RunFor(0.5);
    EXPECT_EQ(world.ObjectsNamed(kCarrier).size(), 0u);
}

TEST(AttackControllerSetUp, AnAttackPointTemplateIsSpawnedAndParentedToThePlayer) {
    TestWorld world;
    GameObject& player = world.CreateObject("Hero");
    player.SetActive(false);
    player.AddComponent<StatusC>();
    auto& attack = player.AddComponent<AttackTriggerC>();
    attack.attackPointPrefab = world.GetTemplate("CombatTestEffect");
    player.SetActive(true);
    // No step has run since activation, so the point must be spawned during activation itself and
    // not on the first frame.
    ASSERT_TRUE(attack.attackPoint);
    EXPECT_EQ(attack.attackPoint->transform().parent(), &player.transform());
    EXPECT_FALSE(attack.freeze);
}

struct CameraCase {
    game::AimType aim;
    bool zoomTarget;  // the camera orbits the zoom point rather than the player
};

class AttackControllerCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(AttackControllerCamera, TheCameraTemplateReplacesTheScenesCameraAndFollowsThePlayer) {
    // The camera template comes from the game's content, so this world is opened on the content
    // directory.
    TestWorld world{testing_support::TestOptions(ARPG_CONTENT_DIR)};
    GameObject& old = world.CreateObject("Scene Camera");
    // Carries the tag the new camera will have, so finding exactly one tagged object later proves
    // that this one was removed.
    old.SetTag("MainCamera");
    GameObject& player = world.CreateObject("Hero");
    player.SetActive(false);
    GameObject& zoom = world.CreateObject("ZoomPoint");
    zoom.transform().SetParent(&player.transform());
    auto& attack = player.AddComponent<AttackTriggerC>();
    // One object plays both parts, which spares the controller from freezing for want of an attack
    // point.
    attack.attackPoint = &zoom;
    attack.cameraZoomPoint = &zoom;
    attack.aimingType = GetParam().aim;
    attack.MaincamPrefab = world.GetTemplate("PlayerCamera");
    player.SetActive(true);
    world.Step(kFrame);
    ASSERT_EQ(world.FindGameObjectsWithTag("MainCamera").size(), 1u);
    ASSERT_TRUE(attack.Maincam);
    // A single tagged camera could also be the old one left in place, so its identity is checked
    // as well.
    EXPECT_NE(attack.Maincam.get(), &old);
    auto* rig = attack.Maincam->GetComponent<game::ARPGcameraC>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target.get(), GetParam().zoomTarget ? &zoom : &player);
    EXPECT_EQ(rig->targetBody.get(), &player);
    EXPECT_EQ(rig->lockOn, GetParam().aim == game::AimType::Raycast);
}

INSTANTIATE_TEST_SUITE_P(AimModes, AttackControllerCamera,
                         ::testing::Values(CameraCase{game::AimType::Normal, false},
                                           CameraCase{game::AimType::Raycast, true}));

// --- combos ----------------------------------------------------------------------------------

TEST_F(AttackController, SwingsAsFastAsAllowedHitAtTheirDelaysAndTheComboPausesForTheLastClip) {
    const std::vector<double> spawned = SwingAsFastAsAllowed(1.5);
    // Stops the test here if there are fewer, because the checks below read up to index 3.
    ASSERT_GE(spawned.size(), 4u);
    // Each wait may end up to a frame late.
    EXPECT_NEAR(spawned[0], 0.1, 0.035);
    // Swings follow each other 0.25 s apart and hit 0.1 s after they start: 0.1, 0.35 and 0.6 s.
    // The tolerance grows from hit to hit because the late frames add up.
    EXPECT_NEAR(spawned[1], 0.35, 0.05);
    EXPECT_NEAR(spawned[2], 0.6, 0.07);
    // After the third swing nothing starts for the third clip's length; then the first swing's
    // delay again.
    EXPECT_GE(spawned[3], spawned[2] + kSwingClipLength + 0.1);
    // With the third hit at 0.6 s, the fourth is due at 0.6 + 0.4 + 0.1 = 1.1 s, well inside the
    // 1.5 s run.
    EXPECT_LE(spawned[3], spawned[2] + kSwingClipLength + 0.1 + 0.07);
}

TEST_F(AttackController, WithTheStateMachineTheComboPausesForTheLastClipsLengthToo) {
    // The pause must still be taken from the clip's length when the state machine plays the swing.
    attack->useMecanim = true;
    const std::vector<double> spawned = SwingAsFastAsAllowed(1.5);
    ASSERT_GE(spawned.size(), 4u);
    EXPECT_GE(spawned[3], spawned[2] + kSwingClipLength + 0.1);
    EXPECT_LE(spawned[3], spawned[2] + kSwingClipLength + 0.1 + 0.07);
}

TEST_F(AttackController, RequestsDuringTheLastSwingsPauseAreRefused) {
    // Long enough for the hits at 0.1, 0.35 and 0.6 s, and short enough to stop inside the pause
    // that follows the third.
    SwingAsFastAsAllowed(0.7);
    ASSERT_EQ(Carriers(), 3u);
    world.RunFor(0.05);
    ASSERT_TRUE(attack->atkDelay);
    attack->TriggerAttack();
    // The refused request leaves nothing queued that could start a swing once the pause is over.
    EXPECT_EQ(attack->conCombo, 0);
    world.RunFor(0.3);
    EXPECT_EQ(Carriers(), 3u);
    // The third swing wrapped the index, so the next accepted request begins the combo again.
    EXPECT_EQ(attack->c, 0);
}

TEST_F(AttackController, EachSwingSpawnsItsCarrierWithThePlayersAttack) {
    status->atk = 40;
    // The attack value used by a swing is a calculated one, so a change to atk counts only after
    // this call.
    status->CalculateStatus();
    status->hiddenStatus.drainTouch = 12;
    attack->TriggerAttack();
    // Covers the 0.1 s before the hit; only one request was made, so one carrier is expected.
    world.RunFor(0.15);
    ASSERT_EQ(Carriers(), 1u);
    auto* carrier = world.ObjectsNamed(kCarrier)[0]->GetComponent<game::BulletStatusC>();
    EXPECT_EQ(carrier->shooter.get(), &player);
    EXPECT_EQ(carrier->shooterTag, "Player");
    EXPECT_EQ(carrier->drainHp, 12);
    EXPECT_EQ(attack->str, 40);
}

// One pause between two requests, counted from nextFire, and the combo index it should lead to.
struct ComboGap {
    double pauseAfterNextFire;
    int swingIndexAfter;  // `c` once the next swing has hit
};

class ComboReset : public AttackController, public ::testing::WithParamInterface<ComboGap> {};

TEST_P(ComboReset, ARequestMoreThanHalfASecondAfterNextFireStartsAgain) {
    attack->TriggerAttack();
    world.RunFor(0.15);
    // The first swing has hit, so the index already points to the second.
    ASSERT_EQ(attack->c, 1);
    while (Now() < attack->nextFire + GetParam().pauseAfterNextFire) world.Step(kFrame);
    // Up to half a second after nextFire the combo goes on: the second swing hits and c becomes 2.
    // Later than that the first swing is repeated and c ends at 1 again.
    attack->TriggerAttack();
    world.RunFor(0.15);
    EXPECT_EQ(Carriers(), 2u);
    EXPECT_EQ(attack->c, GetParam().swingIndexAfter);
}

// 0.45 stays clear of the 0.5 limit because the waiting loop can overshoot by up to a frame.
INSTANTIATE_TEST_SUITE_P(Gaps, ComboReset, ::testing::Values(ComboGap{0.3, 2}, ComboGap{0.45, 2}, ComboGap{0.6, 1}));

TEST_F(AttackController, AnEmptySwingClipReleasesNothing) {
    // The first swing of the combo is the one requested, so its missing clip is met at once and
    // ends the attack before a carrier is spawned.
    attack->attackCombo[0] = {};
    attack->TriggerAttack();
    world.RunFor(0.3);
    EXPECT_TRUE(world.log().Contains("Please assign attack animation in Attack Combo"));
    EXPECT_EQ(Carriers(), 0u);
}

TEST_F(AttackController, MovementDuringASwingFollowsTheWeapon) {
    motor->canControl = true;
    attack->WhileAttackSet(1);
    attack->TriggerAttack();
    // No step has run yet: control is taken away inside the request itself.
    EXPECT_FALSE(motor->canControl);
    // Outlasts the swing, after which the controller has to give control back.
    world.RunFor(0.3);
    EXPECT_TRUE(motor->canControl);
    attack->WhileAttackSet(2);
    attack->TriggerAttack();
    // A weapon that allows walking leaves the motor alone, so control is still there straight
    // after the request.
    EXPECT_TRUE(motor->canControl);
}

// A weapon's movement number and the movement it should select.
struct WeaponMovement {
    int watk;
    whileAtk expected;
};

class WhileAttackSet : public AttackController, public ::testing::WithParamInterface<WeaponMovement> {};

TEST_P(WhileAttackSet, MapsTheWeaponsNumber) {
    // Starting from WalkFree means that 0, 1 and 7 have to change the value; only the case for 2
    // expects the value set here.
    attack->whileAttack = whileAtk::WalkFree;
    attack->WhileAttackSet(GetParam().watk);
    EXPECT_EQ(attack->whileAttack, GetParam().expected);
}

// 0 and 7 lie on either side of the two named numbers, and both fall back to the forward dash.
INSTANTIATE_TEST_SUITE_P(Numbers, WhileAttackSet,
                         ::testing::Values(WeaponMovement{1, whileAtk::Immobile}, WeaponMovement{2, whileAtk::WalkFree},
                                           WeaponMovement{0, whileAtk::MeleeFwd},
                                           WeaponMovement{7, whileAtk::MeleeFwd}));

TEST_F(AttackController, AMeleeForwardSwingDashesOneUnit) {
    attack->whileAttack = whileAtk::MeleeFwd;
    const vec3 start = player.transform().position();
    attack->TriggerAttack();
    world.RunFor(0.5);
    // The motor is off, so the whole distance comes from the dash. The tolerance allows for a dash
    // that ends on a frame boundary.
    EXPECT_NEAR(glm::length(player.transform().position() - start), 1.0f, 0.11f);
}

// --- pause -----------------------------------------------------------------------------------

TEST_F(AttackController, NothingIsAcceptedOrAimedWhileThePauseHoldsTime) {
    GiveSkill(0, 10);
    GameObject& camera = world.CreateObject("Camera");
    auto& rig = camera.AddComponent<game::ARPGcameraC>();
    // An enabled rig could overwrite the aim set on the next line.
    rig.SetEnabled(false);  // the aim is set by hand below
    rig.aim = EulerDegrees({0, 90, 0});
    attack->Maincam = &camera;
    world.time().timeScale = 0;
    attack->TriggerAttack();
    attack->TriggerSkill(0);
    // Frames still run at a time scale of zero, so the controller has every chance to act on the
    // two requests.
    world.RunFor(1.0);
    EXPECT_EQ(Carriers(), 0u);
    EXPECT_EQ(status->mana, 100);
    EXPECT_FALSE(attack->isCasting);
    EXPECT_EQ(attack->conCombo, 0);
    // The rig's aim already points along +x, but the attack point must keep its old direction
    // along +z while time is held.
    EXPECT_NEAR(glm::dot(attack->attackPoint->transform().forward(), vec3(0, 0, 1)), 1.0f, 1e-4f);
    world.time().timeScale = 1;
    // The first frame after time resumes is enough to apply the aim.
    world.Step(kFrame);
    EXPECT_NEAR(glm::dot(attack->attackPoint->transform().forward(), vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(AttackController, RaycastAimingTurnsTheAttackPointToWhatTheViewCentreHits) {
    GameObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({3, 0, 10});
    // The box is 1 thick around z = 10, so its near face is at z = 9.5. The view along +z from x =
    // 3 meets it at (3, 0, 9.5).
    wall.AddComponent<BoxCollider>().size = {4, 4, 1};
    GameObject& camera = world.CreateObject("Camera");
    camera.transform().SetPosition({3, 0, 0});
    camera.AddComponent<Camera>();
    // Disabled so that the rig leaves the camera where the test puts it.
    camera.AddComponent<game::ARPGcameraC>().SetEnabled(false);
    attack->Maincam = &camera;
    attack->aimingType = game::AimType::Raycast;
    world.Run(2);
    // Measured from the attack point and not from the camera. The two stand 3 apart, so merely
    // copying the camera's direction would not match.
    const vec3 toHit = glm::normalize(vec3(3, 0, 9.5f) - attack->attackPoint->transform().position());
    EXPECT_NEAR(glm::dot(attack->attackPoint->transform().forward(), toHit), 1.0f, 1e-3f);
    wall.SetActive(false);
    camera.transform().SetPositionAndRotation({3, 5, 0}, EulerDegrees({0, -90, 0}));  // over the player
    world.Run(2);
    // With nothing in view the attack point takes the camera's own direction, which a turn of -90
    // degrees makes -x.
    EXPECT_NEAR(glm::dot(attack->attackPoint->transform().forward(), vec3(-1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(AttackController, DrawsTheAimMarkAboveTheMiddleOfTheScreen) {
    Gui& gui = world.AddSubsystem<Gui>(world);
    attack->aimIcon = MakeIcon("Aim");
    world.Step(kFrame);
    const GuiRecordEntry* aim = gui.record().FindByPicture("Aim");
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->rect.x, 304);
    EXPECT_EQ(aim->rect.y, 150);
    EXPECT_EQ(aim->rect.width, 40);
}

TEST_F(AttackController, HidesTheAimMarkWhileAWindowPausesTheGame) {
    Gui& gui = world.AddSubsystem<Gui>(world);
    attack->aimIcon = MakeIcon("Aim");
    game::PauseForWindow(world);
    // The record shows the last frame drawn, so a step is needed after the pause, and again after
    // resuming, before looking for the mark.
    world.Step(kFrame);
    EXPECT_EQ(gui.record().FindByPicture("Aim"), nullptr);
    game::ResumeFromWindow(world);
    world.Step(kFrame);
    EXPECT_NE(gui.record().FindByPicture("Aim"), nullptr);
}

// --- skills ----------------------------------------------------------------------------------

struct CostCase {
    // A percentage taken off manaCost; from 100 upwards the skill costs nothing.
    int mpReduce;
    int manaCost;
    int mana;
    int manaAfter;
    bool casts;
};

class SkillCost : public AttackController, public ::testing::WithParamInterface<CostCase> {};

TEST_P(SkillCost, TheEquipmentsReductionIsTakenOffAndTooLittleManaCastsNothing) {
    const CostCase& k = GetParam();
    GiveSkill(0, k.manaCost);
    status->hiddenStatus.mpReduce = k.mpReduce;
    status->mana = k.mana;
    attack->TriggerSkill(0);
    world.RunFor(1.0);
    EXPECT_EQ(status->mana, k.manaAfter);
    EXPECT_EQ(Carriers(), k.casts ? 1u : 0u);
}

// 30 percent off 25 leaves 17.5, of which 17 is charged: 100 - 17 = 83. A reduction of 150 is held
// at a cost of zero and gives no mana back. Exactly enough mana casts, one point too little does
// not.
INSTANTIATE_TEST_SUITE_P(Costs, SkillCost,
                         ::testing::Values(CostCase{0, 25, 100, 75, true}, CostCase{30, 25, 100, 83, true},
                                           CostCase{100, 25, 100, 100, true}, CostCase{150, 25, 100, 100, true},
                                           CostCase{0, 10, 10, 0, true}, CostCase{0, 10, 9, 9, false}));

TEST_F(AttackController, ASkillCastsAfterItsCastTimeAndHoldsThePlayerUntilItsDelayHasPassed) {
    game::SkillSetting& s = GiveSkill(1, 10);
    s.castTime = 0.5f;
    s.skillDelay = 0.3f;
    s.castEffect = world.GetTemplate("CombatTestEffect");
    const double start = Now();
    attack->TriggerSkill(1);
    EXPECT_TRUE(attack->isCasting);
    // Set at once from skillDelay and counted from the request, not from the end of the cast time.
    EXPECT_FLOAT_EQ(attack->nextFire, static_cast<float>(start) + 0.3f);
    EXPECT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 1u);
    EXPECT_FALSE(motor->canControl);
    // 0.45 s is just short of castTime; the next 0.1 s bring the carrier and remove the cast
    // effect together.
    world.RunFor(0.45);
    EXPECT_EQ(Carriers(), 0u);
    world.RunFor(0.1);
    EXPECT_EQ(Carriers(), 1u);
    EXPECT_EQ(world.ObjectsNamed("CombatTestEffect").size(), 0u);
    EXPECT_TRUE(attack->isCasting);
    attack->TriggerAttack();  // still casting
    // The clock reaches 0.85 s, past castTime + skillDelay = 0.5 + 0.3 = 0.8 s, when the hold on
    // the player ends.
    world.RunFor(0.3);
    EXPECT_FALSE(attack->isCasting);
    EXPECT_TRUE(motor->canControl);
    // The swing requested during the cast was refused outright and not kept for later.
    EXPECT_EQ(Carriers(), 1u);
}

TEST_F(AttackController, ASilencedPlayerPaysAndSendsTheMessageButCastsNothing) {
    auto& probe = player.AddComponent<CastProbe>();
    GiveSkill(0, 20).sendMsg = "OnTestCast";
    status->silence = true;
    attack->TriggerSkill(0);
    world.RunFor(1.0);
    // The cost of 20 is taken from 100 although silence stops the cast, so paying comes before the
    // skill is held back.
    EXPECT_EQ(status->mana, 80);
    EXPECT_EQ(probe.casts, 1);
    EXPECT_EQ(Carriers(), 0u);
    EXPECT_FALSE(attack->isCasting);
}

TEST_F(AttackController, ASkillWithoutACastClipSpendsTheManaAndSaysSo) {
    GiveSkill(0, 15).skillAnimation = {};
    attack->TriggerSkill(0);
    world.RunFor(1.0);
    // 100 - 15 = 85: the mana is gone by the time the missing clip is noticed.
    EXPECT_EQ(status->mana, 85);
    EXPECT_TRUE(world.log().Contains("Please assign skill animation in Skill Animation"));
    EXPECT_EQ(Carriers(), 0u);
}

TEST_F(AttackController, AnEmptySlotOrAMissingSlotCastsNothing) {
    // Slot 2 exists but holds no skill, while 7 is beyond the slots. Both must be turned away
    // before any mana is spent.
    attack->TriggerSkill(2);
    attack->TriggerSkill(7);
    world.RunFor(1.0);
    EXPECT_EQ(status->mana, 100);
    EXPECT_EQ(Carriers(), 0u);
}

TEST_F(AttackController, SkillsAndSwingsAreReachableByMessageName) {
    GiveSkill(0, 10);
    player.SendMessage("TriggerSkill", Value(0));
    // Lets the cast finish first, since a swing requested while casting would be refused and leave
    // only one carrier.
    world.RunFor(1.0);
    EXPECT_EQ(status->mana, 90);
    player.SendMessage("TriggerAttack");
    world.RunFor(0.2);
    EXPECT_EQ(Carriers(), 2u);
}

TEST_F(AttackController, NumberKeysChooseOnlyUsableSlots) {
    GiveSkill(2, 10);
    // Key 2 stands for index 1, which is empty, so the choice stays at 0. Key 3 stands for index
    // 2, the slot filled above.
    input->PressKey("2");
    world.Step(kFrame);
    EXPECT_EQ(attack->skillEquip, 0);
    input->PressKey("3");
    world.Step(kFrame);
    EXPECT_EQ(attack->skillEquip, 2);
}

// --- flinch ----------------------------------------------------------------------------------

TEST_F(AttackController, AFlinchPushesThePlayerAlongTheHitFor1Point2Units) {
    const vec3 start = player.transform().position();
    attack->Flinch({1, 0, 0});
    EXPECT_TRUE(attack->flinch);
    EXPECT_TRUE(motor->canControl);
    // Longer than the push lasts, so the distance read below is the whole of it.
    world.RunFor(0.4);
    EXPECT_FALSE(attack->flinch);
    const vec3 moved = player.transform().position() - start;
    EXPECT_NEAR(moved.x, 1.2f, 0.11f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

TEST_F(AttackController, AFlinchWhileRidingDoesNotPushThePlayer) {
    game::GameState::Of(world).freezePlayer = true;
    const vec3 start = player.transform().position();
    attack->Flinch({1, 0, 0});
    // The flag is never raised, so the flinch is turned down at the call and not cut short later.
    EXPECT_FALSE(attack->flinch);
    world.RunFor(0.4);
    EXPECT_NEAR(glm::length(player.transform().position() - start), 0.0f, 1e-4f);
}

}  // namespace
