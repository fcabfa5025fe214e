/*
 * Checks how player input and motor state become animation, in two variants. ClipPlayer drives an
 * Animation with separately loaded clips, MachinePlayer an Animator with the "Hero" controller;
 * both stand on a floor and get a short settling time first. Tests feed simulated input or set
 * motor and attack flags, step the world and read back playing clips, states or parameters. The
 * two differ when time is stopped: the clip variant ignores input, while the state machine goes on
 * receiving it. The last test covers the upper-body mix and the clip speed helper.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakePlayerParts.h"
#include "MovementRig.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "movement/SetAnimationSpeedC.h"
#include "movement/UpperBodyAnimationMixC.h"

namespace movement_test {
namespace {

using game::Clip;

Clip ContentClip(engine::World& world, const std::string& name) {
    std::string error;
    auto clip = world.assets().Load<engine::AnimationClip>(name, error);
    // A non-fatal check, because fatal ones cannot be used in a function that returns a value.
    // After a failed load the test goes on with an empty clip, already marked as failed.
    EXPECT_TRUE(clip) << error;
    return Clip(clip, name);
}

/// A primitive model: a root with the bones the demo clips move.
engine::GameObject& Model(MovementWorld& world, engine::GameObject& parent) {
    engine::GameObject& model = world.CreateObject("Model");
    model.transform().SetParent(&parent.transform(), false);
    // All bones hang directly under the model root and carry only names, which is enough for
    // lookups by name or path.
    for (const char* bone : {"Body", "Head", "LegR", "LegL", "ArmR", "ArmL"})
        world.CreateObject(bone).transform().SetParent(&model.transform(), false);
    return model;
}

/// A player animated by clips, standing on a floor.
struct ClipPlayer {
    MovementWorld world;
    engine::GameObject& floor = world.Floor();
    Character c{world, {0, 0, 0}};
    engine::GameObject& model = Model(world, c.object);
    engine::Animation& animation = model.AddComponent<engine::Animation>();
    game::PlayerAnimationC& anims = c.object.AddComponent<game::PlayerAnimationC>();

    ClipPlayer() {
        // Model, clips and speed are assigned before the first frame below, because clip speeds
        // and layers are applied once at set-up.
        anims.mainModel = &model;
        anims.idle = ContentClip(world, "Idle");
        anims.run = ContentClip(world, "Run");
        anims.right = ContentClip(world, "StrafeRight");
        anims.left = ContentClip(world, "StrafeLeft");
        anims.back = ContentClip(world, "Back");
        anims.jump = ContentClip(world, "Jump");
        anims.jumpUp = ContentClip(world, "JumpUp");
        anims.doubleJump = ContentClip(world, "DoubleJump");
        anims.hurt = ContentClip(world, "Hurt");
        anims.runMaxAnimationSpeed = 1.5f;
        world.Seconds(0.3);
    }
};

struct ChoiceCase {
    float horizontal, vertical;
    const char* clip;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "(" << c.horizontal << ", " << c.vertical << ")";
}

class PlayerAnimationChoice : public testing::TestWithParam<ChoiceCase> {};

// Asks for the choice directly, with no frames or playback, so only the input values decide.
TEST_P(PlayerAnimationChoice, PicksTheGroundClipByInputWithSidewaysFirst) {
    ClipPlayer p;
    EXPECT_EQ(p.anims.GroundClip(GetParam().horizontal, GetParam().vertical).name(), GetParam().clip);
}

// With 0.5 on both axes the strafe wins. A sideways value of 0.1 is still too small to count, so
// (0.1, -0.5) gives Back, and 0.05 on both axes gives Idle.
INSTANTIATE_TEST_SUITE_P(Inputs, PlayerAnimationChoice,
                         testing::Values(ChoiceCase{0.5f, 0.5f, "StrafeRight"}, ChoiceCase{-0.5f, 0.9f, "StrafeLeft"},
                                         ChoiceCase{0, 0.5f, "Run"}, ChoiceCase{0.1f, -0.5f, "Back"},
                                         ChoiceCase{0.05f, 0.05f, "Idle"}, ChoiceCase{0, 0, "Idle"}));

TEST(PlayerAnimationPlayback, SetsClipSpeedsAndLayersAtSetup) {
    ClipPlayer p;
    // Run and the strafes take the 1.5 given as runMaxAnimationSpeed, while Back keeps its own
    // speed of 1.0.
    EXPECT_FLOAT_EQ(p.animation.state("Run")->speed, 1.5f);
    EXPECT_FLOAT_EQ(p.animation.state("StrafeLeft")->speed, 1.5f);
    EXPECT_FLOAT_EQ(p.animation.state("Back")->speed, 1.0f);
    EXPECT_EQ(p.animation.state("Hurt")->layer, 5);
}

TEST(PlayerAnimationPlayback, RunsOnTheGroundJumpsInTheAirAndOverlaysJumpUp) {
    ClipPlayer p;
    // Held for 0.5 s and sampled at 0.3 s, so the axis is still pressed when Run is checked.
    p.world.input.HoldAxis("Vertical", 1, 0.5f);
    p.world.Seconds(0.3);
    EXPECT_TRUE(p.animation.IsPlaying("Run"));

    p.world.input.PressButton("Jump");
    p.world.Step(testing_support::kFrame);
    EXPECT_TRUE(p.animation.IsPlaying("JumpUp"));
    // On a layer above the ground clips, the jump-up plays over the run instead of replacing it.
    EXPECT_EQ(p.animation.state("JumpUp")->layer, 2);
    // The animation reads the jump button itself, but the motor only leaves the ground through
    // this flag, so the test sets it for one step and clears it again.
    p.c.motor.inputJump = true;  // as the input controller passes it on
    p.world.Step(0.02f);
    p.c.motor.inputJump = false;
    p.world.Seconds(0.6);  // JumpUp is over; in the air

    // The same button as before, now pressed in mid-air: it must not start the overlay a second
    // time.
    p.world.input.PressButton("Jump");
    p.world.Step(testing_support::kFrame);
    EXPECT_TRUE(p.animation.IsPlaying("Jump"));
    EXPECT_FALSE(p.animation.IsPlaying("JumpUp")) << "no jump-up overlay in the air";
}

TEST(PlayerAnimationPlayback, DoesNothingWhilePaused) {
    ClipPlayer p;
    ASSERT_TRUE(p.animation.IsPlaying("Idle"));
    p.world.time().timeScale = 0;
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.world.Seconds(0.5);
    // The world still steps frames at a time scale of 0, so the component has to hold back by
    // itself. moveVertical staying at 0 shows that the axis was not even read.
    EXPECT_FALSE(p.animation.IsPlaying("Run"));
    EXPECT_FLOAT_EQ(p.anims.moveVertical, 0);
}

TEST(PlayerAnimationPlayback, TellsTheAttackControllerWhichModeIsUsed) {
    MovementWorld world;
    auto& clipsPlayer = world.CreateObject("A");
    auto& clipsAttack = clipsPlayer.AddComponent<AttackTriggerC>();
    // Starts with the wrong value, so the check below proves that the clip animation clears it.
    // Neither player has a model, so the mode is passed on without one.
    clipsAttack.useMecanim = true;
    clipsPlayer.AddComponent<game::PlayerAnimationC>();
    auto& machinePlayer = world.CreateObject("B");
    auto& machineAttack = machinePlayer.AddComponent<AttackTriggerC>();
    machinePlayer.AddComponent<game::PlayerMecanimAnimationC>();
    world.Step(testing_support::kFrame);
    EXPECT_FALSE(clipsAttack.useMecanim);
    EXPECT_TRUE(machineAttack.useMecanim);
}

/// A player animated by the demo hero's state machine.
struct MachinePlayer {
    MovementWorld world;
    engine::GameObject& floor = world.Floor();
    Character c{world, {0, 0, 0}};
    AttackTriggerC& attack = c.object.AddComponent<AttackTriggerC>();
    engine::GameObject& model = Model(world, c.object);
    engine::Animator& animator = model.AddComponent<engine::Animator>();
    game::PlayerMecanimAnimationC& anims = c.object.AddComponent<game::PlayerMecanimAnimationC>();

    // The model is given to the attack component only; the animation component has to pick it up
    // from there.
    MachinePlayer() {
        std::string error;
        animator.controller = engine::Asset<engine::AnimatorController>(
            world.assets().Load<engine::AnimatorController>("Hero", error), "Hero");
        // Non-fatal, because GoogleTest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(animator.controller) << error;
        attack.mainModel = &model;
        world.Seconds(0.3);
    }
};

TEST(PlayerMecanimAnimation, FeedsTheInputAndTheAirState) {
    MachinePlayer p;
    p.world.input.HoldAxis("Horizontal", 1, 1);
    p.world.Seconds(0.5);
    EXPECT_NEAR(p.animator.GetFloat("horizontal"), 1.0f, 1e-4f);
    EXPECT_FALSE(p.animator.GetBool("jump"));

    // Set on the motor directly rather than through the button, so the jump parameter follows the
    // real air state and not the key.
    p.c.motor.inputJump = true;
    p.world.Seconds(0.1);
    EXPECT_TRUE(p.animator.GetBool("jump"));
    EXPECT_TRUE(p.anims.jumping);
}

TEST(PlayerMecanimAnimation, LeavesMovementAloneWhileCastingOrFlinching) {
    MachinePlayer p;
    p.attack.isCasting = true;
    // The axis is held for 1 s and the test takes 0.6 s, so input is there during both phases and
    // only the flags keep the parameter at 0.
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.world.Seconds(0.5);
    EXPECT_FLOAT_EQ(p.animator.GetFloat("vertical"), 0);
    p.attack.isCasting = false;
    // Casting ends and flinching starts with no frame in between, so no movement can slip in
    // between the two.
    p.attack.flinch = true;
    p.world.Seconds(0.1);
    EXPECT_FLOAT_EQ(p.animator.GetFloat("vertical"), 0);
    EXPECT_TRUE(p.animator.GetBool("hurt"));
}

TEST(PlayerMecanimAnimation, KeepsUpdatingWhilePaused) {
    MachinePlayer p;
    p.world.time().timeScale = 0;
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.world.Seconds(0.5);
    // Unlike the clip variant, the parameter follows the axis although time stands still.
    EXPECT_GT(p.animator.GetFloat("vertical"), 0.9f);
}

TEST(PlayerMecanimAnimation, PlaysNamedStatesAndSetsTheWeaponType) {
    MachinePlayer p;
    p.anims.AttackAnimation("Attack1");
    p.world.Step(testing_support::kFrame);
    EXPECT_TRUE(p.animator.GetCurrentAnimatorStateInfo(0).IsName("Attack1"));
    // Carries two arguments, the weapon type and the idle state to play; the checks below need
    // both to have taken effect after one frame.
    p.c.object.SendMessage("SetWeaponType", 2, std::string("Idle"));
    p.world.Step(testing_support::kFrame);
    EXPECT_EQ(p.animator.GetInteger("weaponType"), 2);
    EXPECT_TRUE(p.animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(AnimationHelpers, UpperBodyMixAndClipSpeeds) {
    MovementWorld world;
    engine::GameObject& owner = world.CreateObject("Knight");
    engine::GameObject& model = Model(world, owner);
    auto& animation = model.AddComponent<engine::Animation>();
    auto& status = owner.AddComponent<StatusC>();
    // The mix gets no model of its own and has to take it from the status component during the
    // frame below.
    status.mainModel = &model;
    auto& mix = owner.AddComponent<game::UpperBodyAnimationMixC>();
    // Found by its path, which works because the model is parented to Knight and the bone to the
    // model.
    mix.upperBody = world.Find("Knight/Model/ArmR");
    // The empty clip in the middle ends the list, so Attack1 is set up and Cast, although valid,
    // is not.
    mix.animationFile = {ContentClip(world, "Attack1"), Clip(), ContentClip(world, "Cast")};
    auto& speeds = owner.AddComponent<game::SetAnimationSpeedC>();
    speeds.model = &model;
    speeds.animations = {ContentClip(world, "Walk"), ContentClip(world, "Sit")};
    world.Step(testing_support::kFrame);

    EXPECT_EQ(mix.mainModel.get(), &model);
    ASSERT_NE(animation.player().state("Attack1"), nullptr);
    EXPECT_EQ(animation.player().state("Cast"), nullptr) << "the list stops at the first empty entry";
    // No speed is set in this test, so both clips get the component's default of 1.5.
    EXPECT_FLOAT_EQ(animation.state("Walk")->speed, 1.5f);
    EXPECT_FLOAT_EQ(animation.state("Sit")->speed, 1.5f);
}

}  // namespace
}  // namespace movement_test
