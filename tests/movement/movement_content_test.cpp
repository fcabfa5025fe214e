/*
 * Checks that movement components can be created by type name from scene data and driven by
 * message name. The first test writes JSON to a temporary file, loads it into a world and reads
 * the components back from the named objects: values given in the JSON must arrive, and the others
 * must keep their defaults. The second builds its objects in code and sends messages, reading the
 * answers from the returned variant or from the state they change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "MovementRig.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"
#include "movement/MinimapCameraC.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "movement/SetAnimationSpeedC.h"
#include "movement/SwitchAimModeC.h"
#include "movement/UpperBodyAnimationMixC.h"

#include "support/TempFolder.h"

namespace movement_test {
namespace {

std::string WriteScene(const std::string& name, const std::string& text) {
    // Static, so the folder outlives each call and the file is still there when the caller loads
    // it. Using a name again overwrites the earlier file.
    static const testing_support::TempFolder folder("arpg-movement");
    const auto file = folder / (name + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(file) << text;
    return file.string();
}

TEST(MovementContent, ComponentsLoadByNameWithTheirDefaultsAndOverrides) {
    MovementWorld world;
    // Only maxForwardSpeed, movementTransfer and canDodgeRoll are given values; the other numbers
    // checked below are defaults.
    const auto file = WriteScene("defaults", R"({ "objects": [
        { "name": "Hero", "components": [
            { "type": "CharacterController" },
            { "type": "CharacterMotorC", "movement": { "maxForwardSpeed": 9 },
              "movingPlatform": { "movementTransfer": "PermaLocked" } },
            { "type": "PlayerInputControllerC", "dodgeRollSetting": { "canDodgeRoll": true } },
            { "type": "PlayerAnimationC" }, { "type": "PlayerMecanimAnimationC" },
            { "type": "UpperBodyAnimationMixC" }, { "type": "SetAnimationSpeedC" }, { "type": "SwitchAimModeC" } ] },
        { "name": "Cam", "components": [ { "type": "ARPGcameraC" } ] },
        { "name": "Map", "components": [ { "type": "MinimapCameraC" } ] } ] })");
    const engine::LoadResult loaded = world.LoadSceneNow(file);
    // Has to stop the test on failure, since the lines below dereference the found objects without
    // checking them.
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    engine::GameObject& hero = *world.Find("Hero");

    const auto& motor = *hero.GetComponent<CharacterMotorC>();
    EXPECT_FLOAT_EQ(motor.movement.maxForwardSpeed, 9);
    // Sits in the same block as the overridden forward speed, which shows that setting one field
    // of a block leaves its neighbours at their defaults.
    EXPECT_FLOAT_EQ(motor.movement.maxSidewaysSpeed, 6);
    EXPECT_EQ(motor.movement.slopeSpeedMultiplier.keys.size(), 3u);
    EXPECT_TRUE(std::isinf(motor.movement.lastHitPoint.x));
    EXPECT_FLOAT_EQ(motor.jumping.lastButtonDownTime, -100);
    EXPECT_FLOAT_EQ(motor.jumping.extraHeight, 4.1f);
    EXPECT_EQ(motor.movingPlatform.movementTransfer, game::MovementTransferOnJump::PermaLocked);
    EXPECT_FLOAT_EQ(motor.sliding.speedControl, 0.4f);
    EXPECT_TRUE(motor.grounded);
    // Neither reference is in the JSON; the motor has to find its own object and the controller
    // beside it.
    EXPECT_EQ(motor.tr.get(), &hero);
    EXPECT_EQ(motor.controller.get(), hero.GetComponent<engine::CharacterController>());

    const auto& controls = *hero.GetComponent<PlayerInputControllerC>();
    EXPECT_TRUE(controls.dodgeRollSetting.canDodgeRoll);
    EXPECT_EQ(controls.dodgeRollSetting.staminaUse, 25);
    EXPECT_FLOAT_EQ(controls.useStamina, 0.04f);
    EXPECT_EQ(controls.nativeSize, engine::vec2(640, 480));
    EXPECT_EQ(controls.dir, engine::vec3(0, 0, 1));

    EXPECT_EQ(hero.GetComponent<game::PlayerMecanimAnimationC>()->moveHorizontalState, "horizontal");
    EXPECT_EQ(hero.GetComponent<game::UpperBodyAnimationMixC>()->animationFile.size(), 1u);
    EXPECT_FLOAT_EQ(hero.GetComponent<game::SetAnimationSpeedC>()->speed, 1.5f);
    EXPECT_FLOAT_EQ(hero.GetComponent<game::SwitchAimModeC>()->targetHeightNormal, 1.6f);

    const auto& camera = *world.Find("Cam")->GetComponent<game::ARPGcameraC>();
    EXPECT_FLOAT_EQ(camera.yMinLimit, -10);
    EXPECT_FLOAT_EQ(camera.zoomRate, 80);
    EXPECT_FLOAT_EQ(camera.aimAngle, 8);
}

TEST(MovementContent, OperationsAreReachableByMessageName) {
    MovementWorld world;
    Character c(world, {0, 0, 0});
    const engine::Value direction = engine::vec3(0, 0, -1);
    // Passes the argument as a span, where the calls below list theirs directly. std::get throws
    // if the result holds another type, so the float return type is checked as well.
    EXPECT_EQ(std::get<float>(c.object.SendMessage("MaxSpeedInDirection", std::span(&direction, 1)).result), 6.0f);
    // 4.0 is sqrt(2 × 0.8 × 10), the launch speed that rises 0.8 units against a pull of 10.
    EXPECT_EQ(std::get<float>(c.object.SendMessage("CalculateJumpVerticalSpeed", 0.8f).result), 4.0f);
    engine::GameObject& cam = world.CreateObject("Cam");
    cam.AddComponent<game::ARPGcameraC>();
    // 400 is first wrapped to 400 - 360 = 40, which lies within -10 to 70. Clamping without the
    // wrap would give 70.
    EXPECT_EQ(std::get<float>(cam.SendMessage("ClampAngle", 400.0f, -10.0f, 70.0f).result), 40.0f);
    // No result is read here; the motor's bounce flag shows that the message arrived.
    c.object.SendMessage("BounceUp", 3.0f, 0.5f, 1.0f);
    EXPECT_TRUE(c.motor.bounce);
}

}  // namespace
}  // namespace movement_test
