// Desktop and gamepad controls beside the touch ones: the mouse (or right stick) turning the orbit
// camera, "Fire1" swinging the combo and the number keys (or d-pad) casting the skill slots.

#include <gtest/gtest.h>

#include "combat/AttackKeysC.h"
#include "combat/AttackTriggerC.h"
#include "common/ClipPlayback.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "movement/ARPGcameraC.h"
#include "movement/CharacterMotorC.h"
#include "movement/MouseOrbitC.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"

namespace {

using engine::GameObject;
using testing_support::GameplayWorld;
using testing_support::kFrame;

constexpr const char* kCarrier = "CombatTestCarrier";

/// The player with an attack controller (three swings, a skill in the middle slot) and the keys,
/// and the orbit camera with the mouse, in a world with the game's bindings.
struct DesktopRig {
    GameplayWorld world;
    GameObject& player = world.CreateObject("Hero");
    GameObject& cameraObject = world.CreateObject("Main Camera");
    game::StatusC* status = nullptr;
    game::AttackTriggerC* attack = nullptr;
    game::ARPGcameraC* camera = nullptr;

    DesktopRig() {
        player.SetActive(false);
        player.SetTag("Player");
        status = &player.AddComponent<game::StatusC>();
        player.AddComponent<game::CharacterMotorC>().SetEnabled(false);
        player.AddComponent<engine::CharacterController>();
        GameObject& point = world.CreateObject("AttackPoint");
        point.transform().SetParent(&player.transform());
        attack = &player.AddComponent<game::AttackTriggerC>();
        attack->attackPoint = &point;
        attack->attackPrefab = world.GetTemplate(kCarrier);
        attack->attackCombo = {game::MakeClip("Swing1", 0.4f), game::MakeClip("Swing2", 0.4f),
                               game::MakeClip("Swing3", 0.4f)};
        attack->skill[1].skillPrefab = world.GetTemplate(kCarrier);
        attack->skill[1].skillAnimation = game::MakeClip("Cast", 0.5f);
        attack->skill[1].manaCost = 15;
        player.AddComponent<game::AttackKeysC>();
        player.SetActive(true);
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<game::ARPGcameraC>();
        cameraObject.AddComponent<game::MouseOrbitC>();
        world.Step(kFrame);
    }
    std::size_t Carriers() const { return world.ObjectsNamed(kCarrier).size(); }
};

TEST(DesktopAttackKeys, HoldingFire1SwingsTheWholeCombo) {
    DesktopRig rig;
    rig.world.input->HoldButton("Fire1");
    rig.world.RunFor(0.7);
    EXPECT_EQ(rig.Carriers(), 3u);
    EXPECT_EQ(rig.attack->c, 0);  // the combo came round to its first swing
}

TEST(DesktopAttackKeys, ANumberKeyCastsItsSlotAndAnEmptySlotNothing) {
    DesktopRig rig;
    rig.world.input->PressKey("1");  // slot 0 holds no skill
    rig.world.RunFor(1.0);
    EXPECT_EQ(rig.status->mana, 100);
    rig.world.input->PressKey("2");
    rig.world.RunFor(1.0);
    EXPECT_EQ(rig.status->mana, 85);
    EXPECT_EQ(rig.Carriers(), 1u);
}

TEST(DesktopAttackKeys, TheDpadStandsInForTheNumberKeys) {
    DesktopRig rig;
    rig.world.input->FeedGamepadButton(0, engine::GamepadButton::DpadUp, true);
    rig.world.RunFor(1.0);
    EXPECT_EQ(rig.status->mana, 85);
}

struct OrbitCase {
    const char* name;
    bool unlockCursor;
    float timeScale;
    float expectedTurn;  // degrees of yaw for ten pixels to the right
};

class MouseOrbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(MouseOrbit, TurnsTheCameraOnlyWhileTheCursorIsLockedAndTheGameRuns) {
    const OrbitCase& c = GetParam();
    DesktopRig rig;
    ASSERT_EQ(rig.world.input->cursorLockState(), engine::CursorLockMode::Locked);  // the camera locks it
    if (c.unlockCursor) rig.world.input->SetCursorLockState(engine::CursorLockMode::None);
    rig.world.time().timeScale = c.timeScale;
    const float yaw = rig.camera->x, pitch = rig.camera->y;
    rig.world.input->FeedMouseMotion({330, 250}, {10, 10});
    rig.world.Step(kFrame);
    // Ten pixels are one unit of "Mouse X"; the aim stick's step for a full push is 0.02 x speed.
    EXPECT_NEAR(rig.camera->x - yaw, c.expectedTurn, 1e-4f);
    EXPECT_NEAR(pitch - rig.camera->y, c.expectedTurn * rig.camera->ySpeed / rig.camera->xSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseOrbit,
                         ::testing::Values(OrbitCase{"Locked", false, 1.0f, 5.0f},
                                           OrbitCase{"Unlocked", true, 1.0f, 0.0f},
                                           OrbitCase{"Paused", false, 0.0f, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
