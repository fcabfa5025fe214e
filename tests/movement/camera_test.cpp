/*
 * Drives the orbit camera, the aim-mode switch and the minimap follower in a stepped world and
 * checks where they end up. Each test builds a fresh CameraRig, whose constructor runs one frame
 * so that the camera has already taken up its target and place. The test then feeds the stick,
 * wheel, keys or axes, or changes a public field, runs more frames and compares the resulting
 * fields and transforms. Input has no visible effect until a frame has run.
 */
#include <gtest/gtest.h>

#include "FakePlayerParts.h"
#include "MovementRig.h"
#include "common/WindowPause.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"
#include "movement/MinimapCameraC.h"
#include "movement/SwitchAimModeC.h"

namespace movement_test {
namespace {

using engine::vec3;
using game::ARPGcameraC;

/// A player on a floor at the origin, facing +z, and the orbit camera looking at it.
struct CameraRig {
    // The members are built in the order written, and the later ones use the world and the objects
    // above them, so the world must stay first.
    MovementWorld world;
    engine::GameObject& floor = world.Floor();
    Character c{world, {0, 0, 0}};
    engine::GameObject& stickObject = world.CreateObject("AimStick");
    engine::Joystick& stick = stickObject.AddComponent<engine::Joystick>();
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    ARPGcameraC& camera = cameraObject.AddComponent<ARPGcameraC>();

    CameraRig() {
        cameraObject.SetTag("MainCamera");
        camera.aimStick = &stickObject;
        world.Step(testing_support::kFrame);
    }
    vec3 LookPoint() const { return c.position() + vec3(0, camera.targetHeight, 0); }
};

TEST(OrbitCamera, FindsThePlayerAndSitsBehindIt) {
    CameraRig rig;
    EXPECT_EQ(rig.camera.target.get(), &rig.c.object);
    EXPECT_FLOAT_EQ(rig.camera.x, 0);
    // With yaw and pitch at 0 the camera looks along +z, so a distance of 4 places it straight
    // behind on -z.
    const vec3 expected = rig.LookPoint() - vec3(0, 0, 4);
    EXPECT_NEAR(glm::length(rig.cameraObject.transform().position() - expected), 0, 1e-3f);
}

TEST(OrbitCamera, PitchStaysInsideItsLimitsAndYawIsNeverWrapped) {
    CameraRig rig;
    rig.stick.horizontal = 1;
    rig.stick.vertical = -1;  // pull down: look from above
    rig.world.Run(120);
    EXPECT_FLOAT_EQ(rig.camera.y, 70);
    // A full push adds 250 × 0.02 = 5 degrees a frame, so 120 frames give 600. That is well past
    // 360, where a wrapped yaw would show.
    EXPECT_NEAR(rig.camera.x, 120 * 250 * 0.02f, 1e-2f);
    rig.stick.horizontal = 0;
    rig.stick.vertical = 1;
    rig.world.Run(120);
    EXPECT_FLOAT_EQ(rig.camera.y, -10);
    // At the lower limit the aim is pitched to -18, eight degrees beyond the camera's own -10.
    // Multiplying by the inverse leaves the rotation between the actual and the expected aim,
    // whose angle must be about zero.
    EXPECT_NEAR(glm::degrees(glm::angle(rig.camera.aim * glm::inverse(engine::EulerDegrees({-18, rig.camera.x, 0})))),
                0, 0.1f);
}

TEST(OrbitCamera, ZoomIsProportionalToTheDistanceAndStopsAtTheLimits) {
    CameraRig rig;
    // Returns how much closer one frame of wheel input brought the camera; a negative result means
    // that it moved away.
    auto zoomStep = [&](float notches) {
        const float before = rig.camera.distance;
        rig.world.input.FeedMouseWheel({0, notches});
        rig.world.Step(testing_support::kFrame);
        return before - rig.camera.distance;
    };
    const float atFour = zoomStep(1);
    // Half the starting distance of 4, so a proportional step must also be half as large.
    rig.camera.distance = 2;
    const float atTwo = zoomStep(1);
    EXPECT_NEAR(atFour / atTwo, 2.0f, 0.01f);
    for (int i = 0; i < 60; ++i) zoomStep(5);
    EXPECT_FLOAT_EQ(rig.camera.distance, 1);
    for (int i = 0; i < 60; ++i) zoomStep(-5);
    EXPECT_FLOAT_EQ(rig.camera.distance, 6);
}

struct ObstacleCase {
    const char* tag;
    bool pullsIn;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in
// readable form.
void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << "tag " << c.tag;
}

class OrbitCameraObstacles : public testing::TestWithParam<ObstacleCase> {};

TEST_P(OrbitCameraObstacles, PullsInFrontOfWallsOnly) {
    CameraRig rig;
    // A slab 2 units behind the player, its near face at z = -1.9.
    rig.world.Box("Obstacle", {0, 1, -2}, {10, 6, 0.2f}, {}, GetParam().tag);
    // The slab spans y from -2 to 4, so it crosses the line from the look point, at about 1.6, to
    // the camera.
    rig.world.Run(2);
    const float d = glm::length(rig.cameraObject.transform().position() - rig.LookPoint());
    // Pulled in, the camera keeps 0.28 in front of the near face: 1.9 - 0.28 = 1.62. For other
    // tags it stays at the full 4 units, behind the slab.
    EXPECT_NEAR(d, GetParam().pullsIn ? 1.9f - 0.28f : 4.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Tags, OrbitCameraObstacles,
                         testing::Values(ObstacleCase{"Wall", true}, ObstacleCase{"Untagged", false},
                                         ObstacleCase{"Enemy", false}));

TEST(OrbitCamera, TurnsTheBodyOnlyWhileMovingAttackingOrLockedOn) {
    CameraRig rig;
    rig.stick.horizontal = 1;
    rig.world.Run(10);
    EXPECT_NEAR(rig.c.object.transform().eulerAngles().y, 0, 1e-3f) << "standing still: the camera orbits";
    rig.stick.horizontal = 0;
    rig.camera.lockOn = true;
    rig.world.Run(1);
    EXPECT_NEAR(rig.c.object.transform().eulerAngles().y, rig.camera.x, 1e-2f);
    rig.camera.lockOn = false;
    // Puts body and camera 30 degrees apart again. Otherwise the match left over from the lock-on
    // would pass the last check without any turning.
    rig.camera.x += 30;
    rig.world.input.HoldAxis("Vertical", 1, 0.2f);
    rig.world.Run(3);
    EXPECT_NEAR(rig.c.object.transform().eulerAngles().y, rig.camera.x, 1e-2f);
}

TEST(AimModeSwitch, PTogglesRaycastAimingAndBack) {
    CameraRig rig;
    auto& attack = rig.c.object.AddComponent<AttackTriggerC>();
    attack.Maincam = &rig.cameraObject;
    engine::GameObject& zoomPoint = rig.world.CreateObject("ZoomPoint");
    zoomPoint.transform().SetParent(&rig.c.object.transform(), false);
    attack.cameraZoomPoint = &zoomPoint;
    rig.c.object.AddComponent<game::SwitchAimModeC>();

    rig.world.input.PressKey("p");
    rig.world.Run(1);
    EXPECT_EQ(attack.aimingType, AimType::Raycast);
    EXPECT_EQ(rig.camera.target.get(), &zoomPoint);
    EXPECT_FLOAT_EQ(rig.camera.targetHeight, 1.2f);
    EXPECT_TRUE(rig.camera.lockOn);

    // The second press must undo all that the first one changed: mode, target, height and lock.
    rig.world.input.PressKey("p");
    rig.world.Run(1);
    EXPECT_EQ(attack.aimingType, AimType::Normal);
    EXPECT_EQ(rig.camera.target.get(), &rig.c.object);
    EXPECT_FLOAT_EQ(rig.camera.targetHeight, 1.6f);
    EXPECT_FALSE(rig.camera.lockOn);
}

TEST(MinimapCamera, FollowsThePlayerAtItsOwnHeight) {
    CameraRig rig;
    engine::GameObject& minimap = rig.world.CreateObject("Minimap Camera");
    minimap.transform().SetPosition({0, 30, 0});
    minimap.AddComponent<game::MinimapCameraC>();
    rig.world.Run(1);
    // The height of 2 differs from the minimap's 30 on purpose: x and z must be copied, y must
    // not.
    rig.c.object.transform().SetPosition({5, 2, -7});
    rig.world.Run(1);
    EXPECT_EQ(minimap.transform().position(), vec3(5, 30, -7));
}

TEST(MinimapCamera, StepsAsideWhileAWindowPausesTheGame) {
    CameraRig rig;
    engine::GameObject& minimap = rig.world.CreateObject("Minimap Camera");
    const auto& view = minimap.AddComponent<engine::Camera>();
    minimap.AddComponent<game::MinimapCameraC>();
    rig.world.Run(1);
    EXPECT_TRUE(view.enabled());
    game::PauseForWindow(rig.world);
    // The minimap component has to react during a paused frame, since the change shows after the
    // next step and not inside the pause call.
    rig.world.Run(1);
    EXPECT_FALSE(view.enabled());
    game::ResumeFromWindow(rig.world);
    rig.world.Run(1);
    EXPECT_TRUE(view.enabled());
}

}  // namespace
}  // namespace movement_test
