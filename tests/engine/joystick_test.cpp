/*
 * Feeds finger events to the input subsystem, runs frames and reads the on-screen stick's two
 * axes. An axis is the finger's distance from the stick's centre divided by its radius, limited to
 * full deflection. The centre is where the finger landed, or the middle of the area once variable
 * is off. Events are fed before a frame runs, since the stick takes them up during that frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// The area is given in fractions of the screen, so half of 640 by 480 covers x up to 320 and y up
// to 240.
struct StickRig {
    testing_support::TestWorld world;
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    Joystick& stick = world.CreateObject("Stick").AddComponent<Joystick>();
    StickRig() {
        input.SetScreenSize({640, 480});
        stick.rect = {0, 0, 0.5f, 0.5f};  // the lower left quarter
        stick.radius = 80;
    }
};

TEST(Joystick, FollowsTheFingerThatTookItFromWhereItBegan) {
    StickRig rig;
    rig.input.FeedFingerDown(7, {100, 100});
    rig.world.Run(1);
    EXPECT_TRUE(rig.stick.held());
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 0);
    rig.input.FeedFingerMotion(7, {140, 40});  // half right, three quarters down
    rig.world.Run(1);
    // From the landing point, (140 - 100) / 80 is 0.5 and (40 - 100) / 80 is -0.75; y grows
    // upward.
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(rig.stick.Vertical(), -0.75f);
    rig.input.FeedFingerMotion(7, {500, 100});  // far outside the area: still this stick's finger
    rig.world.Run(1);
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 1);
    EXPECT_FLOAT_EQ(rig.stick.Vertical(), 0);
    rig.input.FeedFingerUp(7, {500, 100});
    rig.world.Run(1);
    EXPECT_FALSE(rig.stick.held());
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 0);
}

TEST(Joystick, AFingerLandingInTheFrameTheHeldOneLiftsTakesTheStick) {
    StickRig rig;
    rig.input.FeedFingerDown(1, {100, 100});
    rig.world.Run(1);
    rig.input.FeedFingerUp(1, {100, 100});
    // The lift and the landing reach the stick in the same frame, so it must let go of finger 1
    // and still accept finger 2.
    rig.input.FeedFingerDown(2, {120, 120});
    rig.world.Run(1);
    EXPECT_TRUE(rig.stick.held());
    rig.input.FeedFingerMotion(2, {160, 120});
    rig.world.Run(1);
    // Measured from finger 2's own landing: (160 - 120) / 80. Finger 1's old centre would give
    // 0.75.
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 0.5f);
}

TEST(Joystick, IgnoresTouchesOutsideItsAreaAndInsideTheDeadZone) {
    StickRig rig;
    rig.input.FeedFingerDown(1, {600, 400});
    rig.world.Run(1);
    EXPECT_FALSE(rig.stick.held());
    rig.stick.variable = false;  // centred in its area: (160, 120)
    rig.input.FeedFingerDown(2, {162, 121});
    rig.world.Run(1);
    EXPECT_TRUE(rig.stick.held());
    // The offset of (2, 1) is 0.025 and 0.0125 of the radius, small enough to read as zero
    // although the stick is held.
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), 0);
    EXPECT_FLOAT_EQ(rig.stick.Vertical(), 0);
}

TEST(Joystick, KeepsValuesSetByScriptsWhileNoTouchHoldsIt) {
    StickRig rig;
    rig.stick.horizontal = -0.5f;
    rig.world.Run(3);
    EXPECT_FLOAT_EQ(rig.stick.Horizontal(), -0.5f);
}

}  // namespace
}  // namespace engine
