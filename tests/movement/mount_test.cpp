// Mounts: getting on and off, steering relative to the camera at full speed, the freeze of the
// player while riding, removal by message, and the state-machine rider's waits.

#include <gtest/gtest.h>

#include "common/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "movement/ARPGcameraC.h"
#include "movement/FakePlayerParts.h"
#include "movement/MountActivatorC.h"
#include "movement/MountControllerC.h"
#include "movement/MovementRig.h"
#include "movement/SwitchAimModeC.h"

using namespace engine;
using game::MountControllerC;
using movement_test::AttackTriggerC;
using movement_test::Character;
using movement_test::MovementWorld;

namespace {

constexpr float kGetOnClip = 0.5f;
constexpr float kGetOffClip = 0.4f;

/// A player facing a horse 1.2 units ahead, a camera looking along +z, on a wide floor.
struct Stable {
    // Members are built in the order they stand here: world has to come first because the later
    // ones are created in it, and each component is added to an object declared above it.
    MovementWorld world;
    GameObject& floor = world.Floor();
    Character rider{world, {0, 0, 0}};
    AttackTriggerC& attack = rider.object.AddComponent<AttackTriggerC>();
    GameObject& eyes = world.CreateObject("MountLook");
    game::MountActivatorC& activator = eyes.AddComponent<game::MountActivatorC>();
    Character horse{world, {0, 0, 1.6f}, "Horse"};
    MountControllerC& mount = horse.object.AddComponent<MountControllerC>();
    GameObject& seat = world.CreateObject("Seat");
    GameObject& dismount = world.CreateObject("GetOff");
    GameObject& camera = world.CreateObject("Main Camera");
    game::ARPGcameraC& orbit = camera.AddComponent<game::ARPGcameraC>();

    // All wiring is done before the first frame runs, so the components see a tagged horse, both
    // mount points and both clips from the start.
    Stable() {
        horse.object.SetTag("Mount");
        // With the horse's centre at z = 1.6, this radius puts its near side at z = 1.0.
        horse.controller.radius = 0.6f;
        eyes.transform().SetParent(&rider.object.transform(), false);
        eyes.transform().SetLocalPosition({0, 1, 0});
        seat.transform().SetParent(&horse.object.transform(), false);
        seat.transform().SetLocalPosition({0, 1.2f, 0});
        dismount.transform().SetParent(&horse.object.transform(), false);
        dismount.transform().SetLocalPosition({1.5f, 0, 0});
        mount.getOnPosition = &seat;
        mount.getOffPosition = &dismount;
        mount.legacyAnimationSet.getOnAnimation = game::MakeClip("GetOn", kGetOnClip);
        mount.legacyAnimationSet.getOffAnimation = game::MakeClip("GetOff", kGetOffClip);
        camera.SetTag("MainCamera");
        orbit.target = &rider.object;
        world.Seconds(0.2);
        // The angles are zeroed after the settling frames, so whatever the camera's start-up left
        // in them does not reach the tests. orbit.x is the yaw, and 0 looks along +z.
        orbit.x = 0;
        orbit.y = 0;
    }
    // Reads the world-wide player freeze, which is separate from mount.freeze: the latter drops as
    // soon as the get-on clip is over.
    bool frozen() { return game::GameState::Of(world).freezePlayer; }
    // Waits 0.5 + 0.1 = 0.6 s, so it returns with the rider seated and mount.freeze lifted. It
    // needs the horse still ahead of the rider, and it asserts nothing itself: a failed mounting
    // shows up in the caller's checks.
    void GetOn() {
        world.input.PressKey("f");
        world.Seconds(kGetOnClip + 0.1);
    }
};

TEST(MountActivator, OffersTheRideOnlyWhileAMountIsAhead) {
    Stable s;
    EXPECT_TRUE(s.activator.showUi);
    // The horse stays where it is and only its tag changes, so the tag alone withdraws the offer.
    s.horse.object.SetTag("Untagged");
    s.world.Seconds(0.05);
    EXPECT_FALSE(s.activator.showUi);
    s.world.input.PressKey("f");
    s.world.Seconds(0.05);
    EXPECT_FALSE(s.mount.onRiding) << "only a mount is ridden";
    EXPECT_TRUE(s.world.log().Contains("Horse")) << "what the look hit is logged";
}

// Samples the ride twice: 0.02 s after the key, well inside the 0.5 s clip, and again at 0.52 s,
// just past its end.
TEST(MountGetOn, SeatsTheRiderFreezesThePlayerAndAnswersAfterTheGetOnClip) {
    Stable s;
    s.world.input.PressKey("f");
    s.world.Seconds(0.02);
    EXPECT_TRUE(s.mount.onRiding);
    EXPECT_TRUE(s.frozen());
    EXPECT_TRUE(s.mount.freeze);
    EXPECT_FALSE(s.rider.motor.enabled());
    // The rider hangs on the horse itself, not on the seat object; the seat only supplies the
    // position, 1.2 above the horse's origin.
    EXPECT_EQ(s.rider.object.transform().parent(), &s.horse.object.transform());
    EXPECT_NEAR(s.rider.position().y, s.seat.transform().position().y, 1e-3f);
    EXPECT_FALSE(s.activator.showUi);
    // The same key also gets the rider off, so a press taken during the clip would end the ride
    // that is checked below.
    s.world.input.PressKey("f");  // ignored while getting on
    s.world.Seconds(kGetOnClip);
    EXPECT_TRUE(s.mount.onRiding);
    EXPECT_FALSE(s.mount.freeze);
    EXPECT_EQ(s.orbit.target.get(), &s.horse.object);
}

// Calls GetOn directly, without the activator or the key, so the refusal has to come from the
// mount. The first rider stays on record and the newcomer is not parented to anything.
TEST(MountGetOn, ARiddenMountTakesNoSecondRider) {
    Stable s;
    s.GetOn();
    Character other{s.world, {4, 0, 0}, "Other"};
    s.mount.GetOn(&other.object);
    EXPECT_EQ(s.mount.player.get(), &s.rider.object);
    EXPECT_EQ(other.object.transform().parent(), nullptr);
}

// One steering input and the world direction it should give. The yaw is in degrees, and direction
// has to be of unit length because it goes into a dot product compared with 0.99.
struct SteerCase {
    const char* name;
    const char* axis;
    float value;
    float cameraYaw;
    vec3 direction;
};

TEST(MountRiding, MovesAtFullSpeedAlongTheCamerasYawWhateverTheTilt) {
    // Half deflection has to give the same speed as full deflection. A yaw of 90 turns "forward"
    // from +z to +x, which is also where "right" points at a yaw of 0.
    const std::vector<SteerCase> cases = {
        {"half forward, camera north", "Vertical", 0.5f, 0, {0, 0, 1}},
        {"forward, camera east", "Vertical", 1.0f, 90, {1, 0, 0}},
        {"half right, camera north", "Horizontal", 0.5f, 0, {1, 0, 0}},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stable for each row, so heading and speed from one case cannot leak into the next.
        Stable s;
        s.GetOn();
        s.orbit.x = c.cameraYaw;
        s.world.Seconds(0.05);
        // Held for 1.5 s because the run-up and the measured stretch take 1.0 + 0.3 = 1.3 s; a
        // shorter hold would let the horse slow down while it is being measured.
        s.world.input.HoldAxis(c.axis, c.value, 1.5);
        s.world.Seconds(1.0);
        const vec3 before = s.horse.position();
        s.world.Seconds(0.3);  // fifteen motor steps
        // Average velocity over the window: 9 units per second is about 2.7 units in 0.3 s. Height
        // is dropped below, so only ground speed counts.
        const vec3 v = (s.horse.position() - before) / 0.3f;
        EXPECT_NEAR(glm::length(vec3(v.x, 0, v.z)), 9.0f, 0.3f);
        // A dot product above 0.99 allows about 8 degrees of deviation.
        EXPECT_GT(glm::dot(glm::normalize(vec3(v.x, 0, v.z)), c.direction), 0.99f);
        EXPECT_GT(glm::dot(s.horse.object.transform().forward(), c.direction), 0.99f) << "faces its way";
        EXPECT_NEAR(s.rider.position().x - s.horse.position().x, s.seat.transform().position().x - s.horse.position().x,
                    1e-3f)
            << "the rider goes along";
    }
}

// Getting off has three stages: the press ends the ride and switches the motor back on, the end of
// the clip detaches the rider and starts the push (onGetOff), and the end of the push lifts both
// freezes and returns the camera to the rider.
TEST(MountGetOff, JumpDetachesAfterTheClipAndPushesTheRiderTowardsTheGetOffPoint) {
    Stable s;
    s.GetOn();
    s.world.input.PressButton("Jump");
    s.world.Seconds(0.02);
    EXPECT_FALSE(s.mount.onRiding);
    EXPECT_TRUE(s.mount.freeze);
    EXPECT_TRUE(s.rider.motor.enabled());
    EXPECT_EQ(s.rider.object.transform().parent(), &s.horse.object.transform()) << "until the clip ends";
    // Taken while the rider is still seated. The horse gets no steering here, so this is also
    // where the push starts from.
    const vec3 detachedAt = s.rider.position();
    s.world.Seconds(kGetOffClip);
    EXPECT_EQ(s.rider.object.transform().parent(), nullptr);
    EXPECT_TRUE(s.mount.onGetOff);
    s.world.Seconds(0.2);
    EXPECT_FALSE(s.mount.onGetOff);
    EXPECT_FALSE(s.frozen());
    EXPECT_FALSE(s.mount.freeze);
    // Measured on the ground plane, because the rider also drops from the seat's height of 1.2
    // during the push.
    const float pushed = glm::length(vec3(s.rider.position().x - detachedAt.x, 0, s.rider.position().z - detachedAt.z));
    EXPECT_GT(pushed, 1.0f);
    EXPECT_LE(pushed, 1.8f + 0.05f);
    EXPECT_EQ(s.orbit.target.get(), &s.rider.object);
    // The two controllers must collide with each other again once the rider is off, or he could
    // walk through the horse.
    EXPECT_FALSE(s.world.physics.GetIgnoreCollision(s.horse.controller, s.rider.controller));
}

TEST(MountRiding, WhileEveryoneIsFrozenTheMountStandsAndCannotBeLeft) {
    Stable s;
    s.GetOn();
    // Set only once the rider is seated, so it is the ride and not the mounting that gets frozen.
    game::GameState::Of(s.world).freezeAll = true;
    s.world.input.HoldAxis("Vertical", 1, 1);
    s.world.input.PressKey("f");
    const vec3 before = s.horse.position();
    s.world.Seconds(0.5);
    EXPECT_TRUE(s.mount.onRiding);
    // At the riding speed of 9, half a second would carry the horse up to 4.5 units, so 0.2 tells
    // standing from riding while allowing a little settling.
    EXPECT_LT(glm::length(s.horse.position() - before), 0.2f);
}

TEST(MountRiding, ARiderWhoCarriesTheAimSwitchRidesInNormalAiming) {
    Stable s;
    auto& aim = s.rider.object.AddComponent<game::SwitchAimModeC>();
    // Aiming type and lock-on are both moved away from their expected values before mounting, so
    // the checks below see real changes.
    s.attack.aimingType = movement_test::AimType::Raycast;
    s.orbit.lockOn = true;
    s.GetOn();
    EXPECT_EQ(s.attack.aimingType, movement_test::AimType::Normal);
    EXPECT_FLOAT_EQ(s.orbit.targetHeight, aim.targetHeightNormal);
    EXPECT_FALSE(s.orbit.lockOn);
}

TEST(MountMessages, DestroySelfSparesOnlyARiddenMountAndDeactivateDropsTheRider) {
    Stable s;
    Character spare{s.world, {8, 0, 8}, "Spare"};
    spare.object.SetTag("Mount");
    spare.object.AddComponent<MountControllerC>();
    s.GetOn();
    // These references turn false once their object is destroyed, so they can still be tested
    // after the horse and the spare are gone.
    ObjectRef horse = &s.horse.object, other = &spare.object;
    for (GameObject* m : s.world.FindGameObjectsWithTag("Mount")) m->SendMessage("DestroySelf");
    s.world.Seconds(0.05);
    EXPECT_TRUE(horse);
    EXPECT_FALSE(other);
    // While mounted, the rider's root is the horse, so a message sent to the root reaches the
    // mount. It has to let go of the rider before it disappears, or he would go with it.
    s.rider.object.transform().root().gameObject().SendMessage("Deactivate");
    s.world.Seconds(0.05);
    EXPECT_FALSE(horse);
    EXPECT_EQ(s.rider.object.transform().parent(), nullptr);
    EXPECT_TRUE(s.rider.motor.enabled());
    EXPECT_FALSE(s.frozen());
}

TEST(MountRiding, AMountWhoseRiderIsDestroyedIsFreeAgain) {
    Stable s;
    s.GetOn();
    // Detached first, so the rider is destroyed as an object of his own; the mount then has to
    // notice within 0.05 s that its player is gone.
    s.rider.object.transform().SetParent(nullptr, true);
    s.world.DestroyImmediate(&s.rider.object);
    s.world.Seconds(0.05);
    EXPECT_FALSE(s.mount.onRiding);
    EXPECT_FALSE(s.frozen());
}

// Each wait is sampled on both sides: still frozen 0.15 s after the key and seated at 0.65 s, then
// still attached 0.1 s after the second key and detached at 0.5 s.
TEST(MountMachineRider, WaitsOutTheTriggeredGetOnAndGetOffAnimations) {
    Stable s;
    GameObject& model = s.world.CreateObject("Model");
    model.transform().SetParent(&s.rider.object.transform(), false);
    auto& animator = model.AddComponent<Animator>();
    std::string error;
    animator.controller = Asset<AnimatorController>(s.world.assets().Load<AnimatorController>("Hero", error), "Hero");
    ASSERT_TRUE(animator.controller) << error;
    s.attack.mainModel = &model;
    // With this flag and mainModel set, the mount drives the model's Animator instead of the
    // legacy clips.
    s.attack.useMecanim = true;
    s.world.Seconds(0.1);
    s.world.input.PressKey("f");
    s.world.Seconds(0.15);
    EXPECT_TRUE(s.mount.freeze) << "the transition into the seat is under way";
    s.world.Seconds(0.5);
    EXPECT_FALSE(s.mount.freeze) << "the seated state has played";
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    s.world.input.PressKey("f");
    s.world.Seconds(0.1);
    EXPECT_EQ(s.rider.object.transform().parent(), &s.horse.object.transform());
    s.world.Seconds(0.4);
    EXPECT_EQ(s.rider.object.transform().parent(), nullptr) << "after the getoff transition";
}

TEST(MountMachineRider, AnAnimatorWithoutTheTriggerHoldsNobodyForLong) {
    Stable s;
    GameObject& model = s.world.CreateObject("Model");
    model.AddComponent<Animator>();  // no controller
    s.attack.mainModel = &model;
    s.attack.useMecanim = true;
    s.world.input.PressKey("f");
    // Much shorter than the 0.5 s get-on clip, so a mount that fell back to that length would
    // still be frozen here.
    s.world.Seconds(0.1);
    EXPECT_TRUE(s.mount.onRiding);
    EXPECT_FALSE(s.mount.freeze) << "a frame, not the clip-less wait of a missing state";
}

}  // namespace
