/*
 * Tests the character motor without an input controller: the tests write its inputs, such as the
 * jump flag and move direction, step the physics and read velocity, grounding and position. The
 * early tests check the curve and speed formulas directly; the later ones cover jumps, falls,
 * slopes, sliding, platforms, launches and messages. Most expected numbers follow from a gravity
 * of 10, a walking speed of 6 and a fixed step of 0.02 s, so changing such a default shifts many
 * of them together. Characters usually get a short settling time first, because the motor needs
 * steps to find the ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MovementRig.h"
#include "engine/scene/World.h"
#include "movement/AnimationCurve.h"

namespace movement_test {
namespace {

using engine::vec3;

// The first two numbers of a key are its position and value, the others its tangents. Outside the
// keys the nearest value holds, and a curve without keys gives 0.
TEST(AnimationCurveHermite, PassesThroughKeysAndFollowsTangents) {
    game::AnimationCurve flat{{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}};
    EXPECT_FLOAT_EQ(flat.Evaluate(-120), 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(45), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(90), 0);
    // A quarter of the way from 1 to 0 with flat tangents: 1 - (3 × 0.25² - 2 × 0.25³) = 1 -
    // 0.15625 = 0.84375.
    EXPECT_NEAR(flat.Evaluate(22.5f), 0.84375f, 1e-5f);  // ease-out of the cubic, not a line
    // Tangents equal to the slope between the keys turn the cubic into a straight line.
    game::AnimationCurve line{{{0, 0, 1, 1}, {2, 2, 1, 1}}};
    EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(game::AnimationCurve{}.Evaluate(3), 0);
}

TEST(CharacterMotorDefinitions, SpeedEllipseAndJumpSpeed) {
    MovementWorld world;
    Character c(world, {0, 0, 0});
    c.motor.movement.maxForwardSpeed = 10;
    c.motor.movement.maxSidewaysSpeed = 5;
    c.motor.movement.maxBackwardsSpeed = 2;
    EXPECT_FLOAT_EQ(c.motor.MaxSpeedInDirection({0, 0, 1}), 10);
    EXPECT_FLOAT_EQ(c.motor.MaxSpeedInDirection({1, 0, 0}), 5);
    EXPECT_FLOAT_EQ(c.motor.MaxSpeedInDirection({0, 0, -1}), 2);
    EXPECT_FLOAT_EQ(c.motor.MaxSpeedInDirection({0, 0, 0}), 0);
    // The speed needed to rise one unit is the square root of 2 × 1 × 10, or 4.472.
    EXPECT_NEAR(c.motor.CalculateJumpVerticalSpeed(1), 4.472f, 1e-3f);
    const vec3 along = c.motor.AdjustGroundVelocityToNormal({3, 0, 0}, glm::normalize(vec3(-1, 1, 0)));
    // The velocity is turned along the slope without losing length: (3, 0, 0) becomes about (2.12,
    // 2.12, 0).
    EXPECT_NEAR(glm::length(along), 3, 1e-4f);
    EXPECT_NEAR(along.x, along.y, 1e-4f);  // up the slope
}

/// Highest rise of the feet over the start for one jump, with jump held for `holdSeconds` (a tap
/// is held for one fixed step).
float JumpRise(float holdSeconds) {
    MovementWorld world;
    world.Floor();
    Character c(world, {0, 0, 0});
    // Lets the character settle first, so that the rise is measured from its resting height.
    world.Seconds(0.2);
    const float start = c.position().y;
    c.motor.inputJump = true;
    // Exactly one fixed step with jump pressed, so the press is seen even when the hold time is
    // zero.
    world.Step(0.02f);
    float top = c.position().y;
    for (int frame = 0; frame < 240; ++frame) {
        // With a hold of 0 this releases jump in the first frame. With 2 s jump stays pressed past
        // the top of the rise.
        if (frame * testing_support::kFrame >= holdSeconds) c.motor.inputJump = false;
        world.Step(testing_support::kFrame);
        top = std::max(top, c.position().y);
    }
    return top - start;
}

TEST(CharacterMotorJump, TapRisesBaseHeightAndHoldingAddsTheExtraHeight) {
    EXPECT_NEAR(JumpRise(0), 1.0f, 0.08f);
    EXPECT_NEAR(JumpRise(2.0f), 5.1f, 0.15f);
}

TEST(CharacterMotorJump, StartsAtTheJumpSpeedAndSaysSo) {
    MovementWorld world;
    world.Floor();
    Character c(world, {0, 0, 0});
    world.Seconds(0.2);
    c.motor.inputJump = true;
    world.Step(0.02f);
    EXPECT_FALSE(c.motor.grounded);
    EXPECT_TRUE(c.motor.jumping.jumping);
    // The full launch speed is still there after the first step. One step of gravity would take
    // off 0.2, far more than the tolerance.
    EXPECT_NEAR(c.velocity().y, 4.472f, 0.01f);
}

// Frames of 0.01 s, so a press can fall 0.15 s before the landing step.
constexpr float kFineFrame = 0.01f;

/// Frame on which a character dropped from 3 units first lands.
int LandingFrame(MovementWorld& world, Character& c) {
    bool left = false;  // the motor starts grounded until its first step finds no ground
    for (int frame = 1; frame < 1000; ++frame) {
        world.Step(kFineFrame);
        // Latches once the character has been seen in the air, so the grounded state at the start
        // isn't mistaken for the landing.
        left = left || !c.motor.grounded;
        if (left && c.motor.grounded) return frame;
    }
    return -1;
}

struct BufferCase {
    float pressBeforeLanding;
    bool jumpsAgain;
};

void PrintTo(const BufferCase& c, std::ostream* os) {
    *os << "pressed " << c.pressBeforeLanding << " s before";
}

class CharacterMotorJumpBuffer : public testing::TestWithParam<BufferCase> {};

// Runs the same drop twice, first to learn the landing frame and then to press jump a set time
// before it. This relies on both worlds behaving identically, so any change to the setup must be
// made in both.
TEST_P(CharacterMotorJumpBuffer, HeldPressShortlyBeforeLandingJumpsOnLanding) {
    int landing = 0;
    {
        MovementWorld world;
        world.Floor();
        Character c(world, {0, 3, 0});
        landing = LandingFrame(world, c);
        ASSERT_GT(landing, 0);
    }
    MovementWorld world;
    world.Floor();
    Character c(world, {0, 3, 0});
    // 0.15 s is 15 frames of 0.01 s and 0.25 s is 25. The two cases lie on either side of the time
    // for which a press is remembered.
    const int pressFrame = landing - static_cast<int>(std::lround(GetParam().pressBeforeLanding / kFineFrame));
    // The ten extra frames end while a new jump is still rising: even without extra lift, 4.47 -
    // 10 × 0.1 leaves about 3.5, well above the 1 checked below.
    for (int frame = 1; frame <= landing + 10; ++frame) {
        if (frame == pressFrame) c.motor.inputJump = true;
        world.Step(kFineFrame);
    }
    EXPECT_EQ(c.motor.jumping.jumping, GetParam().jumpsAgain);
    EXPECT_EQ(c.velocity().y > 1.0f, GetParam().jumpsAgain);
}

INSTANTIATE_TEST_SUITE_P(PressTimes, CharacterMotorJumpBuffer,
                         testing::Values(BufferCase{0.15f, true}, BufferCase{0.25f, false}));

TEST(CharacterMotorFall, FallSpeedNeverExceedsTheCap) {
    MovementWorld world;
    world.Floor();
    Character c(world, {0, 60, 0});
    float fastest = 0;
    // The cap of 20 is reached after about 2 s and 20 units. The other 40 units take 2 s more, so
    // these 4 s leave little slack, and a higher drop would need more frames.
    for (int frame = 0; frame < 240; ++frame) {
        world.Step(testing_support::kFrame);
        fastest = std::min(fastest, c.velocity().y);
    }
    EXPECT_TRUE(c.motor.grounded);
    EXPECT_NEAR(fastest, -20.0f, 0.01f);
}

TEST(CharacterMotorAir, UpwardSpeedIsLimitedFromTheNextStepOn) {
    MovementWorld world;
    Character c(world, {0, 10, 0});
    c.motor.grounded = false;
    c.motor.movement.velocity = {0, 9, 0};
    world.Step(0.02f);
    // The upward speed is first cut from 9 to 5, then one step of gravity takes off 10 × 0.02 =
    // 0.2.
    EXPECT_NEAR(c.velocity().y, 5.0f - 0.2f, 1e-3f);
}

/// The speed along the ground after walking on a 45° ramp, uphill or down; the motor must also be
/// asking for just that speed.
float SpeedOnRamp(bool uphill) {
    MovementWorld world;
    world.Floor();
    // A ramp rising toward +z: top surface through the origin, 45°.
    world.Box("Ramp", {0, -0.5f * std::sqrt(2.0f), 0}, {20, 1, 60}, {-45, 0, 0});
    const float z = uphill ? -8.0f : 8.0f;
    // The surface satisfies y = z, so the feet start 0.6 above it at either end.
    Character c(world, {0, z + 0.6f, z});
    // Must be above 45 degrees, or the ramp would count as too steep and the character would slide
    // instead of walk.
    c.controller.slopeLimit = 50;
    c.controller.stepOffset = 0.3f;
    world.Seconds(0.3);
    c.motor.inputMoveDirection = {0, 0, uphill ? 1.0f : -1.0f};
    world.Seconds(0.6);
    EXPECT_TRUE(c.motor.grounded);
    // On a 45 degree surface, motion along the ground has equal vertical and forward parts.
    EXPECT_NEAR(std::abs(c.velocity().y), std::abs(c.velocity().z), 0.05f) << "moving along the ramp";
    EXPECT_NEAR(glm::length(c.motor.GetDesiredHorizontalVelocity()), glm::length(c.velocity()), 0.05f);
    return glm::length(c.velocity());
}

TEST(CharacterMotorSlopes, WalkingUpA45DegreeSlopeGetsHalfTheTopSpeed) {
    // The top speed of 6 is halved uphill and kept downhill, matching the first test's curve: 0.5
    // at 45 degrees and 1 at -45.
    EXPECT_NEAR(SpeedOnRamp(true), 3.0f, 0.05f);
    EXPECT_NEAR(SpeedOnRamp(false), 6.0f, 0.05f);
}

struct SlideCase {
    vec3 input;  // world space; the slope falls toward -z
    float speed;
    float sideways;  // velocity across the slide
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << "input (" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
}

class CharacterMotorSliding : public testing::TestWithParam<SlideCase> {};

TEST_P(CharacterMotorSliding, SlidesDownGroundSteeperThanTheLimitAndSteersAcross) {
    MovementWorld world;
    // The slab is half a unit thick above its centre, which is 0.5 / cos 60° = 1 unit measured
    // vertically. Lowering it by that puts the surface through the origin.
    world.Box("Steep", {0, -0.5f / std::cos(glm::radians(60.0f)), 0}, {60, 1, 200}, {-60, 0, 0});
    Character c(world, {0, 0.3f, 0});
    c.motor.inputMoveDirection = GetParam().input;
    world.Seconds(0.8);
    EXPECT_TRUE(c.motor.TooSteep());
    EXPECT_LT(c.velocity().z, 0);  // downhill
    EXPECT_NEAR(glm::length(c.velocity()), GetParam().speed, 0.6f);
    // For input along +x the horizontal direction is (0.71, 0, -0.71). Following the 60 degree
    // slope adds a drop of 1.22, for a length of 1.58, so x keeps 0.71 / 1.58 of 21.2, or about
    // 9.49.
    EXPECT_NEAR(c.velocity().x, GetParam().sideways, 0.6f);
}

// Along the slide the input counts 0.4; across it, fully: 15 × (1 ± 0.4), or 15 × √2 turned half
// sideways and then laid onto the slope (which leaves 9.49 of it across).
INSTANTIATE_TEST_SUITE_P(Inputs, CharacterMotorSliding,
                         testing::Values(SlideCase{{0, 0, 0}, 15, 0}, SlideCase{{0, 0, -1}, 21, 0},
                                         SlideCase{{0, 0, 1}, 9, 0}, SlideCase{{1, 0, 0}, 21.2f, 9.49f}));

TEST(CharacterMotorControl, WithoutControlTheAirKeepsMomentumAndTheGroundBrakes) {
    MovementWorld world;
    world.Floor();
    Character onGround(world, {0, 0, 0}, "Walker");
    Character inAir(world, {10, 30, 0}, "Flier");
    world.Seconds(0.1);
    for (Character* c : {&onGround, &inAir}) {
        c->motor.canControl = false;
        c->motor.movement.velocity = {6, c->velocity().y, 0};
        // Must have no effect without control; the check on the flier's z shows this.
        c->motor.inputMoveDirection = {0, 0, 1};
    }
    world.Step(0.1f);  // five fixed steps
    EXPECT_NEAR(inAir.velocity().x, 6.0f, 1e-5f);
    EXPECT_NEAR(inAir.velocity().z, 0.0f, 1e-5f);
    // Braking takes off 30 × 0.1 = 3, from 6 to 3, and the next step of the same length brings the
    // walker to rest.
    EXPECT_NEAR(onGround.velocity().x, 3.0f, 0.05f);  // 30 units/s² of braking
    world.Step(0.1f);
    EXPECT_NEAR(onGround.velocity().x, 0.0f, 0.05f);
}

/// Moves and turns its object every fixed step, like a lift or a carousel.
class PlatformMover : public engine::Component {
public:
    vec3 velocity{0};
    float yawSpeed = 0;  // degrees per second
    void FixedUpdate() override {
        // The mover relies on deltaTime being the fixed step inside FixedUpdate; otherwise its
        // speeds would not be per second.
        const float dt = world().time().deltaTime;
        transform().SetPosition(transform().position() + velocity * dt);
        transform().Rotate({0, yawSpeed * dt, 0}, engine::Space::World);
    }
    static void Describe(engine::TypeBuilder<PlatformMover>&) {}
};

struct PlatformRig {
    MovementWorld world;
    engine::GameObject& platform = world.Box("Platform", {0, -0.5f, 0}, {12, 1, 12});
    PlatformMover& mover = platform.AddComponent<PlatformMover>();
    Character c{world, {0, 0, 0}};
    PlatformRig() {
        mover.velocity = {2, 0, 0};
        // Gives the character time to land and take on the platform's motion before a test
        // measures anything.
        world.Seconds(0.3);
    }
};

TEST(CharacterMotorPlatforms, RidesAlongWithThePlatformsMotionAndYaw) {
    PlatformRig rig;
    rig.mover.yawSpeed = 30;
    // Measured relative to the platform, so its travel of 2 units per second cancels out.
    const vec3 before = rig.c.position() - rig.platform.transform().position();
    const float yawBefore = rig.c.object.transform().eulerAngles().y;
    rig.world.Seconds(1.0);
    EXPECT_TRUE(rig.c.motor.grounded);
    EXPECT_EQ(rig.c.motor.movingPlatform.activePlatform.get(), &rig.platform);
    const vec3 after = rig.c.position() - rig.platform.transform().position();
    EXPECT_NEAR(glm::length(after - before), 0.0f, 0.1f);  // the character stands at the turning axis
    EXPECT_NEAR(rig.c.object.transform().eulerAngles().y - yawBefore, 30.0f, 1.5f);
}

TEST(CharacterMotorPlatforms, JumpingOffKeepsThePlatformVelocityAndLandingTakesItAway) {
    PlatformRig rig;
    EXPECT_NEAR(rig.c.motor.movingPlatform.platformVelocity.x, 2.0f, 0.01f);
    const float offsetBefore = rig.c.position().x - rig.platform.transform().position().x;
    rig.c.motor.inputJump = true;
    rig.world.Step(0.02f);
    rig.c.motor.inputJump = false;
    rig.world.Seconds(0.3);
    EXPECT_FALSE(rig.c.motor.grounded);
    // In the air the motor's velocity includes the 2 units per second taken over from the
    // platform. After landing it is again relative to the platform, so the last check expects 0
    // although both are moving.
    EXPECT_NEAR(rig.c.velocity().x, 2.0f, 0.05f);
    rig.world.Seconds(1.5);
    EXPECT_TRUE(rig.c.motor.grounded);
    const float offsetAfter = rig.c.position().x - rig.platform.transform().position().x;
    EXPECT_NEAR(offsetAfter, offsetBefore, 0.15f);
    EXPECT_NEAR(rig.c.velocity().x, 0.0f, 0.1f);
}

TEST(CharacterMotorPlatforms, AFloorAtRestDoesNotHoldTheCharacterAtItsEdge) {
    // The yard's far ground meets the lift's deck flush; the player walks over from a standstill.
    MovementWorld world;
    const engine::LoadResult loaded =
        world.LoadSceneNow(std::string(ARPG_TEST_DATA_DIR) + "/../scenarios/scenes/MovementYard.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    engine::GameObject* player = world.Find("Player");
    auto* motor = player->GetComponent<CharacterMotorC>();
    world.Seconds(0.3);
    player->transform().SetPosition({0, 0.05f, 34.8f});
    world.Seconds(0.3);
    for (int frame = 0; frame < 60; ++frame) {
        motor->inputMoveDirection = {0, 0, 1};  // no input subsystem reading keys in between
        world.Step(testing_support::kFrame);
    }
    // At 6 units per second one second leaves ample time for the 3.2 units from 34.8, unless the
    // edge holds the player back.
    EXPECT_GT(player->transform().position().z, 38.0f);
    EXPECT_EQ(motor->movingPlatform.activePlatform.get(), world.Find("Lift/Deck"));
}

TEST(CharacterMotorLaunch, StabilityPreventsItAndASecondHitDoesNotRelaunch) {
    MovementWorld world;
    world.Floor();
    Character stable(world, {0, 0, 0}, "Stable");
    Character light(world, {5, 0, 0}, "Light");
    stable.motor.stability = true;
    world.Seconds(0.2);

    // Sent by name to exercise the message route with its three arguments; the other character is
    // launched by a direct call.
    stable.object.SendMessage("BounceUp", 6.0f, 0.5f, 2.0f);
    EXPECT_FALSE(stable.motor.bounce);

    const float startY = light.position().y;
    light.motor.BounceUp(6.0f, 0.5f, 2.0f);
    // Stronger in every argument, so if a second hit took effect it would show in the stored
    // forces below.
    light.motor.BounceUp(20.0f, 3.0f, 20.0f);
    EXPECT_TRUE(light.motor.bounce);
    EXPECT_FLOAT_EQ(light.motor.boucingForce, 6.0f);
    EXPECT_FLOAT_EQ(light.motor.backForce, 2.0f);
    world.Seconds(0.3);
    EXPECT_GT(light.position().y - startY, 1.2f);
    // The character faces +z, so being pushed back means moving toward -z.
    EXPECT_LT(light.position().z, -0.4f);  // pushed back
    world.Seconds(0.3);
    EXPECT_FALSE(light.motor.bounce);
}

/// Records the motor's messages in the order they arrive.
class MotorMessages : public engine::Component {
public:
    std::vector<std::string> got;
    void OnJump() { got.push_back("OnJump"); }
    void OnFall() { got.push_back("OnFall"); }
    void OnLand() { got.push_back("OnLand"); }
    void PlayLandingAnim() { got.push_back("PlayLandingAnim"); }
    // The methods are registered by name so that the motor's messages can reach them.
    static void Describe(engine::TypeBuilder<MotorMessages>& t) {
        t.Method("OnJump", &MotorMessages::OnJump)
            .Method("OnFall", &MotorMessages::OnFall)
            .Method("OnLand", &MotorMessages::OnLand)
            .Method("PlayLandingAnim", &MotorMessages::PlayLandingAnim);
    }
};

TEST(CharacterMotorMessages, JumpLandAndFallAreSentToTheOwnObject) {
    MovementWorld world;
    world.Box("Ledge", {0, -0.5f, 0}, {4, 1, 4});
    world.Box("Below", {0, -10.5f, 0}, {100, 1, 100});
    Character c(world, {0, 0, 0});
    c.motor.playerLandingAnim = true;
    auto& log = c.object.AddComponent<MotorMessages>();
    world.Seconds(0.2);
    // Drops whatever was logged while the character settled at the start.
    log.got.clear();

    c.motor.inputJump = true;
    world.Step(0.02f);
    c.motor.inputJump = false;
    world.Seconds(1.0);
    // The whole list is compared, so order counts, and so does the absence of OnFall after a jump.
    EXPECT_EQ(log.got, (std::vector<std::string>{"OnJump", "OnLand", "PlayLandingAnim"}));

    log.got.clear();
    c.motor.inputMoveDirection = {1, 0, 0};
    // Covers the 2 units to the ledge's edge and the drop of 10, which takes about 1.4 s. Walking
    // off must report a fall and not a jump.
    world.Seconds(2.5);
    EXPECT_EQ(log.got, (std::vector<std::string>{"OnFall", "OnLand", "PlayLandingAnim"}));
    EXPECT_LT(c.position().y, -9.0f);
}

}  // namespace
}  // namespace movement_test
