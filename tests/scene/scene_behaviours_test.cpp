// Small scene behaviours: spinning, bobbing, detaching, self-destroying, un-colliding, cursor lock.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "scene/DestroyObjectC.h"
#include "scene/IgnorePlayerCollisionC.h"
#include "scene/LockMouseC.h"
#include "scene/RotateObjectC.h"
#include "scene/Unparent.h"
#include "scene/UpDownObjectC.h"
#include "support/GameplayWorld.h"

using namespace engine;

namespace {

using World = testing_support::GameplayWorld;

// Places one small behaviour at a time on an object in a simulated world, runs frames or seconds,
// and checks the visible result. Timed behaviours are checked shortly before and after their
// moment, with tolerances for whole frames. Behaviours that depend on a player are also tested
// while none exists or after it is gone.
TEST(RotateObject, SpinsAboutItsOwnAxesAtItsDegreesPerSecond) {
    World world;
    GameObject& spinner = world.CreateObject("Spinner");
    spinner.AddComponent<game::RotateObjectC>();  // 5 degrees a second about Y
    world.RunFor(2.0);
    // Two seconds at five degrees a second is 10 degrees.
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 10.0f, 0.1f);
}

struct BobCase {
    float duration;
    float seconds;
    float expectedY;
};

class UpDownObject : public ::testing::TestWithParam<BobCase> {};

TEST_P(UpDownObject, MovesOneWayForItsDurationThenBack) {
    World world;
    GameObject& bobber = world.CreateObject("Bobber");
    // The duration is set before the first frame, so the whole run uses it. A duration of 1 means
    // one second up and then one second down.
    bobber.AddComponent<game::UpDownObjectC>().duration = GetParam().duration;
    world.RunFor(GetParam().seconds);
    EXPECT_NEAR(bobber.transform().position().y, GetParam().expectedY, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Durations, UpDownObject,
                         ::testing::Values(BobCase{1, 0.5f, 2.5f},   // half way up at 5 a second
                                           BobCase{1, 1.0f, 5.0f},   // at the turn
                                           BobCase{1, 2.0f, 0.33f},  // back down, but for the turn frames
                                           BobCase{0, 1.0f, 0.0f}    // flips every frame: stays nearly put
                                           ));

TEST(Unparent, DetachesSurvivesLoadsAndGoesWithThePlayer) {
    World world;
    GameObject& player = world.MakePlayer({0, 1, 0});
    GameObject& parent = world.CreateObject("Holder");
    parent.transform().SetPosition({3, 0, 0});
    GameObject& child = world.CreateObject("Lantern");
    // The local offset is kept at zero, so the lantern takes over the holder's place at x 3.
    child.transform().SetParent(&parent.transform(), false);
    auto& unparent = child.AddComponent<game::Unparent>();
    world.Run(1);
    EXPECT_EQ(child.transform().parent(), nullptr);
    // Detaching must keep the world position. If the local position were kept instead, the lantern
    // would jump to x 0.
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-4f);
    EXPECT_EQ(unparent.player.get(), &player);
    // The reference turns false once its object is destroyed, so it can be tested safely where a
    // plain pointer would dangle.
    ObjectRef lantern = &child;
    world.DestroyImmediate(&player);
    world.Run(1);
    EXPECT_FALSE(lantern) << "never outlives the player";
}

TEST(DestroyObject, DestroysItsObjectAfterItsDuration) {
    World world;
    GameObject& puff = world.CreateObject("Puff");
    puff.AddComponent<game::DestroyObjectC>();
    ObjectRef watch = &puff;
    // The default duration lies between the two checks: the puff is still there after 1.4 seconds
    // and gone after 1.6.
    world.RunFor(1.4);
    EXPECT_TRUE(watch);
    world.RunFor(0.2);
    EXPECT_FALSE(watch);
}

TEST(IgnorePlayerCollision, KeepsLookingUntilAPlayerExistsThenIgnoresItsCollider) {
    World world;
    GameObject& fence = world.CreateObject("Fence");
    fence.AddComponent<BoxCollider>();
    auto& ignore = fence.AddComponent<game::IgnorePlayerCollisionC>();
    // Several frames without a player show that an early miss does not end the search. The player
    // made afterwards must be found within a single frame.
    world.Run(3);
    EXPECT_FALSE(ignore.player);
    GameObject& player = world.MakePlayer({0, 1, 5});
    world.Run(1);
    EXPECT_EQ(ignore.player.get(), &player);
    // The pair is looked up in the physics world itself, so remembering the player without
    // registering the ignored collision would not pass.
    EXPECT_TRUE(world.physics->GetIgnoreCollision(*player.GetComponent<Collider>(), *fence.GetComponent<Collider>()));
}

TEST(LockMouse, LocksAndHidesTheCursorWhenTheSceneStarts) {
    World world;
    world.CreateObject("Locker").AddComponent<game::LockMouseC>();
    // One frame is enough for the component to start and act on the cursor.
    world.Run(1);
    EXPECT_EQ(world.input->cursorLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(world.input->cursorVisible());
}

}  // namespace
