// Swimming: the dive and exit hand-overs by height and time, the splash, swimming up, down and
// along the camera, the surface band, the frozen swimmer, the water's tint of the view, and the
// zone that keeps a pond's water to its pond.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "movement/FakePlayerParts.h"
#include "movement/MovementRig.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "movement/UnderwaterC.h"
#include "movement/UnderwaterControllerC.h"
#include "movement/WaterZoneC.h"

using namespace engine;
using game::UnderwaterC;
using game::UnderwaterControllerC;
using movement_test::Character;
using movement_test::MovementWorld;

namespace {

constexpr float kSurface = 10.0f;

/// A pond whose surface is at height 10 over a shelf at `shelf`, a swimmer-to-be standing on it,
/// and a camera.
struct Pond {
    /// `machine`: the swimmer is animated by the demo hero's state machine instead of clips.
    explicit Pond(float shelf = 9.5f, bool machine = false) : rider(world, {0, shelf, 0}) {
        // The box is one unit thick and centred half a unit lower, so its top lies exactly at the
        // shelf height where the rider starts. The bed is built the same way, with its top at 0.
        world.Box("Shelf", {0, shelf - 0.5f, 0}, {6, 1, 6});
        world.Box("Bed", {0, -0.5f, 0}, {200, 1, 200});
        input = &rider.object.AddComponent<game::PlayerInputControllerC>();
        rider.object.AddComponent<movement_test::StatusC>();
        attack = &rider.object.AddComponent<movement_test::AttackTriggerC>();
        if (machine) {
            GameObject& model = world.CreateObject("Model");
            model.transform().SetParent(&rider.object.transform(), false);
            animator = &model.AddComponent<Animator>();
            std::string error;
            animator->controller =
                Asset<AnimatorController>(world.assets().Load<AnimatorController>("Hero", error), "Hero");
            EXPECT_TRUE(animator->controller) << error;
            attack->useMecanim = true;
            attack->mainModel = &model;
            rider.object.AddComponent<game::PlayerMecanimAnimationC>().animator = animator;
        } else {
            rider.object.AddComponent<game::PlayerAnimationC>();
        }
        swim = &rider.object.AddComponent<UnderwaterControllerC>();
        swim->swimIdle = game::MakeClip("Swim", 1.2f);
        // Swim control starts switched off, because the ground controls own the player until the
        // water finishes a dive and turns it on.
        swim->SetEnabled(false);
        camera.SetTag("MainCamera");
        // The camera starts at height 13, above the surface, so no tint is active until a test
        // moves it down.
        camera.transform().SetPosition({0, kSurface + 3, -4});
        attack->Maincam = &camera;
        GameObject& water = world.CreateObject("Pond");
        water.transform().SetPosition({0, kSurface, 0});
        pond = &water.AddComponent<UnderwaterC>();
        // Two frames pass before a test sees the pond. A rider on a shelf below 9.6 has therefore
        // already begun its dive when the constructor returns.
        world.Run(2);
    }
    /// Puts the swimmer at `height` and lets the dive run through.
    void Dive(float height) {
        // The move is a plain teleport. The 1.1 seconds leave a margin over the dive of about one
        // second, so callers find the swimmer already handed over.
        rider.object.transform().SetPosition({0, height, 0});
        world.Seconds(1.1);
    }
    // Both halves are needed: the water can mark a player as under water without any swim
    // controller taking over. The controller must still exist, so this must not be called once a
    // test has destroyed it.
    bool swimming() const { return pond->onUnderwater && swim->enabled(); }

    // The world has to be declared first, since the graphics, the camera and the rider below are
    // all built from it in declaration order.
    MovementWorld world;
    Graphics& graphics = world.AddSubsystem<Graphics>(world);
    GameObject& camera = world.CreateObject("Main Camera");
    Character rider;
    game::PlayerInputControllerC* input = nullptr;
    movement_test::AttackTriggerC* attack = nullptr;
    UnderwaterControllerC* swim = nullptr;
    UnderwaterC* pond = nullptr;
    // Stays null unless the pond was built with the state machine.
    Animator* animator = nullptr;
};

TEST(SwimDive, BelowTheDiveLineSwimControlBeginsAfterTheDivingTime) {
    Pond p(9.5f);
    EXPECT_TRUE(p.pond->onEnter) << "9.5 is below the dive line at 9.6";
    EXPECT_FALSE(p.pond->onUnderwater);
    EXPECT_TRUE(p.rider.motor.enabled()) << "the ground controls run during the dive";
    // The two checks bracket the hand-over: swim control is still off after 0.9 seconds and on
    // after 1.05, not counting the two frames run by the constructor.
    p.world.Seconds(0.9);
    EXPECT_FALSE(p.swim->enabled());
    p.world.Seconds(0.15);
    EXPECT_TRUE(p.swimming());
    EXPECT_FALSE(p.rider.motor.enabled());
    EXPECT_FALSE(p.input->enabled());
    EXPECT_FALSE(p.rider.object.GetComponent<game::PlayerAnimationC>()->enabled());
    EXPECT_TRUE(p.attack->freeze);
    // This is the lower edge of the surface band: 10 less 0.95 gives the exit line at 9.05, and
    // 0.7 below that is 8.35.
    EXPECT_FLOAT_EQ(p.swim->surfaceExit, kSurface - 0.95f - 0.7f);
}

TEST(SwimDive, AboveTheDiveLineNothingHappens) {
    Pond p(9.7f);
    p.world.Seconds(1.5);
    EXPECT_FALSE(p.pond->onEnter);
    EXPECT_FALSE(p.pond->onUnderwater);
}

TEST(SwimDive, ASplashIsSpawnedInEveryFrameOfTheDiveBelowTheLine) {
    Pond p(12.0f);
    GameObject& splash = p.world.CreateTemplateObject("Splash");
    p.pond->hitEffect = Prefab(&splash, "Splash");
    // The rider starts dry at 12 so that the splash template is in place before the dive begins.
    // Half a second must then give about thirty splashes, one for each frame, with one frame of
    // slack either way.
    p.rider.object.transform().SetPosition({0, 9.5f, 0});
    p.world.Seconds(0.5);
    const std::size_t spawned = p.world.ObjectsNamed("Splash").size();
    EXPECT_GE(spawned, 29u);
    EXPECT_LE(spawned, 31u);
}

TEST(SwimDive, APlayerWithoutASwimControllerIsOnlyMarked) {
    Pond p(12.0f);
    p.world.Destroy(p.swim);
    // These frames let the removal take effect before the dive, so the water meets a player who
    // has no swim controller.
    p.world.Seconds(0.05);
    p.Dive(9.0f);
    EXPECT_TRUE(p.pond->onUnderwater);
    EXPECT_TRUE(p.rider.motor.enabled());
    EXPECT_FALSE(p.attack->freeze);
}

TEST(SwimMove, RisesWithJumpAndStaysPutWithoutInput) {
    Pond p(5.0f);
    p.Dive(5.0f);
    ASSERT_TRUE(p.swimming());
    const float start = p.rider.position().y;
    p.world.Seconds(0.5);
    EXPECT_NEAR(p.rider.position().y, start, 1e-3f) << "no gravity, no buoyancy";
    p.world.input.HoldButton("Jump");
    p.world.Seconds(0.5);
    // Half a second at five units a second is 2.5 units, from about 5.0 to 7.5. That stays below
    // the surface band at 8.35, so only the deep-water rules apply.
    EXPECT_NEAR(p.rider.position().y, start + 2.5f, 0.1f) << "a unit rise at five units a second";
}

TEST(SwimMove, DeepInTheWaterItSwimsWhereTheCameraLooks) {
    Pond p(5.0f);
    p.Dive(5.0f);
    p.rider.object.transform().SetPosition({0, 7.5f, 0});         // clear of the shelf below
    p.camera.transform().SetRotation(EulerDegrees({45, 90, 0}));  // east and down
    p.world.input.HoldAxis("Vertical", 1, 1);
    const vec3 before = p.rider.position();
    p.world.Seconds(0.4);
    const vec3 moved = p.rider.position() - before;
    EXPECT_GT(moved.x, 0.5f);  // the axis eases in, and the speed follows its square
    // A camera pitched down by 45 degrees and turned 90 to the east looks along equal parts of
    // positive x and negative y, so the swimmer must sink exactly as far as it travels east.
    EXPECT_NEAR(moved.y, -moved.x, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
}

TEST(SwimMove, InTheSurfaceBandOnlyALookDownTurnsTheSwimmer) {
    Pond p(5.0f);
    p.Dive(5.0f);
    p.rider.object.transform().SetPosition({0, 8.9f, 0});  // between 8.35 and 9.05
    p.camera.transform().SetRotation(EulerDegrees({0, 90, 0}));
    p.world.input.HoldAxis("Vertical", 0.3f, 1);
    p.world.Seconds(0.05);
    // The level camera already faces east here, yet the swimmer still points along z. In the band
    // the camera's heading counts only once it looks down.
    EXPECT_GT(glm::dot(p.rider.object.transform().forward(), vec3(0, 0, 1)), 0.99f) << "keeps its heading";
    p.camera.transform().SetRotation(EulerDegrees({30, 90, 0}));
    p.world.Seconds(0.02);
    // With a pitch of 30 degrees the eastward part of the view is the cosine of 30, about 0.87,
    // which is why the bound is 0.8 and not nearly 1.
    EXPECT_GT(p.rider.object.transform().forward().x, 0.8f);
}

TEST(SwimMove, AFrozenSwimmerHangsStill) {
    Pond p(5.0f);
    p.Dive(5.0f);
    p.rider.object.GetComponent<movement_test::StatusC>()->freeze = true;
    p.world.input.HoldAxis("Vertical", 1, 1);
    p.world.input.HoldButton("Jump");
    const vec3 before = p.rider.position();
    p.world.Seconds(0.3);
    EXPECT_LT(glm::length(p.rider.position() - before), 1e-3f);
}

TEST(SwimExit, RisingAboveTheExitLinePushesTheSwimmerOutAndGivesGroundControlBack) {
    // Each setting gets a pond of its own, so nothing left over from the first exit can affect the
    // second.
    for (bool cannotAttack : {true, false}) {
        SCOPED_TRACE(cannotAttack);
        Pond p(5.0f);
        p.pond->cannotAttack = cannotAttack;
        // The attack freeze is set before the dive, so the final check shows that leaving the
        // water clears it even if it was already on when the player went in.
        p.attack->freeze = true;
        p.Dive(5.0f);
        p.rider.object.transform().SetPosition({0, 9.0f, 0});
        p.world.Seconds(0.02);
        EXPECT_FALSE(p.pond->onEnter) << "9.0 is below the exit line at 9.05";
        p.rider.object.transform().SetPosition({0, 9.1f, 0});
        // One frame above the line is enough to start the push. The next 0.19 seconds stop just
        // short of its end, and the 0.05 after that carry it past 0.2 seconds, when control goes
        // back.
        p.world.Run(1);
        EXPECT_TRUE(p.pond->jumping);
        p.world.Seconds(0.19);
        EXPECT_NEAR(p.rider.position().y, 9.1f + 1.2f, 0.15f) << "6 units a second for 0.2 s";
        p.world.Seconds(0.05);
        EXPECT_FALSE(p.pond->onUnderwater);
        EXPECT_FALSE(p.swim->enabled());
        EXPECT_TRUE(p.rider.motor.enabled());
        EXPECT_TRUE(p.input->enabled());
        EXPECT_FALSE(p.attack->freeze) << "always cleared on the way out";
    }
}

TEST(SwimMachine, TheStateMachineSwimsInTheSwimStateAndLeavesWithAJump) {
    Pond p(5.0f, true);
    p.Dive(5.0f);
    ASSERT_TRUE(p.swimming());
    auto* ground = p.rider.object.GetComponent<game::PlayerMecanimAnimationC>();
    EXPECT_FALSE(ground->enabled());
    EXPECT_TRUE(p.animator->GetBool("swimming"));
    EXPECT_FALSE(p.animator->GetBool("jump"));
    p.world.Seconds(0.1);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
    p.world.input.HoldAxis("Horizontal", 1, 0.5);
    p.world.Seconds(0.3);
    EXPECT_GT(p.animator->GetFloat("horizontal"), 0.5f);
    p.rider.object.transform().SetPosition({0, 9.1f, 0});
    // Longer than the 0.2 second push, so the swimmer has left and the ground animation is running
    // again.
    p.world.Seconds(0.25);
    EXPECT_FALSE(p.pond->onUnderwater);
    EXPECT_TRUE(ground->enabled());
    EXPECT_FALSE(p.animator->GetBool("swimming"));
}

TEST(WaterTint, FogsTheViewAndDimsTheLightOnlyWhileTheCameraIsBelowTheSurface) {
    Pond p(12.0f);
    GameObject& sun = p.world.CreateObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light.color = {1, 1, 0.9f, 1};
    light.intensity = 1.2f;
    p.pond->mainLight = &sun;
    // The pond has already run two frames without a sun, so it is started again by hand now that
    // the light is assigned. Without this it would have no record of this sun to restore.
    p.pond->Start();  // remembers the scene's fog and the sun as they are
    p.camera.transform().SetPosition({0, kSurface - 0.01f, 0});
    p.world.Run(1);
    // Held by reference, so the checks after the second camera move read the current fog and not a
    // copy from below the surface.
    const Environment& env = p.graphics.environment();
    EXPECT_TRUE(env.fog);
    EXPECT_FLOAT_EQ(env.fogDensity, 0.04f);
    EXPECT_FLOAT_EQ(env.fogColor.z, 0.7f);
    EXPECT_FLOAT_EQ(light.intensity, 0.5f);
    EXPECT_FLOAT_EQ(light.color.b, 0.7f);
    p.camera.transform().SetPosition({0, kSurface, 0});  // exactly at the surface: the scene's own
    p.world.Run(1);
    EXPECT_FALSE(env.fog);
    EXPECT_FLOAT_EQ(light.intensity, 1.2f);
    EXPECT_FLOAT_EQ(light.color.b, 0.9f);
}

/// The pond's water kept to a zone 6 wide round it.
struct ZonedPond : Pond {
    ZonedPond() : Pond(12.0f) {
        GameObject& zone = world.Box("PondZone", {0, kSurface, 0}, {6, 10, 6});
        // A trigger reports who is inside without blocking them. The box spans x from -3 to 3 and
        // y from 5 to 15, so the rider on the shelf at 12 begins inside it.
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        zone.AddComponent<game::WaterZoneC>().water = &pond->gameObject();
        world.Run(2);
    }
    bool waterOn() const { return pond->gameObject().activeSelf(); }
};

TEST(WaterZone, BelowTheDiveLineOutsideTheZoneTheGroundStaysDry) {
    ZonedPond p;
    // Just above the bed and far below the dive line, so only the zone can keep this player dry.
    p.rider.object.transform().SetPosition({20, 0.1f, 0});
    p.world.Seconds(1.5);
    EXPECT_FALSE(p.waterOn());
    EXPECT_FALSE(p.pond->onEnter);
    EXPECT_TRUE(p.rider.motor.enabled());
    // Dive puts the player back at x 0, inside the zone. The water has to switch on again and
    // complete the whole dive within the same 1.1 seconds.
    p.Dive(9.0f);
    EXPECT_TRUE(p.waterOn());
    EXPECT_TRUE(p.swimming()) << "inside the zone the water works as ever";
}

TEST(WaterZone, ASwimmerTakenOutOfTheZoneGetsGroundControlBackBeforeTheWaterSwitchesOff) {
    ZonedPond p;
    p.Dive(9.0f);
    ASSERT_TRUE(p.swimming());
    // The new place is outside the zone and also above the exit line. The water must stay active
    // until its push and hand-over are done; if it were switched off at once, the player would be
    // left in swim control on dry land.
    p.rider.object.transform().SetPosition({20, 12, 0});
    p.world.Run(2);
    EXPECT_TRUE(p.waterOn()) << "still handing the player back";
    p.world.Seconds(0.5);
    EXPECT_FALSE(p.waterOn());
    EXPECT_FALSE(p.swim->enabled());
    EXPECT_TRUE(p.rider.motor.enabled());
    EXPECT_TRUE(p.input->enabled());
}

}  // namespace
