/*
 * Tests how the player's input controller turns keys, axes, a stick and touch calls into dodge
 * rolls, sprints, double jumps and motor input. Each test starts from the Player fixture, which
 * has already settled on the floor, and then alternates between feeding input and running a
 * counted number of frames. Results are read from the controller's public state and from the motor
 * and status that it drives. Since rolls, stamina and jumps run over time, the frame counts
 * between steps are part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlayerParts.h"
#include "MovementRig.h"
#include "engine/gui/Gui.h"
#include "engine/input/Joystick.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace movement_test {
namespace {

using engine::vec3;

/// A player with motor, input controller and status on a floor, settled on the ground.
struct Player {
    // Declaration order is construction order: the character needs the world, and the components
    // need the character's object.
    MovementWorld world;
    engine::GameObject& floor = world.Floor();
    Character c{world, {0, 0, 0}};
    StatusC& status = c.object.AddComponent<StatusC>();
    PlayerInputControllerC& controls = c.object.AddComponent<PlayerInputControllerC>();

    // frame_ is declared last but is set before this body runs, so Frames can use it here. The 30
    // frames, half a second at the default length, let the character come to rest.
    explicit Player(float frame = testing_support::kFrame) : frame_(frame) {
        controls.useMecanim = false;
        controls.dodgeRollSetting.canDodgeRoll = true;
        Frames(30);
    }
    void Frames(int n) { world.Run(n, frame_); }
    // Rounds instead of truncating, so that float error in the division cannot drop a frame: 0.6 s
    // at 1/60 s is 36 frames.
    void For(float seconds) { Frames(static_cast<int>(std::lround(seconds / frame_))); }

private:
    float frame_;
};

struct TapCase {
    const char* button;
    float value;
    float gap;  // seconds between the two taps
    bool rolls;
    // Expected roll direction. It stays zero for taps that don't roll, because the test returns
    // before reading it.
    vec3 dir;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.button << " " << c.value << " twice, " << c.gap << " s apart";
}

class DodgeRollDoubleTap : public testing::TestWithParam<TapCase> {};

TEST_P(DodgeRollDoubleTap, RollsOnlyWhenTheSecondTapFallsInsideTheWindow) {
    const TapCase& tap = GetParam();
    Player p;
    p.world.input.HoldAxis(tap.button, tap.value, 0);
    p.Frames(1);
    // One frame has already consumed the first tap and the next tap is read in a frame of its own,
    // hence the minus one. A gap of 0.2 s is 12 frames: 11 run here and the twelfth reads the
    // second tap.
    p.Frames(static_cast<int>(std::lround(tap.gap * 60)) - 1);
    const vec3 start = p.c.position();
    p.world.input.HoldAxis(tap.button, tap.value, 0);
    p.Frames(1);
    EXPECT_EQ(p.controls.dodging, tap.rolls);
    if (!tap.rolls) return;
    EXPECT_EQ(p.controls.dir, tap.dir);
    EXPECT_TRUE(p.status.dodge) << "hits are evaded while rolling";
    EXPECT_FALSE(p.c.motor.canControl);
    // Long enough for the roll to finish, so the checks below see control handed back and evasion
    // switched off.
    p.For(0.6f);
    EXPECT_FALSE(p.controls.dodging);
    EXPECT_FALSE(p.status.dodge);
    EXPECT_TRUE(p.c.motor.canControl);
    EXPECT_NEAR(glm::length(p.c.position() - start), 4.0f, 0.25f);
    // The length alone would accept a roll in a wrong direction; the dot product requires nearly
    // all of the 4 units to lie along the expected one.
    EXPECT_GT(glm::dot(p.c.position() - start, tap.dir), 3.7f);
    EXPECT_FLOAT_EQ(p.controls.stamina, 75);
}

// The gaps bracket the window from both sides, as a second tap can also come too early: 0.05 s
// fails for Vertical and 0.1 s for Horizontal. The upper end differs by axis, since 0.35 s still
// rolls for Vertical but not for Horizontal.
INSTANTIATE_TEST_SUITE_P(
    Taps, DodgeRollDoubleTap,
    testing::Values(TapCase{"Vertical", 1, 0.05f, false, {}}, TapCase{"Vertical", 1, 0.2f, true, {0, 0, 1}},
                    TapCase{"Vertical", 1, 0.5f, false, {}}, TapCase{"Vertical", 1, 0.35f, true, {0, 0, 1}},
                    TapCase{"Vertical", -1, 0.2f, true, {0, 0, -1}}, TapCase{"Horizontal", -1, 0.2f, true, {-1, 0, 0}},
                    TapCase{"Horizontal", -1, 0.35f, false, {}}, TapCase{"Horizontal", 1, 0.2f, true, {1, 0, 0}},
                    TapCase{"Horizontal", 1, 0.1f, false, {}}));

TEST(DodgeRollDoubleTapChain, ATapTooLateBecomesTheNextFirstTap) {
    Player p;
    for (int gap : {0, 30, 12}) {  // 0.5 s: too late; then 0.2 s after that tap
        // The frame that reads a tap counts toward the gap, so the taps are read in frames 1, 31
        // and 43. The third comes 0.7 s after the first and can pair only with the second.
        p.Frames(gap - (gap ? 1 : 0));
        p.world.input.PressButton("Vertical");
        p.Frames(1);
    }
    EXPECT_TRUE(p.controls.dodging);
}

TEST(DodgeRollStamina, StartsWithTwentyFiveAndPaysTheFullPrice) {
    Player p;
    p.controls.dodgeRollSetting.staminaUse = 40;
    p.controls.stamina = 30;
    // The routine runs up to its first wait inside StartRoutine, so its effects can be checked
    // without a step. The zero direction keeps the player in place.
    p.controls.StartRoutine(p.controls.DodgeRoll({}), "DodgeRoll");
    EXPECT_TRUE(p.controls.dodging);
    // The threshold is separate from the price: 30 is enough to start although the roll costs 40,
    // and the balance goes below zero.
    EXPECT_FLOAT_EQ(p.controls.stamina, -10);

    // Lets the first roll end, so that the refusal below comes from the low stamina and not from a
    // roll still in progress.
    p.For(0.6f);
    p.controls.stamina = 24;
    p.controls.StartRoutine(p.controls.DodgeRoll({}), "DodgeRoll");
    EXPECT_FALSE(p.controls.dodging);
    EXPECT_FLOAT_EQ(p.controls.stamina, 24);
}

TEST(Sprint, DrainsAPointPerUseStaminaAndThenRecovers) {
    Player p(0.02f);
    p.controls.stamina = 10;
    p.world.input.SetKeyHeld("left shift", true);
    p.world.input.HoldAxis("Vertical", 1, 5);
    p.Frames(1);
    EXPECT_TRUE(p.controls.sprint);
    EXPECT_TRUE(p.controls.GaugeShown());
    p.Frames(1);
    EXPECT_FLOAT_EQ(p.c.motor.movement.maxForwardSpeed, 12);
    EXPECT_FLOAT_EQ(p.c.motor.movement.maxSidewaysSpeed, 12);
    EXPECT_FLOAT_EQ(p.c.motor.movement.maxBackwardsSpeed, 6);

    // With the two frames above this makes 17 frames, or 0.34 s, short of the 0.4 s that ten
    // points last. The next five bring it to 0.44 s, past the end.
    p.For(0.3f);
    EXPECT_TRUE(p.controls.sprint);
    EXPECT_GT(p.controls.stamina, 0);
    p.For(0.1f);  // 10 points at 0.04 s each
    EXPECT_LE(p.controls.stamina, 0);
    EXPECT_FALSE(p.controls.sprint);
    p.world.input.SetKeyHeld("left shift", false);  // else the first point back starts a new sprint
    EXPECT_TRUE(p.controls.recover);
    EXPECT_TRUE(p.controls.GaugeShown());
    EXPECT_FLOAT_EQ(p.c.motor.movement.maxForwardSpeed, 6);

    // The first point comes back after staminaRecover, then one every other frame.
    const float empty = p.controls.stamina;
    // 69 frames pass without a point and the first arrives within the next three. The ten after
    // that add five more, one for every second frame, which makes six in all.
    p.For(1.38f);
    EXPECT_FLOAT_EQ(p.controls.stamina, empty);
    p.For(0.06f);
    EXPECT_FLOAT_EQ(p.controls.stamina, empty + 1);
    p.For(0.2f);
    EXPECT_FLOAT_EQ(p.controls.stamina, empty + 6);
}

TEST(Sprint, Fire1EndsItAtOnce) {
    Player p;
    p.world.input.SetKeyHeld("left shift", true);
    p.world.input.HoldAxis("Vertical", 1, 5);
    p.Frames(5);
    ASSERT_TRUE(p.controls.sprint);
    p.controls.canSprint = false;  // with Shift still held a new sprint would start at once
    p.world.input.PressButton("Fire1");
    p.Frames(1);
    EXPECT_FALSE(p.controls.sprint);
    EXPECT_TRUE(p.controls.recover);
}

TEST(Sprint, RestartedInTheSameFrameDrainsAtTheUsualRate) {
    Player p(0.02f);
    p.world.input.SetKeyHeld("left shift", true);
    p.world.input.HoldAxis("Vertical", 1, 5);
    p.Frames(5);
    p.world.input.PressButton("Fire1");  // ends the sprint; Shift held starts the next one
    p.Frames(1);
    ASSERT_TRUE(p.controls.sprint);
    const float before = p.controls.stamina;
    p.For(0.4f);
    // One point per 0.04 s gives 10 in 0.4 s. If the drain of the ended sprint kept running beside
    // the new one, the loss would be about twice that.
    EXPECT_NEAR(before - p.controls.stamina, 10, 1);
}

TEST(StaminaGauge, IsDrawnStretchedToTheScreenWhileStaminaIsInUse) {
    Player p;
    auto& gui = p.world.AddSubsystem<engine::Gui>(p.world);
    gui.SetScreenSize({1280, 960});
    std::string error;
    p.controls.staminaGauge = {p.world.assets().Load<engine::Texture>("StaminaGauge", error), "StaminaGauge"};
    p.controls.staminaBorder = {p.world.assets().Load<engine::Texture>("StaminaBorder", error), "StaminaBorder"};
    p.Frames(1);
    EXPECT_EQ(gui.record().FindByPicture("StaminaGauge"), nullptr) << "hidden while nothing uses stamina";

    p.controls.stamina = 50;
    // Set by hand because the gauge is hidden when nothing uses stamina, even if the value is
    // below full.
    p.controls.recover = true;
    p.Frames(1);
    const engine::GuiRecordEntry* fill = gui.record().FindByPicture("StaminaGauge");
    const engine::GuiRecordEntry* frame = gui.record().FindByPicture("StaminaBorder");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(frame, nullptr);
    // Half the stamina fills 300 of 600 pixels. The full bar is centred on the 1280 wide screen
    // (340 + 600 + 340), and the border extends 6 pixels beyond it on each side whatever the fill.
    EXPECT_EQ(fill->rect, (engine::Rect{340, 720, 300, 20}));
    EXPECT_EQ(frame->rect, (engine::Rect{334, 714, 612, 32}));
    p.controls.stamina = -10;
    // Stamina can be negative after a costly roll, so the width must stop at zero.
    EXPECT_EQ(p.controls.GaugeFillRect().width, 0);
}

TEST(DoubleJump, OncePerFlightAndAgainAfterLanding) {
    Player p;
    p.controls.doubleJump = true;
    // The second pass shows that landing has restored the double jump.
    for (int flight = 0; flight < 2; ++flight) {
        p.controls.MobileJump();
        p.Frames(3);
        p.controls.MobileJumpRelease();
        p.Frames(12);
        ASSERT_FALSE(p.c.motor.grounded);
        const float before = p.c.position().y;
        p.world.input.PressButton("Jump");
        p.Frames(1);
        EXPECT_TRUE(p.controls.airMove);
        EXPECT_TRUE(p.controls.airJump);
        EXPECT_TRUE(p.c.motor.freezeGravity);
        p.For(0.25f);
        EXPECT_FALSE(p.controls.airJump);
        EXPECT_FALSE(p.c.motor.freezeGravity);
        // Gravity is frozen during the air jump, so the rise is simply speed times time.
        EXPECT_NEAR(p.c.position().y - before, 2.0f, 0.25f);  // 8 units per second for 0.25 s

        p.world.input.PressButton("Jump");
        p.Frames(1);
        EXPECT_FALSE(p.controls.airJump) << "one double jump per flight";
        p.For(2.0f);
        EXPECT_TRUE(p.c.motor.grounded);
        EXPECT_FALSE(p.controls.airMove);
    }
}

TEST(DoubleJump, TouchingAWallInTheAirDoesNotAllowAnother) {
    Player p;
    // The wall's near face is at x = 0.65, close enough for the push below to press the player
    // against it in mid-air.
    p.world.Box("Wall", {0.9f, 5, 0}, {0.5f, 10, 10});
    p.controls.doubleJump = true;
    p.controls.MobileJump();
    p.Frames(3);
    p.controls.MobileJumpRelease();
    p.Frames(6);
    p.world.input.PressButton("Jump");
    p.Frames(1);
    ASSERT_TRUE(p.controls.airMove);
    p.world.input.HoldAxis("Horizontal", 1, 0.5f);
    p.For(0.4f);
    EXPECT_FALSE(p.c.motor.grounded);
    // Contact from the side must not count as landing, which is what gives the double jump back.
    EXPECT_TRUE(p.controls.airMove);
}

TEST(MovementInput, AHalfPushedStickAsksForAQuarterOfTheSpeed) {
    Player p;
    engine::GameObject& stickObject = p.world.CreateObject("Stick");
    auto& stick = stickObject.AddComponent<engine::Joystick>();
    p.controls.joyStick = &stickObject;
    stick.vertical = 0.5f;
    p.Frames(1);
    // The length of the input is squared: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(glm::length(p.c.motor.inputMoveDirection), 0.25f, 1e-5f);
    stick.horizontal = 1;
    stick.vertical = 1;
    p.Frames(1);
    // Both axes at full give a length of about 1.41, which must be capped at 1 so that diagonals
    // are no faster.
    EXPECT_NEAR(glm::length(p.c.motor.inputMoveDirection), 1.0f, 1e-5f);
}

TEST(MovementInput, IsRelativeToThePlayersFacing) {
    Player p;
    p.c.object.transform().SetEulerAngles({0, 90, 0});
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.Frames(30);
    EXPECT_NEAR(p.c.motor.inputMoveDirection.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.c.motor.inputMoveDirection.z, 0.0f, 1e-4f);
}

TEST(MovementInput, APausedGameLeavesTheMotorItsLastInputs) {
    Player p;
    p.world.input.HoldAxis("Vertical", 1, 0.3f);
    p.Frames(10);
    const vec3 last = p.c.motor.inputMoveDirection;
    // Makes sure there is a nonzero input to keep; with zero the comparison below would prove
    // nothing.
    ASSERT_GT(last.z, 0);
    p.world.time().timeScale = 0;
    p.Frames(60);
    EXPECT_EQ(p.c.motor.inputMoveDirection, last);
}

TEST(MovementInput, AFrozenPlayerGetsNoMovement) {
    Player p;
    p.status.freeze = true;
    p.world.input.SetKeyHeld("left shift", true);
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.Frames(20);
    EXPECT_EQ(p.c.motor.inputMoveDirection, vec3(0));
    EXPECT_FALSE(p.controls.sprint);
}

}  // namespace
}  // namespace movement_test
