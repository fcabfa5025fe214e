/*
 * Checks the collision code at two levels: PhysicsWorld, driven directly with shapes, poses and
 * body ids, and the components on top of it, driven through a stepped World. The first half moves
 * capsule controllers over floors, walls, seams, steps and ramps and compares where they stop,
 * which flags they return and which hits they report with values worked out from the geometry. The
 * middle part covers trigger events, sphere overlaps and rays, including queries made after bodies
 * move or leave but before an update. The last part repeats the main cases with game objects,
 * whose callbacks arrive during a step or at once when a collider leaves. Each test builds its own
 * world, so ids and pending events are not shared between tests.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Gap that a resting controller keeps from a surface, so expected positions below add or subtract
// it. Tests that use a default ControllerShape also rely on its default skin width being this
// value.
constexpr float kSkin = 0.08f;

// Angles are given in degrees about x, y and z and turned into radians for the quaternion. The
// scale stays at the BodyPose default, so a test that needs scaling sets it afterwards.
BodyPose At(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    BodyPose pose;
    pose.position = position;
    pose.rotation = glm::quat(glm::radians(eulerDegrees));
    return pose;
}

// A 40 x 40 floor whose top is at y = 0, and a controller of height 2 and radius 0.4 whose
// object sits at its feet.
struct Level {
    // Must be declared before floor, because floor's initializer adds a body to it and members are
    // initialized in declaration order.
    PhysicsWorld world;
    // The box is 1 thick and its centre is shifted down by 0.5, which puts the top face at exactly
    // y = 0. As the first body added, the floor has the lowest id in the level.
    BodyId floor = world.AddCollider(CollisionShape::Box({0, -0.5f, 0}, {40, 1, 40}), At({0, 0, 0}), false, 0);

    // The shape is centred on its own origin, so the pose gives the centre of the box and a
    // rotation turns it about that centre.
    BodyId AddBox(glm::vec3 centre, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
        return world.AddCollider(CollisionShape::Box({0, 0, 0}, size), At(centre, euler), false, 0);
    }

    // Gives back a controller already resting on whatever lies below feet. Its object then sits at
    // kSkin above that surface, not at the height passed in, so tests read Feet() for their
    // starting point.
    BodyId AddController(glm::vec3 feet, float stepOffset = 0.3f, float slopeLimit = 45.0f) {
        ControllerShape shape;
        shape.height = 2.0f;
        shape.radius = 0.4f;
        // Half the height, which puts the bottom of the capsule at the object's position. Feet()
        // depends on this.
        shape.center = {0, 1, 0};
        shape.stepOffset = stepOffset;
        shape.slopeLimit = slopeLimit;
        shape.skinWidth = kSkin;
        // Starting 0.2 up keeps the capsule clear of the ground, more than the 0.08 skin. The 0.5
        // drop that follows is then long enough to reach the ground and be stopped by it.
        const BodyId id = world.AddController(shape, At(feet + glm::vec3(0, 0.2f, 0)), 0);
        world.Move(id, {0, -0.5f, 0});  // settle onto the ground
        return id;
    }

    // Returns the object's position. That is the lowest point of the capsule for controllers from
    // AddController, but the middle of it for a default ControllerShape, whose capsule is centred
    // on the object.
    glm::vec3 Feet(BodyId controller) const { return world.Pose(controller).position; }

    // Walks with a gentle press onto the ground, as a motor does.
    void Walk(BodyId controller, glm::vec3 step, int moves) {
        // The downward 0.05 is added to every move so that the controller stays in contact with
        // the ground and keeps following it when it drops away.
        for (int i = 0; i < moves; ++i) world.Move(controller, step + glm::vec3(0, -0.05f, 0));
    }
};

TEST(CharacterControllerGround, SettlesSkinWidthAboveTheFloor) {
    Level level;
    const BodyId c = level.AddController({0, 0, 0});
    EXPECT_NEAR(level.Feet(c).y, kSkin, 0.005f);
    // Equality, not a bit test: settling on open floor must set no side or ceiling flag.
    EXPECT_EQ(level.world.LastFlags(c), kCollisionBelow);
}

TEST(CharacterControllerSliding, SlidingAlongAWallKeepsTheTangentialMotion) {
    Level level;
    level.AddBox({1.0f, 1, 0}, {0.2f, 2, 20});  // wall face at x = 0.9
    const BodyId c = level.AddController({0, 0, 0});
    // Ten moves ask for 1.0 in all, while the wall stops the capsule after 0.42, so it is surely
    // in contact before the sliding move is measured.
    level.Walk(c, {0.1f, 0, 0}, 10);  // up against the wall
    const glm::vec3 before = level.Feet(c);
    // The wall face at 0.9, less the radius 0.4 and the skin 0.08, leaves the object at x = 0.42.
    EXPECT_NEAR(before.x, 0.9f - 0.4f - kSkin, 0.005f);

    // A diagonal move into the wall. The x part has to be lost and the z part kept whole, which
    // the much tighter tolerance on z checks.
    const CollisionFlags flags = level.world.Move(c, {0.1f, -0.05f, 0.1f});
    const glm::vec3 after = level.Feet(c);
    EXPECT_NEAR(after.z - before.z, 0.1f, 1e-4f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_TRUE(flags & kCollisionSides);
    EXPECT_TRUE(flags & kCollisionBelow);
}

// Flat ground made of pieces whose top faces are flush at y = 0 and meet at z = 35: two boxes, or
// a triangle mesh with inner edges there and beyond.
enum class FlushGround { BoxSeam, MeshInnerEdge };
// Motor pressed onto the ground each move, or moved purely sideways as a monster's walk is.
enum class MoveKind { PressedDown, Sideways };

// One combination of ground and movement. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SeamCase {
    const char* name;
    FlushGround ground;
    MoveKind move;
    bool lowCeiling = false;  // just over the head, so no step lifts the capsule over the seam
};

class CharacterControllerSeams : public ::testing::TestWithParam<SeamCase> {};

// A capsule sliding over two flush surfaces can catch on the hidden edge between them and be
// stopped as if by a wall. The walk starts 0.2 before the seam and must cover its full distance at
// a constant height.
TEST_P(CharacterControllerSeams, WalkOverFlushSeamsWithoutStopping) {
    const SeamCase& param = GetParam();
    PhysicsWorld world;
    if (param.ground == FlushGround::BoxSeam) {
        // The first box spans z = 15 to 35 and the second 35 to 55, so they share the plane z = 35
        // and neither overlaps the other.
        world.AddCollider(CollisionShape::Box({0, -0.5f, 25}, {20, 1, 20}), At({0, 0, 0}), false, 0);
        world.AddCollider(CollisionShape::Box({0, -0.5f, 45}, {20, 1, 20}), At({0, 0, 0}), false, 0);
    } else {
        // A strip of quads, each split along a diagonal that the walk crosses too.
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        // Each row adds a left and a right vertex. The rows at 35, 36 and 37 put several inner
        // edges in the path of the sideways walk, which ends at z = 39.
        for (const float z : {15.0f, 35.0f, 36.0f, 37.0f, 55.0f}) {
            vertices.insert(vertices.end(), {{-1, 0, z}, {1, 0, z}});
            // Index of the left vertex of the previous row. For the first row the subtraction
            // wraps around, as only two vertices exist yet, and the check on the next line keeps
            // that value from being used.
            const auto r = static_cast<std::uint32_t>(vertices.size()) - 4;
            // Two triangles join the previous row (r, r + 1) to the new one (r + 2, r + 3),
            // sharing the diagonal from r + 1 to r + 2. The winding makes both normals point up:
            // with r = 0, edges (0, 0, 20) and (2, 0, 0) have the cross product (0, 40, 0).
            if (vertices.size() > 2) indices.insert(indices.end(), {r, r + 2, r + 1, r + 1, r + 2, r + 3});
        }
        // Both vectors are moved into the mesh and must not be read after this.
        auto mesh = std::make_shared<CollisionMesh>(std::move(vertices), std::move(indices));
        world.AddCollider(CollisionShape::Mesh(mesh), At({0, 0, 0}), false, 0);
    }
    // The head is at 0.05 + 1.8 = 1.85 and its skin reaches 1.9, while the underside of the
    // ceiling is at 1.9015. That leaves no room to cross the seam by stepping up, so the
    // horizontal sweep itself has to ignore the inner edge.
    if (param.lowCeiling)  // 1.5 mm over the skin of the head
        world.AddCollider(CollisionShape::Box({0, 0.5f, 35}, {20, 1, 40}), At({0, 1.9015f, 0}), false, 0);
    ControllerShape shape;
    shape.height = 1.8f;
    shape.radius = 0.4f;
    shape.center = {0, 0.9f, 0};
    shape.skinWidth = 0.05f;
    shape.stepOffset = 0.35f;
    const BodyId c = world.AddController(shape, At({0.3f, 0.05f, 34.8f}), 0);  // exactly skin width above
    world.Move(c, {0, 1e-7f, 0});  // a move that touches nothing: no ground flag to step from

    // The pressed move goes down by the step offset, 0.35, and 0.012 ahead, so 60 moves cover 0.72
    // and end at z = 35.52. The sideways one covers 60 * 0.07 = 4.2 with nothing holding it down.
    const glm::vec3 step = param.move == MoveKind::PressedDown ? glm::vec3(0, -0.35f, 0.012f) : glm::vec3(0, 0, 0.07f);
    CollisionFlags flags = kCollisionNone;
    // Only the flags of the last move survive the loop. A stop at an earlier move shows up instead
    // as missing distance in the z check, which allows 1 mm over the whole walk.
    for (int i = 0; i < 60; ++i) flags = world.Move(c, step);
    const glm::vec3 feet = world.Pose(c).position;
    EXPECT_NEAR(feet.z, 34.8f + 60 * step.z, 1e-3f);
    EXPECT_NEAR(feet.y, 0.05f, 0.01f);
    EXPECT_FALSE(flags & kCollisionSides);
}

// The low ceiling is combined only with the pressed walk, over both kinds of ground. The lambda
// turns each case's name into the test name shown in reports.
INSTANTIATE_TEST_SUITE_P(
    Grounds, CharacterControllerSeams,
    ::testing::Values(SeamCase{"BoxSeamPressedDown", FlushGround::BoxSeam, MoveKind::PressedDown},
                      SeamCase{"BoxSeamSideways", FlushGround::BoxSeam, MoveKind::Sideways},
                      SeamCase{"MeshInnerEdgePressedDown", FlushGround::MeshInnerEdge, MoveKind::PressedDown},
                      SeamCase{"MeshInnerEdgeSideways", FlushGround::MeshInnerEdge, MoveKind::Sideways},
                      SeamCase{"BoxSeamPressedDownUnderALowCeiling", FlushGround::BoxSeam, MoveKind::PressedDown, true},
                      SeamCase{"MeshInnerEdgePressedDownUnderALowCeiling", FlushGround::MeshInnerEdge,
                               MoveKind::PressedDown, true}),
    [](const auto& test) { return std::string(test.param.name); });

// The counterpart of the seam walk: ignoring inner edges must not go so far that a real edge is
// ignored too. The parameterized tests run under the prefix Grounds/, so this plain test can share
// their suite name.
TEST(CharacterControllerSeams, StopAtALipJustAboveTheFeet) {
    Level level;
    // The lip's top at 0.02 is lower than the capsule's resting height of 0.08, so it reaches only
    // into the skin gap.
    level.AddBox({3.0f, 0.01f, 0}, {2, 0.02f, 4});  // from x = 2 to 4, 2 cm high
    // A step offset of zero rules out climbing the lip, however low it is.
    const BodyId c = level.AddController({0, 0, 0}, 0.0f);
    // Unhindered, 30 moves would end at x = 3.0, well past the lip's edge at x = 2.
    level.Walk(c, {0.1f, 0, 0}, 30);
    // Still at floor height. Resting on the lip would put the feet at 0.02 + 0.08 = 0.10, outside
    // the tolerance.
    EXPECT_NEAR(level.Feet(c).y, kSkin, 0.005f);
    EXPECT_LT(level.Feet(c).x, 2.0f);
}

// A step of stepHeight met by a controller with the given stepOffset, and whether it should end on
// top.
struct StepCase {
    float stepHeight;
    float stepOffset;
    bool climbs;
};

class CharacterControllerSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterControllerSteps, ClimbsStepsUpToTheStepOffset) {
    const StepCase& param = GetParam();
    Level level;
    // Centring the box at half its height stands it on the floor, so its top is at stepHeight.
    level.AddBox({3.0f, param.stepHeight / 2, 0}, {2, param.stepHeight, 4});  // from x = 2 to 4
    const BodyId c = level.AddController({0, 0, 0}, param.stepOffset);
    level.Walk(c, {0.1f, 0, 0}, 30);
    const glm::vec3 feet = level.Feet(c);
    if (param.climbs) {
        // On top, the skin gap is measured from the step: 0.3 + 0.08 = 0.38 for a step of 0.3.
        EXPECT_NEAR(feet.y, param.stepHeight + kSkin, 0.01f);
        // The free walk would end at x = 3.0, so 2.5 allows some loss at the edge but not a long
        // halt there.
        EXPECT_GT(feet.x, 2.5f);
    } else {
        EXPECT_NEAR(feet.y, kSkin, 0.01f);
        EXPECT_LT(feet.x, 2.0f - 0.4f);  // held at the step's face or edge
    }
}

// The first case has the step exactly as high as the offset, so the limit is inclusive. The last
// shows that the same step blocks a controller whose offset is zero.
INSTANTIATE_TEST_SUITE_P(Heights, CharacterControllerSteps,
                         ::testing::Values(StepCase{0.3f, 0.3f, true}, StepCase{0.2f, 0.3f, true},
                                           StepCase{0.5f, 0.3f, false}, StepCase{0.3f, 0.0f, false}));

// A ramp angle and a slope limit, both in degrees, and whether the walk should get up the ramp.
struct SlopeCase {
    float degrees;
    float slopeLimit;
    bool climbs;
};

class CharacterControllerSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CharacterControllerSlopes, WalksUpOnlySlopesWithinTheSlopeLimit) {
    const SlopeCase& param = GetParam();
    Level level;
    // A ramp whose top face rises along +x from the floor at x = 2.
    const float a = glm::radians(param.degrees);
    // Unit vector up the slope. The normal below is this vector turned by 90 degrees, so it points
    // out of the top face.
    const glm::vec3 along(std::cos(a), std::sin(a), 0);
    const glm::vec3 normal(-std::sin(a), std::cos(a), 0);
    // Going back half the thickness along the normal puts the top face through (2, 0, 0). The ramp
    // is 20 long and its centre is 5 up the slope, so its lower 5 units lie under the floor and
    // leave no lip at x = 2.
    level.AddBox(glm::vec3(2, 0, 0) - normal * 0.5f + along * 5.0f, {20, 1, 4}, {0, 0, param.degrees});
    const BodyId c = level.AddController({0, 0, 0}, 0.3f, param.slopeLimit);
    // A walker that kept all of its 4.0 units would be over a face 2 * tan(30) = 1.15 high on the
    // 30 degree ramp, and higher on the steeper one, so both pass the threshold of 1.0.
    level.Walk(c, {0.1f, 0, 0}, 40);
    if (param.climbs)
        EXPECT_GT(level.Feet(c).y, 1.0f);
    else
        EXPECT_LT(level.Feet(c).y, 0.2f);
}

// The 50 degree ramp appears with limits of 45 and 60, so the result has to come from the limit
// and not from the angle alone.
INSTANTIATE_TEST_SUITE_P(Angles, CharacterControllerSlopes,
                         ::testing::Values(SlopeCase{30, 45, true}, SlopeCase{50, 45, false}, SlopeCase{50, 60, true}));

TEST(CharacterControllerSlopes, ClimbsAWalkableMeshRamp) {
    Level level;
    // Ramp of 25 degrees from x = 2 to x = 8, built from two triangles.
    const float top = 6.0f * std::tan(glm::radians(25.0f));
    // Both triangles are wound so that their normals point up and back toward the walker: edges
    // (0, 0, 4) and (6, top, 4) have the cross product (-4 * top, 24, 0).
    auto mesh =
        std::make_shared<CollisionMesh>(std::vector<glm::vec3>{{2, 0, -2}, {2, 0, 2}, {8, top, 2}, {8, top, -2}},
                                        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    level.world.AddCollider(CollisionShape::Mesh(mesh), At({0, 0, 0}), false, 0);
    const BodyId c = level.AddController({0, 0, 0});
    // Up to 5.0 units of walking, which would put the controller over a face 3 * tan(25) = 1.40
    // high.
    level.Walk(c, {0.1f, 0, 0}, 50);
    EXPECT_GT(level.Feet(c).y, 1.0f);
}

// One move from the resting position, the flag it should raise, and the unit normal of the surface
// it meets, pointing back at the controller.
struct ContactCase {
    const char* name;
    glm::vec3 displacement;
    CollisionFlags flag;
    glm::vec3 normal;
};

class CharacterControllerContacts : public ::testing::TestWithParam<ContactCase> {};

// Floor, wall and ceiling are present in every case. The displacement decides which one is met,
// and the expected flag selects the collider that must appear among the hits.
TEST_P(CharacterControllerContacts, ReportFlagsAndTouchedColliders) {
    const ContactCase& param = GetParam();
    Level level;
    const BodyId wall = level.AddBox({1.0f, 1, 0}, {0.2f, 2, 20});
    const BodyId ceiling = level.AddBox({0, 2.6f, 0}, {4, 0.2f, 4});  // underside at 2.5
    const BodyId c = level.AddController({0, 0, 0});
    const BodyId expected = param.flag == kCollisionBelow   ? level.floor
                            : param.flag == kCollisionSides ? wall
                                                            : ceiling;

    std::vector<ControllerHit> hits;
    // The hits are collected through an optional output vector, one entry per reported contact
    // with the body that was touched.
    const CollisionFlags flags = level.world.Move(c, param.displacement, &hits);
    EXPECT_TRUE(flags & param.flag);
    // Searches by body instead of taking the first hit, since a move may report other contacts as
    // well, such as the floor under a sideways move.
    auto hit = std::find_if(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.body == expected; });
    // Has to be an assertion that ends the test, because the iterator is dereferenced right after
    // it.
    ASSERT_NE(hit, hits.end());
    EXPECT_NEAR(glm::distance(hit->normal, param.normal), 0.0f, 1e-3f);
    // The reported direction is a unit vector of the requested move, whatever its length.
    EXPECT_NEAR(glm::distance(hit->moveDirection, glm::normalize(param.displacement)), 0.0f, 1e-5f);
    EXPECT_GE(hit->moveLength, 0.0f);
    // The reported travel may exceed the requested length by up to 0.7, but must not be negative.
    EXPECT_LE(hit->moveLength, glm::length(param.displacement) + 0.7f);
    const glm::vec3 feet = level.Feet(c);
    // The hit point lies on the surface of the touched collider, not on the capsule, so no skin
    // width enters the first three values. Only the coordinate across the surface is checked.
    switch (param.flag) {
        case kCollisionBelow:
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
            break;
        case kCollisionSides:
            EXPECT_NEAR(hit->point.x, 0.9f, 1e-3f);
            break;
        default:
            EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
            // The head stops one skin below the ceiling, so the feet are at 2.5 - 2 - 0.08 = 0.42
            // although the move asked for a full unit.
            EXPECT_NEAR(feet.y, 2.5f - 2 - kSkin, 0.005f);
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, CharacterControllerContacts,
                         ::testing::Values(ContactCase{"Floor", {0, -0.3f, 0}, kCollisionBelow, {0, 1, 0}},
                                           ContactCase{"Wall", {1.0f, 0, 0}, kCollisionSides, {-1, 0, 0}},
                                           ContactCase{"Ceiling", {0, 1.0f, 0}, kCollisionAbove, {0, -1, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CharacterControllerContacts, FallingInTheOpenTouchesNothing) {
    Level level;
    // Added directly to the world, without the settling move, so that it starts in mid-air. One
    // unit of fall ends at y = 4, far above the floor.
    const BodyId c = level.world.AddController(ControllerShape{}, At({0, 5, 0}), 0);
    std::vector<ControllerHit> hits;
    EXPECT_EQ(level.world.Move(c, {0, -1, 0}, &hits), kCollisionNone);
    EXPECT_TRUE(hits.empty());
    EXPECT_NEAR(level.Feet(c).y, 4.0f, 1e-5f);
}

TEST(CharacterControllerBlocking, ControllersBlockEachOther) {
    Level level;
    const BodyId mover = level.AddController({0, 0, 0});
    const BodyId other = level.AddController({2, 0, 0});
    std::vector<ControllerHit> hits;
    level.world.Move(mover, {2, -0.05f, 0}, &hits);
    // The centres stay two radii and one skin apart: 2 - 0.8 - 0.08 = 1.12. The skin counts once,
    // for the controller that moves.
    EXPECT_NEAR(level.Feet(mover).x, 2 - 0.8f - kSkin, 0.005f);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](auto& h) { return h.body == other; }));
}

TEST(CharacterControllerBlocking, IgnoredCollidersLetTheControllerThrough) {
    Level level;
    const BodyId wall = level.AddBox({1.0f, 1, 0}, {0.2f, 2, 20});
    const BodyId c = level.AddController({0, 0, 0});
    level.world.IgnoreCollision(c, wall);
    // Asked with the arguments the other way round, as an ignored pair has no order.
    EXPECT_TRUE(level.world.IsIgnoring(wall, c));
    level.world.Move(c, {2, -0.05f, 0});
    // The wall spans x = 0.9 to 1.1, so the controller has gone right through it and covered the
    // whole 2 units.
    EXPECT_NEAR(level.Feet(c).x, 2.0f, 1e-4f);

    // Passing false makes the pair collide again. The controller is now beyond the wall, so on the
    // way back it stops at the far face: 1.1 + 0.4 + 0.08 = 1.58.
    level.world.IgnoreCollision(c, wall, false);
    level.world.Move(c, {-2, -0.05f, 0});
    EXPECT_NEAR(level.Feet(c).x, 1.1f + 0.4f + kSkin, 0.005f);
}

TEST(CharacterControllerBlocking, TriggersDoNotBlock) {
    Level level;
    // The same place and size as the wall in the tests above, but a trigger, so the full 2 units
    // must be covered.
    level.world.AddCollider(CollisionShape::Box({0, 0, 0}, {0.2f, 2, 20}), At({1, 1, 0}), true, 0);
    const BodyId c = level.AddController({0, 0, 0});
    std::vector<ControllerHit> hits;
    level.world.Move(c, {2, 0, 0}, &hits);
    EXPECT_NEAR(level.Feet(c).x, 2.0f, 1e-4f);
}

TEST(CharacterControllerGround, IgnoresDisplacementsThatAreNotNumbers) {
    Level level;
    const BodyId c = level.AddController({0, 0, 0});
    const glm::vec3 before = level.Feet(c);
    // A displacement that is not a number is dropped whole: no flags are returned and the pose
    // stays as it was.
    EXPECT_EQ(level.world.Move(c, {NAN, 0, 0}), kCollisionNone);
    // An infinite position is refused in the same way. The ordinary move at the end shows that
    // neither call left bad values behind.
    level.world.SetPose(c, At({INFINITY, 0, 0}));
    EXPECT_EQ(level.Feet(c), before);
    EXPECT_EQ(level.world.Move(c, {0, -0.1f, 0}), kCollisionBelow);
}

// A steep face that a controller stands on: a 60 degree ramp rising along +x.
struct SteepRamp {
    static constexpr float kDegrees = 60.0f;
    Level level;
    glm::vec3 along{std::cos(glm::radians(kDegrees)), std::sin(glm::radians(kDegrees)), 0};
    glm::vec3 normal{-std::sin(glm::radians(kDegrees)), std::cos(glm::radians(kDegrees)), 0};
    // Backing off along the normal puts the top face through the origin. The box is 40 long with
    // its centre 10 up the slope, so the face runs from 10 below the origin to 30 above it, along
    // the slope.
    SteepRamp() { level.AddBox(-normal * 0.5f + along * 10.0f, {40, 1, 4}, {0, 0, kDegrees}); }
};

TEST(CharacterControllerSlopes, SlidesDownASteepSlopeOnlyAsFastAsItIsMoved) {
    SteepRamp ramp;
    Level& level = ramp.level;
    ControllerShape shape;
    shape.center = {0, 1, 0};
    shape.radius = 0.4f;
    // Dropped onto the face halfway up, it stays where it lands when nothing moves it on.
    const BodyId c = level.world.AddController(shape, At(ramp.along * 8.0f + glm::vec3(0, 1, 0)), 0);
    // Up to 3.0 units of drop in all, enough to land. After the landing, the remaining moves only
    // press it against the face.
    for (int i = 0; i < 10; ++i) level.world.Move(c, {0, -0.3f, 0});
    const glm::vec3 landed = level.Feet(c);
    // A steep face still counts as something below, even though nobody could walk up it.
    EXPECT_TRUE(level.world.LastFlags(c) & kCollisionBelow);
    // Pressing straight down must not turn into sliding. The controller may shift by no more than
    // 1 mm, so any slide has to come from the caller.
    level.world.Move(c, {0, -0.3f, 0});
    EXPECT_NEAR(glm::distance(level.Feet(c), landed), 0.0f, 1e-3f);

    // A motor's slide: 15 units/s down the face, pressed onto it by the step offset.
    constexpr float kDt = 1.0f / 60.0f;
    constexpr float kSlide = 15.0f;
    const glm::vec3 start = level.Feet(c);
    for (int i = 0; i < 12; ++i) {
        // One frame of slide is 15 / 60 = 0.25 along the face: 0.125 sideways and about 0.217
        // down.
        const glm::vec3 step = -ramp.along * (kSlide * kDt);
        // The extra press is the larger of 0.3 and the horizontal part of 0.125, so 0.3 here. It
        // holds the controller on the face and must not add to its speed along it.
        level.world.Move(c, step - glm::vec3(0, std::max(0.3f, glm::length(glm::vec3(step.x, 0, step.z))), 0));
    }
    // Twelve moves are 0.2 seconds, so about 3 units are expected. Starting roughly 8 units up the
    // slope, the slide ends well before the floor.
    const float speed = glm::distance(level.Feet(c), start) / (12 * kDt);
    EXPECT_NEAR(speed, kSlide, 1.0f);
}

TEST(CharacterControllerContacts, AMoveThatStartsInsideABodyPushesOutAndReportsIt) {
    Level level;
    const BodyId c = level.AddController({0, 0, 0});
    // A crate moved into the controller's side, then a wall beside a flyer that moves down.
    const BodyId crate = level.AddBox({0.5f, 1, 0}, {0.4f, 2, 2});
    std::vector<ControllerHit> hits;
    // The crate spans x = 0.3 to 0.7 and the capsule reaches x = 0.4, so they overlap by 0.1
    // before the move. The small downward move is what resolves the overlap.
    const CollisionFlags flags = level.world.Move(c, {0, -0.01f, 0}, &hits);
    EXPECT_TRUE(flags & kCollisionSides);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) {
        // A contact found at the start has a travel of exactly zero, and its normal points out of
        // the crate, the way the controller is pushed.
        return h.body == crate && glm::distance(h.normal, glm::vec3(-1, 0, 0)) < 1e-3f && h.moveLength == 0.0f;
    }));
    // The push ends one skin clear of the crate: 0.3 - 0.4 - 0.08 = -0.18.
    EXPECT_NEAR(level.Feet(c).x, 0.3f - 0.4f - kSkin, 0.005f);

    const BodyId flyer = level.world.AddController(ControllerShape{}, At({10, 5, 0}), 0);
    // Placed after the flyer so that it overlaps it: the wall's face is at 10.4, while the default
    // radius of 0.5 reaches 10.5.
    const BodyId wall = level.AddBox({10.6f, 5, 0}, {0.4f, 10, 4});
    hits.clear();
    EXPECT_TRUE(level.world.Move(flyer, {0, -0.5f, 0}, &hits) & kCollisionSides);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.body == wall; }));
    EXPECT_NEAR(level.Feet(flyer).x, 10.4f - 0.5f - kSkin, 0.005f);
    // Being pushed sideways must not use up the downward move, so the whole 0.5 is covered as
    // well.
    EXPECT_NEAR(level.Feet(flyer).y, 4.5f, 1e-3f);
}

TEST(CharacterControllerSlopes, ClimbsAWalkableRampAsFastWithoutAStepOffset) {
    // Runs the same walk in a fresh level each time, so the step offset is the only thing that
    // differs between the two results.
    const auto climbed = [](float stepOffset) {
        Level level;
        const float a = glm::radians(30.0f);
        const glm::vec3 along(std::cos(a), std::sin(a), 0);
        const glm::vec3 normal(-std::sin(a), std::cos(a), 0);
        level.AddBox(glm::vec3(1, 0, 0) - normal * 0.5f + along * 10.0f, {20, 1, 4}, {0, 0, 30});
        const BodyId c = level.AddController({0, 0, 0}, stepOffset);
        level.Walk(c, {0.1f, 0, 0}, 40);
        return level.Feet(c);
    };
    // Stepping up and sliding along the face are different ways up the ramp. Both have to end
    // within 0.05 of each other, so the offset neither speeds up nor slows down a walkable climb.
    const glm::vec3 stepping = climbed(0.3f);
    const glm::vec3 flat = climbed(0.0f);
    EXPECT_GT(stepping.y, 1.0f);
    EXPECT_NEAR(flat.x, stepping.x, 0.05f);
    EXPECT_NEAR(flat.y, stepping.y, 0.05f);
}

// Triggers ---------------------------------------------------------------------------------------

struct TriggerCounter {
    // Totals of the enter and exit events seen since the counter was created or reset.
    int enters = 0;
    int exits = 0;
    // UpdateTriggers compares the touching pairs with those of the last update and queues the
    // changes, and TakeTriggerEvents empties the queue. Events queued earlier and not yet taken,
    // such as those of a removal, are counted too.
    void Count(PhysicsWorld& world) {
        world.UpdateTriggers();
        for (const TriggerEvent& e : world.TakeTriggerEvents()) (e.entered ? enters : exits)++;
    }
};

TEST(Triggers, PassingThroughEntersAndExitsOnce) {
    PhysicsWorld world;
    world.AddCollider(CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({0, 0, 0}), true, 0);
    const BodyId ball = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.5f), At({-3, 0, 0}), false, 0);
    TriggerCounter counter;
    // The ball goes from x = -3 to 3 in steps of 0.1. With its radius of 0.5 and the volume's half
    // width of 1, it touches while its centre is within 1.5 of the origin.
    for (int i = 0; i <= 60; ++i) {
        world.SetPose(ball, At({-3 + 0.1f * i, 0, 0}));
        counter.Count(world);
        // The ball is at the centre of the volume here, after many updates in contact, which must
        // not have repeated the enter.
        if (i == 30) {
            EXPECT_EQ(counter.enters, 1);
            EXPECT_EQ(counter.exits, 0);
        }
    }
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 1);
}

TEST(Triggers, RemovingABodyInsideTheVolumeExitsOnce) {
    PhysicsWorld world;
    const BodyId volume = world.AddCollider(CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({0, 0, 0}), true, 0);
    const BodyId ball = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.5f), At({0, 0, 0}), false, 0);
    TriggerCounter counter;
    counter.Count(world);
    // A second update with nothing changed, so the pair must not enter again.
    counter.Count(world);
    EXPECT_EQ(counter.enters, 1);
    // Removing a body queues the exits of its pairs at once. The events are taken below without
    // another update.
    world.Remove(ball);
    const auto events = world.TakeTriggerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].entered);
    // The volume was added first and has the smaller id, so it is the smaller of the pair
    // whichever field holds it.
    EXPECT_EQ(std::min(events[0].a, events[0].b), volume);
    counter.Count(world);
    // The exit was already taken from the queue above, so zero here means that the update did not
    // produce it a second time.
    EXPECT_EQ(counter.exits, 0);
    EXPECT_EQ(counter.enters, 1);
}

TEST(Triggers, ControllersAndStaticGeometryTouchTriggers) {
    Level level;
    // A sphere of radius 1 centred 0.5 above the floor dips into it, so the first update already
    // reports that pair.
    const BodyId volume = level.world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 1.0f), At({0, 0.5f, 0}), true, 0);
    const BodyId c = level.AddController({5, 0, 0});
    level.world.UpdateTriggers();
    auto events = level.world.TakeTriggerEvents();
    ASSERT_EQ(events.size(), 1u);  // the floor under the volume
    EXPECT_EQ(events[0].b, volume);

    level.world.Move(c, {-5, -0.05f, 0});
    level.world.UpdateTriggers();
    events = level.world.TakeTriggerEvents();
    // Only the change is reported. The floor still touches the volume but has no new event.
    ASSERT_EQ(events.size(), 1u);
    // Within an event, a is the body with the smaller id. The volume was added before the
    // controller and after the floor, which is why it is b in the event above and a here.
    EXPECT_EQ(events[0].a, volume);
    EXPECT_EQ(events[0].b, c);
    EXPECT_TRUE(events[0].entered);
}

TEST(Triggers, IgnoredPairsNeverTouch) {
    PhysicsWorld world;
    const BodyId volume = world.AddCollider(CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({0, 0, 0}), true, 0);
    const BodyId ball = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.5f), At({0, 0, 0}), false, 0);
    // Set before the first update, so the pair, though fully overlapping, produces no event.
    world.IgnoreCollision(volume, ball);
    world.UpdateTriggers();
    EXPECT_TRUE(world.TakeTriggerEvents().empty());
}

TEST(Triggers, MassRemovalEndsEachPairOnceAndNewBodiesEnterAgain) {
    PhysicsWorld world;
    // 300 bolts on a long beam, apart from each other.
    const BodyId target = world.AddCollider(CollisionShape::Box({0, 0, 0}, {700, 1, 1}), At({0, 0, 0}), false, 0);
    // Bolts stand 2 apart from x = -300 to 298, within the beam's 350 on either side. The beam's
    // top is at 0.5 and a bolt of radius 0.3 at height 0.7 reaches down to 0.4, so each touches
    // the beam and none touches another bolt.
    const auto spot = [](std::size_t i) { return At({2.0f * static_cast<float>(i) - 300.0f, 0.7f, 0}); };
    std::vector<BodyId> bolts;
    for (std::size_t i = 0; i < 300; ++i)
        bolts.push_back(world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.3f), spot(i), true, 0));
    TriggerCounter counter;
    counter.Count(world);
    EXPECT_EQ(counter.enters, 300);
    // Every second bolt goes, without an update in between, so the 150 events below come from the
    // removals themselves.
    for (std::size_t i = 0; i < bolts.size(); i += 2) world.Remove(bolts[i]);
    std::vector<TriggerEvent> events = world.TakeTriggerEvents();
    ASSERT_EQ(events.size(), 150u);
    for (const TriggerEvent& e : events) {
        EXPECT_FALSE(e.entered);
        EXPECT_EQ(e.a, target);
    }
    // The freed ids come back for new bolts at the same spot: their pairs are new ones.
    for (std::size_t i = 0; i < bolts.size(); i += 2)
        world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.3f), spot(i), true, 0);
    // Starts from zero, so the 150 enters belong to the new bolts alone. The 150 that stayed must
    // not enter again.
    counter = {};
    counter.Count(world);
    EXPECT_EQ(counter.enters, 150);
    EXPECT_EQ(counter.exits, 0);
    // Removing the body that all pairs share ends all 300 of them at once, and the update after it
    // finds nothing more to report.
    world.Remove(target);
    EXPECT_EQ(world.TakeTriggerEvents().size(), 300u);
    counter.Count(world);
    EXPECT_EQ(counter.exits, 0);
}

// Two shapes with two poses for the second one, just inside and just outside the distance at which
// they begin to touch.
struct OverlapCase {
    const char* name;
    CollisionShape trigger;
    BodyPose triggerPose;
    CollisionShape other;
    BodyPose touching;
    BodyPose apart;
};

class TriggerShapes : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(TriggerShapes, TouchOnlyWhileTheShapesOverlap) {
    const OverlapCase& param = GetParam();
    // Each pose gets a new world, so the result does not depend on a pair remembered from the
    // other one.
    for (const bool near : {true, false}) {
        PhysicsWorld world;
        world.AddCollider(param.trigger, param.triggerPose, true, 0);
        world.AddCollider(param.other, near ? param.touching : param.apart, false, 0);
        world.UpdateTriggers();
        EXPECT_EQ(world.TakeTriggerEvents().size(), near ? 1u : 0u) << (near ? "touching" : "apart");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerShapes,
    ::testing::Values(OverlapCase{"SphereSphere", CollisionShape::Sphere({0, 0, 0}, 1), At({0, 0, 0}),
                                  CollisionShape::Sphere({0, 0, 0}, 0.5f), At({1.45f, 0, 0}), At({1.55f, 0, 0})},
                      OverlapCase{"SphereCapsuleEnd", CollisionShape::Sphere({0, 0, 0}, 1), At({0, 0, 0}),
                                  CollisionShape::Capsule({0, 0, 0}, 0.5f, 3), At({0, 2.45f, 0}), At({0, 2.55f, 0})},
                      // A box turned 45 degrees reaches its corner out to sqrt(2).
                      OverlapCase{"SphereTurnedBox", CollisionShape::Sphere({0, 0, 0}, 0.5f), At({0, 0, 0}),
                                  CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({1.85f, 0, 0}, {0, 45, 0}),
                                  At({1.95f, 0, 0}, {0, 45, 0})},
                      OverlapCase{"CapsuleCapsuleCrossed", CollisionShape::Capsule({0, 0, 0}, 0.5f, 4, 0),
                                  At({0, 0, 0}), CollisionShape::Capsule({0, 0, 0}, 0.5f, 4, 2), At({1, 0.95f, 0}),
                                  At({1, 1.05f, 0})},
                      OverlapCase{"CapsuleBoxEdge", CollisionShape::Capsule({0, 0, 0}, 0.5f, 3), At({0, 0, 0}),
                                  CollisionShape::Box({0, 0, 0}, {1, 1, 1}), At({0.95f, 0, 0}), At({1.05f, 0, 0})},
                      // Corner to face, then two turned boxes whose faces only the cross axes separate.
                      OverlapCase{"BoxCornerIntoBox", CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({0, 0, 0}),
                                  CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({2.35f, 0, 0}, {0, 45, 0}),
                                  At({2.45f, 0, 0}, {0, 45, 0})},
                      OverlapCase{"BoxEdgesCrossed", CollisionShape::Box({0, 0, 0}, {2, 2, 2}),
                                  At({0, 0, 0}, {45, 0, 0}), CollisionShape::Box({0, 0, 0}, {2, 2, 2}),
                                  At({0, 2.75f, 0}, {0, 0, 45}), At({0, 2.9f, 0}, {0, 0, 45})}),
    [](const auto& test) { return std::string(test.param.name); });

// The broadphase ----------------------------------------------------------------------------------

// Bodies of every kind scattered and moved about, checked against a test of every body.
TEST(Broadphase, QueriesFindWhatEveryBodyTestFindsWhileBodiesMoveAcrossCells) {
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    std::vector<glm::vec3> at;
    // Scatters the bodies by a fixed formula, so each run is the same. The distance from the
    // middle ranges from 3 to 67, and both angle and distance change with the step, which moves
    // the bodies far between steps.
    const auto place = [](int i, int step) {
        const float a = 0.37f * static_cast<float>(i) + 0.9f * static_cast<float>(step);
        const float r = 3.0f + static_cast<float>(i % 17) * (2.0f + static_cast<float>(step % 3));
        return glm::vec3(r * std::cos(a), static_cast<float>(i % 3), r * std::sin(a));
    };
    // Shapes repeat every 3 bodies and layers every 4, so each shape occurs on each layer.
    for (int i = 0; i < 200; ++i) {
        const CollisionShape shape = i % 3 == 0   ? CollisionShape::Sphere({0, 0, 0}, 0.5f)
                                     : i % 3 == 1 ? CollisionShape::Capsule({0, 0, 0}, 0.4f, 2)
                                                  : CollisionShape::Box({0, 0, 0}, {1, 1, 1});
        bodies.push_back(world.AddCollider(shape, At(place(i, 0)), false, i % 4));
    }
    // A wide moving platform, far bigger than any cell.
    const BodyId platform = world.AddCollider(CollisionShape::Box({0, 0, 0}, {60, 0.5f, 60}), At({0, -3, 0}), false, 0);
    // Shapes reach between 0.4 and 1 (the box's corner: 0.87) from their centres.
    const auto check = [&](glm::vec3 centre, float radius, LayerMask mask, const std::vector<BodyId>& found) {
        // Works from the distance between centres. Closer than the smallest reach a body must be
        // found, beyond the largest it must not be, and in the narrow band between the two nothing
        // is claimed.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float d = glm::distance(world.Pose(bodies[i]).position, centre);
            const bool onMask = mask & (LayerMask{1} << (i % 4));
            const bool isFound = std::find(found.begin(), found.end(), bodies[i]) != found.end();
            if (onMask && d < radius + 0.4f) {
                EXPECT_TRUE(isFound) << "body " << i;
            }
            if (!onMask || d > radius + 1.0f) {
                EXPECT_FALSE(isFound) << "body " << i;
            }
        }
        const glm::vec3 p = world.Pose(platform).position;
        // Vector from the platform's box to the sphere's centre, zero on each axis where the
        // centre lies within the box. The platform is never rotated, so this gives an exact test
        // and no band is needed.
        const glm::vec3 gap = glm::max(glm::abs(centre - p) - glm::vec3(30, 0.25f, 30), glm::vec3(0.0f));
        const bool platformFound = std::find(found.begin(), found.end(), platform) != found.end();
        // The platform is on layer 0, hence the lowest bit of the mask.
        EXPECT_EQ(platformFound, glm::dot(gap, gap) <= radius * radius && (mask & 1));
    };
    std::vector<BodyId> found;
    for (int step = 0; step < 12; ++step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) world.SetPose(bodies[i], At(place(static_cast<int>(i), step)));
        world.SetPose(platform, At({static_cast<float>(step) * 7.0f - 40.0f, -3, 0}));
        // Updates run only on steps 3, 7 and 11. On the others the queries follow straight after
        // SetPose and must already see the new positions.
        if (step % 4 == 3) world.UpdateTriggers();  // some queries before the grid is sorted again
        for (const glm::vec3 centre : {glm::vec3(0, 0, 0), glm::vec3(20, 1, -15), glm::vec3(-30, 0, 30)}) {
            // The second mask selects layers 1 and 2, so it leaves out the platform and half of
            // the bodies.
            for (const LayerMask mask : {kAllLayers, LayerMask{0b0110}}) {
                world.OverlapSphere(centre, 8.0f, found, mask);
                check(centre, 8.0f, mask, found);
                EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));  // added in id order here
                std::vector<BodyId> visited;
                // The visiting form promises no order here, so its results are sorted before they
                // are compared with the list.
                world.VisitOverlapSphere(
                    centre, 8.0f, [&](BodyId id) { visited.push_back(id); }, mask);
                std::sort(visited.begin(), visited.end());
                EXPECT_EQ(visited, found);
            }
        }
    }
}

TEST(Broadphase, AVisitorMayRemoveAndAddBodiesAndQueryAgain) {
    PhysicsWorld world;
    std::vector<BodyId> bolts;
    for (int i = 0; i < 50; ++i)
        bolts.push_back(world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.3f),
                                          At({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}), true, 0));
    world.UpdateTriggers();
    std::vector<BodyId> seen;
    std::vector<BodyId> removed;
    std::vector<BodyId> inner;
    // The sphere takes in the whole 10 by 5 grid of bolts, so each bolt is a candidate when the
    // visit begins.
    world.VisitOverlapSphere({4, 0, 2}, 20.0f, [&](BodyId id) {
        // A bolt removed during the visit must not be handed out later, even if it had already
        // been gathered as a candidate.
        EXPECT_EQ(std::find(removed.begin(), removed.end(), id), removed.end()) << "removed " << id << " visited";
        seen.push_back(id);
        // Each visit takes out another bolt, adds one far away and runs a query of its own.
        const BodyId victim = bolts[(id + 25) % bolts.size()];
        // Contains alone is not enough: a freed id can come back for one of the bolts added below,
        // so the list of removed ids is checked as well.
        if (victim != id && world.Contains(victim) &&
            std::find(removed.begin(), removed.end(), victim) == removed.end()) {
            world.Remove(victim);
            removed.push_back(victim);
        }
        // Far outside the sphere, so a new bolt must not turn up in the running visit, though it
        // may reuse a freed id.
        world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.3f), At({100, 0, 100}), true, 0);
        // A nested query during the visit. It must give its own result without disturbing the
        // outer one.
        world.OverlapSphere({4, 0, 2}, 0.1f, inner);
    });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());  // nobody twice
    // A bolt is either visited or removed before its turn, so the two lists together account for
    // the original 50.
    EXPECT_EQ(seen.size() + removed.size(), 50u);
    EXPECT_FALSE(inner.empty());
}

// Queries ----------------------------------------------------------------------------------------

TEST(OverlapSphere, ReportsEveryTouchingBodyInTheOrderTheyWereAdded) {
    PhysicsWorld world;
    const BodyId far = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 0.5f), At({5, 0, 0}), false, 0);
    // Its near face is at 2.4 - 0.5 = 1.9, just within the radius of 2, although its centre is
    // outside.
    const BodyId box = world.AddCollider(CollisionShape::Box({0, 0, 0}, {1, 1, 1}), At({2.4f, 0, 0}), false, 0);
    // The last argument lays the capsule along x, so its side, 2.4 - 0.5 = 1.9 away, is what the
    // sphere touches.
    const BodyId capsule =
        world.AddCollider(CollisionShape::Capsule({0, 0, 0}, 0.5f, 4, 0), At({0, 0, 2.4f}), false, 0);
    const BodyId trigger = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 1), At({0, 2.5f, 0}), true, 4);
    const BodyId corner = world.AddCollider(CollisionShape::Box({0, 0, 0}, {1, 1, 1}), At({2.3f, 2.3f, 0}), false, 0);
    const BodyId inside = world.AddController(ControllerShape{}, At({0, -1, 0}), 0);
    (void)far;
    (void)corner;  // its corner is 1.8 * sqrt(2) = 2.55 away

    std::vector<BodyId> out;
    // The vector is reused for all three queries, and each one replaces what it held.
    world.OverlapSphere({0, 0, 0}, 2.0f, out);
    EXPECT_THAT(out, ElementsAre(box, capsule, trigger, inside));
    // Every layer but 4, which is the trigger's. The query after this one drops the same body for
    // being a trigger instead.
    world.OverlapSphere({0, 0, 0}, 2.0f, out, ~(LayerMask{1} << 4));
    EXPECT_THAT(out, ElementsAre(box, capsule, inside));
    world.OverlapSphere({0, 0, 0}, 2.0f, out, kAllLayers, QueryTriggers::Ignore);
    EXPECT_THAT(out, ElementsAre(box, capsule, inside));
}

TEST(CharacterControllerSlopes, StandsOnMeshesWithDegenerateTriangles) {
    Level level;
    auto mesh = std::make_shared<CollisionMesh>(
        std::vector<glm::vec3>{{-5, 0.5f, -5}, {5, 0.5f, -5}, {0, 0.5f, 5}, {1, 0.5f, 1}},
        std::vector<std::uint32_t>{0, 1, 2, 3, 3, 3, 0, 0, 1});
    level.world.AddCollider(CollisionShape::Mesh(mesh), At({0, 0, 0}), false, 0);
    const BodyId c = level.world.AddController(ControllerShape{}, At({0, 2, 0}), 0);
    std::vector<ControllerHit> hits;
    // The second triangle is a single point and the third a segment, so neither has a usable
    // normal. The first one is wound to face down, yet the controller must stand on it from above.
    EXPECT_EQ(level.world.Move(c, {0, -2, 0}, &hits), kCollisionBelow);
    EXPECT_NEAR(level.Feet(c).y, 0.5f + 1.0f + 0.08f, 0.005f);  // the capsule is centred on the object
    // Normalizing the zero normal of a triangle without area gives NaN, which must not reach a
    // reported hit.
    for (const ControllerHit& h : hits) EXPECT_FALSE(std::isnan(h.normal.y));
}

TEST(OverlapSphere, SeesMeshTriangles) {
    PhysicsWorld world;
    auto mesh = std::make_shared<CollisionMesh>(std::vector<glm::vec3>{{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}},
                                                std::vector<std::uint32_t>{0, 1, 2});
    const BodyId ground = world.AddCollider(CollisionShape::Mesh(mesh), At({0, 0, 0}), false, 0);
    std::vector<BodyId> out;
    // The sphere's lowest point is 0.1 under the triangle here and 0.1 above it in the second
    // query.
    world.OverlapSphere({0, 0.9f, 0}, 1.0f, out);
    EXPECT_THAT(out, ElementsAre(ground));
    world.OverlapSphere({0, 1.1f, 0}, 1.0f, out);
    EXPECT_TRUE(out.empty());
}

TEST(QueriesOverStillBodies, SeeBodiesThatSettledMovedLeftOrChangedLayer) {
    PhysicsWorld world;
    std::vector<BodyId> crates;
    for (int i = 0; i < 40; ++i)
        crates.push_back(world.AddCollider(CollisionShape::Box({0, 0, 0}, {1, 1, 1}), At({2.0f * i, 0, 0}), false, 0));
    const auto hitsAlongX = [&] {
        std::vector<BodyId> out;
        world.OverlapSphere({10, 0, 0}, 3.0f, out);
        return out;
    };
    const std::vector<BodyId> before = hitsAlongX();
    // The crates at x = 8, 10 and 12. Those at 6 and 14 have their nearest faces 3.5 away, outside
    // the radius of 3.
    ASSERT_EQ(before.size(), 3u);
    for (int step = 0; step < 120; ++step) world.UpdateTriggers();  // long enough to settle
    EXPECT_EQ(hitsAlongX(), before);
    EXPECT_EQ(world.Raycast({10, 0, -5}, {0, 0, 1})->body, crates[5]);

    // Moves a crate that has settled. The queries that follow run before any update and have to
    // find it at its new place, not at the old one.
    world.SetPose(crates[5], At({10, 0, 30}));
    EXPECT_EQ(world.Raycast({10, 0, -5}, {0, 0, 1})->body, crates[5]);
    // From z = -5 to the near face at 30 - 0.5 = 29.5.
    EXPECT_NEAR(world.Raycast({10, 0, -5}, {0, 0, 1})->distance, 34.5f, 1e-4f);
    world.Remove(crates[4]);
    // The layer hides the crate from rays but not from overlaps, so it is the only one left in the
    // list below while the ray at x = 12 finds nothing.
    world.SetLayer(crates[6], kIgnoreRaycastLayer);
    EXPECT_THAT(hitsAlongX(), ElementsAre(crates[6]));
    EXPECT_FALSE(world.Raycast({12, 0, -5}, {0, 0, 1}));
    for (int step = 0; step < 120; ++step) world.UpdateTriggers();  // settles again, dead slots dropped
    EXPECT_THAT(hitsAlongX(), ElementsAre(crates[6]));
    EXPECT_EQ(world.Raycast({10, 0, -5}, {0, 0, 1})->body, crates[5]);
}

TEST(Raycast, ReportsTheNearestHit) {
    PhysicsWorld world;
    world.AddCollider(CollisionShape::Box({0, 0, 0}, {1, 1, 1}), At({0, 0, 8}), false, 0);
    // Added after the box behind it, so returning the first body that is hit in order of adding
    // would fail.
    const BodyId near = world.AddCollider(CollisionShape::Sphere({0, 0, 0}, 1), At({0, 0, 5}), false, 0);
    // The direction has length 2 on purpose. The distance must still come out in world units: 5 -
    // 1 = 4.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0, 0, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    // The surface is 4 away, just past the maximum distance of 3.9.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
}

TEST(Raycast, SkipsLayerTwoWhateverTheMask) {
    PhysicsWorld world;
    const BodyId downed =
        world.AddCollider(CollisionShape::Capsule({0, 0, 0}, 0.5f, 2), At({0, 0, 3}), false, kIgnoreRaycastLayer);
    const BodyId wall = world.AddCollider(CollisionShape::Box({0, 0, 0}, {4, 4, 0.2f}), At({0, 0, 6}), false, 0);
    // Even a mask with all layers does not bring the capsule back, so the ray passes through it to
    // the wall behind.
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers)->body, wall);
    EXPECT_EQ(world.Linecast({0, 0, 0}, {0, 0, 10})->body, wall);
    std::vector<BodyId> out;
    world.OverlapSphere({0, 0, 3}, 0.1f, out);
    EXPECT_THAT(out, ElementsAre(downed));  // overlap queries still see it

    world.SetLayer(downed, 0);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1})->body, downed);
    // Neither body is on layer 5, so the ray has nothing to hit.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, LayerMask{1} << 5));
}

TEST(Raycast, IgnoresTheSolidItStartsIn) {
    PhysicsWorld world;
    world.AddController(ControllerShape{}, At({0, 0, 0}), 0);
    const BodyId wall = world.AddCollider(CollisionShape::Box({0, 0, 0}, {4, 4, 0.2f}), At({0, 0, 6}), false, 0);
    // The default controller is 2 high around its object, so the ray begins at the top of its
    // capsule at y = 1. That body must not be reported in place of the wall.
    EXPECT_EQ(world.Raycast({0, 1, 0}, {0, 0, 1})->body, wall);
}

TEST(Raycast, HitsRotatedBoxesCapsulesAndMeshes) {
    PhysicsWorld world;
    const BodyId box =
        world.AddCollider(CollisionShape::Box({0, 0, 0}, {2, 2, 2}), At({0, 0, 5}, {0, 45, 0}), false, 0);
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, box);
    // Turned by 45 degrees, the box points an edge at the ray, sqrt(2) from its centre, so the
    // distance is about 3.586.
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), 1e-4f);

    PhysicsWorld meshWorld;
    auto mesh = std::make_shared<CollisionMesh>(std::vector<glm::vec3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}},
                                                std::vector<std::uint32_t>{0, 1, 2});
    BodyPose pose = At({0, 0, 4});
    // The ray at x = y = 0.5 misses the unscaled triangle, which is only 0.25 wide to either side
    // at that height. Doubled, it reaches 0.75 there, so a hit shows that the scale is applied.
    pose.scale = {2, 2, 2};
    const BodyId tri = meshWorld.AddCollider(CollisionShape::Mesh(mesh), pose, false, 0);
    hit = meshWorld.Raycast({0.5f, 0.5f, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, tri);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST(CollisionMeshInput, RejectsIndicesOutOfRange) {
    // One vertex allows only index 0. The second call has a valid index but a count that is not a
    // multiple of three.
    EXPECT_THROW(CollisionMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(CollisionMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
}

// The components in a running world -----------------------------------------------------------

// Counts what physics tells the components of its object.
class ContactLog : public Component {
public:
    // Running totals over the life of the component. The tests compare them at several moments to
    // see when a callback arrived.
    int enters = 0;
    int exits = 0;
    std::vector<Collider*> entered;
    std::vector<ControllerColliderHit> hits;

    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // Keeps the address only, so it may be followed only while that collider still exists.
        entered.push_back(&other);
    }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
    static void Describe(TypeBuilder<ContactLog>&) {}
};

struct Scene {
    World world;
    // The world owns the subsystem and this is a reference into it, so world has to be declared
    // first.
    Physics& physics = world.AddSubsystem<Physics>(world);

    // The collider is added with its defaults and then changed through its fields, which physics
    // picks up by itself. The object comes back so that a test can add more components to it.
    GameObject& Box(const char* name, vec3 position, vec3 size, bool trigger = false) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    void Frames(int count) {
        // Fixed steps of 0.02 seconds, so the counts and speeds below do not depend on real time.
        for (int i = 0; i < count; ++i) world.Step(0.02f);
    }
};

TEST(TriggerCallbacks, PassingThroughEntersAndExitsOnceOnBothObjects) {
    Scene scene;
    GameObject& volume = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    auto& volumeLog = volume.AddComponent<ContactLog>();
    GameObject& ball = scene.world.CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    auto& ballLog = ball.AddComponent<ContactLog>();
    ball.transform().SetPosition({-4, 0, 0});
    // Moves from x = -4 to 4 in steps of 0.1, with one world step after each so that every
    // position is tested.
    for (int i = 0; i < 80; ++i) {
        ball.transform().Translate({0.1f, 0, 0}, Space::World);
        scene.Frames(1);
    }
    EXPECT_EQ(volumeLog.enters, 1);
    EXPECT_EQ(volumeLog.exits, 1);
    EXPECT_EQ(ballLog.enters, 1);
    EXPECT_EQ(ballLog.exits, 1);
    ASSERT_EQ(volumeLog.entered.size(), 1u);
    // The callback is given the other object's collider, not the one on the object being told.
    EXPECT_EQ(&volumeLog.entered[0]->gameObject(), &ball);
}

TEST(TriggerCallbacks, DeactivatingInsideExitsOnceAndReactivatingEntersAgain) {
    Scene scene;
    auto& log = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true).AddComponent<ContactLog>();
    GameObject& ball = scene.Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    scene.Frames(3);
    EXPECT_EQ(log.enters, 1);
    ball.SetActive(false);
    // The log itself is untouched by the deactivation, so it can be told while the ball is being
    // taken out.
    EXPECT_EQ(log.exits, 1);  // at once, not at the next step
    scene.Frames(3);
    EXPECT_EQ(log.exits, 1);
    ball.SetActive(true);
    scene.Frames(3);
    // Coming back counts as a new contact, although the ball never moved.
    EXPECT_EQ(log.enters, 2);
    EXPECT_EQ(log.exits, 1);
}

TEST(TriggerCallbacks, DestroyingInsideExitsOnce) {
    Scene scene;
    auto& log = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true).AddComponent<ContactLog>();
    GameObject& ball = scene.Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    scene.Frames(2);
    // The exit is checked only after more steps, unlike the deactivation above, and must have come
    // once by then.
    scene.world.Destroy(&ball);
    scene.Frames(3);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.exits, 1);
}

TEST(TriggerCallbacks, DisablingTheTriggerColliderExitsOnce) {
    Scene scene;
    GameObject& volume = scene.Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    auto& log = volume.AddComponent<ContactLog>();
    scene.Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    scene.Frames(2);
    // Here the collider that leaves belongs to the listening object itself, which must still be
    // told about the end of the contact.
    volume.GetComponent<BoxCollider>()->SetEnabled(false);
    scene.Frames(2);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.exits, 1);
}

// Destroys its target on the spot at the first thing entering its object's trigger.
class DestroyOnEnter : public Component {
public:
    GameObject* target = nullptr;
    void OnTriggerEnter(Collider&) override {
        // The target is cleared before it is destroyed, so callbacks that arrive during the
        // destruction, or later enters, find null and do nothing.
        if (GameObject* o = std::exchange(target, nullptr)) world().DestroyImmediate(o);
    }
    static void Describe(TypeBuilder<DestroyOnEnter>&) {}
};

TEST(TriggerCallbacks, AHandlerDestroyingATriggerHasItsExitsDeliveredAndTheRestStillArrive) {
    Scene scene;
    auto& crateLog = scene.Box("Crate", {10, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>();
    GameObject& doomed = scene.Box("Doomed", {10, 0, 0}, {2, 2, 2}, true);
    // Two volumes apart, with room for a ball to touch both.
    auto& destroyer = scene.Box("Destroyer", {-0.5f, 0, 0}, {1, 1, 1}, true).AddComponent<DestroyOnEnter>();
    // This volume spans x = 0.2 to 1.2 and the destroyer -1.0 to 0.0. The ball added later spans
    // -0.4 to 0.6, so it touches both while they stay apart.
    auto& laterLog = scene.Box("Later", {0.7f, 0, 0}, {1, 1, 1}, true).AddComponent<ContactLog>();
    scene.Frames(2);
    ASSERT_EQ(crateLog.enters, 1);
    // Set only after the crate has entered the doomed volume, so that there is a contact whose
    // exit has to be delivered.
    destroyer.target = &doomed;
    auto& ballLog = scene.Box("Ball", {0.1f, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>();
    scene.Frames(1);  // the ball enters both volumes; the first enter takes the doomed one away
    EXPECT_EQ(crateLog.exits, 1);
    // The destruction happens while the events of the step are being handed out. The second
    // volume's enter must not be lost because of it.
    EXPECT_EQ(laterLog.enters, 1);
    EXPECT_EQ(ballLog.enters, 2);
    scene.Frames(2);
    EXPECT_EQ(crateLog.exits, 1);
    EXPECT_EQ(ballLog.enters, 2);
}

TEST(ColliderSync, FollowsMovesReparentingLayersAndFieldChanges) {
    Scene scene;
    GameObject& parent = scene.world.CreateObject("Parent");
    GameObject& child = scene.Box("Child", {0, 0, 0}, {1, 1, 1});
    child.transform().SetParent(&parent.transform());
    // Only the parent moves. The child's collider has to follow to z = 5, where its near face is
    // 4.5 from the origin.
    parent.transform().SetPosition({0, 0, 5});
    scene.Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &child);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    parent.AddComponent<Rigidbody>().isKinematic = true;
    // The same hit as before now names the body, so rigidbody() looks it up when called, on the
    // collider's object and its parents, and does not store it with the hit.
    EXPECT_EQ(hit.rigidbody(), parent.GetComponent<Rigidbody>());

    // A plain field write with no call to announce it. After one step the near face is at 5 - 1.5
    // = 3.5.
    child.GetComponent<BoxCollider>()->size = {1, 1, 3};
    scene.Frames(1);
    ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);

    child.SetLayer(kIgnoreRaycastLayer);
    scene.Frames(1);
    EXPECT_FALSE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 5}, 0.1f).size(), 1u);

    // Detaching keeps the child where it is in the world, so it is still at z = 5 and within the
    // 10 units of the line after the parent has gone to 50.
    child.transform().SetParent(nullptr);
    parent.transform().SetPosition({0, 0, 50});
    child.SetLayer(0);
    scene.Frames(1);
    ASSERT_TRUE(scene.physics.Linecast({0, 0, 0}, {0, 0, 10}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &child);
}

TEST(ColliderSync, OverlapSphereNamesCollidersInTheOrderTheyEntered) {
    Scene scene;
    GameObject& a = scene.Box("A", {1, 0, 0}, {1, 1, 1});
    GameObject& b = scene.world.CreateObject("B");
    b.AddComponent<CapsuleCollider>();
    GameObject& c = scene.Box("C", {0, 0, -1}, {1, 1, 1}, true);
    scene.Box("Far", {9, 0, 0}, {1, 1, 1});
    // No step has run yet, so colliders can be queried as soon as they have been added.
    const auto found = scene.physics.OverlapSphere({0, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(&found[0]->gameObject(), &a);
    EXPECT_EQ(&found[1]->gameObject(), &b);
    EXPECT_EQ(&found[2]->gameObject(), &c);
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 0}, 1.0f, kAllLayers, QueryTriggers::Ignore).size(), 2u);
}

TEST(ColliderSync, VisitingAnOverlapSkipsWhatAVisitDestroys) {
    Scene scene;
    std::vector<GameObject*> crates;
    // Six overlapping crates from x = 0 to 0.5, all touching the query sphere.
    for (int i = 0; i < 6; ++i) crates.push_back(&scene.Box("Crate", {0.1f * static_cast<float>(i), 0, 0}, {1, 1, 1}));
    scene.Frames(1);
    std::vector<Collider*> visited;
    scene.physics.VisitOverlapSphere({0, 0, 0}, 1.0f, [&](Collider& c) {
        visited.push_back(&c);
        // Each visit destroys a crate not seen yet, on the spot.
        for (GameObject*& crate : crates) {
            // Destroyed crates have been set to null, so they are skipped and no stale pointer is
            // followed.
            Collider* other = crate ? crate->GetComponent<Collider>() : nullptr;
            if (!other || std::find(visited.begin(), visited.end(), other) != visited.end()) continue;
            scene.world.DestroyImmediate(crate);
            crate = nullptr;
            break;
        }
    });
    // Each visit uses up two crates, the one visited and the one it destroys, so six are finished
    // after three visits.
    EXPECT_EQ(visited.size(), 3u);
}

struct Walker {
    // The members below are references into this scene and are set up in order: the scene first,
    // then the objects, then the components on them.
    Scene scene;
    GameObject& floor = scene.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& body = scene.world.CreateObject("Walker");
    CharacterController& controller = body.AddComponent<CharacterController>();
    ContactLog& log = body.AddComponent<ContactLog>();
    // A second log on the same object, to tell whether a callback reaches both components or stops
    // at the first.
    ContactLog& otherLog = body.AddComponent<ContactLog>();

    Walker() {
        // Lifts the capsule so that it stands on the object's position, as in the lower-level
        // tests, and the height above the floor can be read directly.
        controller.center = {0, 1, 0};
        body.transform().SetPosition({0, 0.5f, 0});
    }
};

TEST(CharacterControllerComponent, ReportsEveryContactToEveryComponentOfItsObject) {
    Walker w;
    w.scene.Frames(1);
    const CollisionFlags flags = w.controller.Move({0, -1, 0});
    EXPECT_EQ(flags, kCollisionBelow);
    EXPECT_TRUE(w.controller.isGrounded());
    // One contact gives exactly one hit for each component, which also makes the indexing below
    // valid.
    ASSERT_EQ(w.log.hits.size(), 1u);
    EXPECT_EQ(w.otherLog.hits.size(), 1u);
    const ControllerColliderHit& hit = w.log.hits[0];
    EXPECT_EQ(hit.collider, w.floor.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.controller, &w.controller);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From 0.5 the move of 1 down is cut short one default skin width above the floor.
    EXPECT_NEAR(w.body.transform().position().y, 0.08f, 0.005f);
}

TEST(CharacterControllerComponent, SimpleMoveFallsUnderGravityAndWalks) {
    Walker w;
    w.body.transform().SetPosition({0, 3, 0});
    int airborne = 0;
    for (int i = 0; i < 120; ++i) {
        w.scene.Frames(1);
        // The argument is a speed, not a displacement, and its upward 5 has to be ignored. The
        // result tells whether the controller is on the ground, so this counts the frames of the
        // fall.
        airborne += w.controller.SimpleMove({1, 5, 0}) ? 0 : 1;
    }
    EXPECT_TRUE(w.controller.isGrounded());
    // At 0.02 s a frame, 0.78 s is about 39 frames, and the bounds of 20 and 50 leave room around
    // that.
    EXPECT_GT(airborne, 20);  // about 0.78 s of fall from 3 units at 9.81
    EXPECT_LT(airborne, 50);
    EXPECT_NEAR(w.controller.velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(w.controller.velocity().y, 0.0f, 0.05f);
    // Walking at 1 unit per second for 2.4 seconds covers 2.4 units, so the speed applies during
    // the fall as well.
    EXPECT_NEAR(w.body.transform().position().x, 120 * 0.02f, 1e-3f);
}

TEST(CharacterControllerComponent, IgnoresItsOwnObjectsCollidersAndIgnoredOnes) {
    Walker w;
    w.body.AddComponent<CapsuleCollider>().radius = 0.6f;  // overlaps the controller's capsule
    GameObject& wall = w.scene.Box("Wall", {1.5f, 1, 0}, {0.2f, 2, 10});
    w.scene.Frames(1);
    w.controller.Move({0, -1, 0});
    w.controller.Move({0.5f, 0, 0});
    // Its own capsule, wider than the controller, has neither blocked the move nor pushed it away.
    // The wall's near face at 1.4 is still out of reach.
    EXPECT_NEAR(w.body.transform().position().x, 0.5f, 1e-4f);

    auto& wallCollider = *wall.GetComponent<BoxCollider>();
    w.scene.physics.IgnoreCollision(w.controller, wallCollider);
    EXPECT_TRUE(w.scene.physics.GetIgnoreCollision(wallCollider, w.controller));
    w.controller.Move({2, 0, 0});
    // The full 2 units from x = 0.5, straight through the wall.
    EXPECT_NEAR(w.body.transform().position().x, 2.5f, 1e-4f);

    wall.SetActive(false);
    wall.SetActive(true);  // leaving the world forgets the ignore setting
    EXPECT_FALSE(w.scene.physics.GetIgnoreCollision(wallCollider, w.controller));
}

TEST(CharacterControllerComponent, IsReachableByMessage) {
    Walker w;
    w.scene.Frames(1);
    const MessageResult result = w.body.SendMessage("Move", vec3(0, -1, 0));
    // The two logs on the object do not count as receivers, as only the controller takes this
    // message.
    EXPECT_EQ(result.receivers, 1);
    // The flags come back as a plain int inside the variant of the message result.
    EXPECT_EQ(std::get<int>(result.result), int{kCollisionBelow});
}

struct MeshFileCase {
    // Also the name of the file that is written and of the test, so it must suit both.
    const char* name;
    const char* text;
    const char* message;  // empty: loads
};

class CollisionMeshFiles : public ::testing::TestWithParam<MeshFileCase> {};

TEST_P(CollisionMeshFiles, LoadOrSayWhatIsWrong) {
    const MeshFileCase& param = GetParam();
    const testing_support::TempFolder folder("arpg-mesh");
    const auto file = folder / (std::string(param.name) + ".json");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the mesh is loaded.
    std::ofstream(file) << param.text;
    World world;
    std::string error;
    const auto mesh = CollisionMesh::LoadAsset(file, world, error);
    if (*param.message == 0) {
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->indices().size(), 3u);
    } else {
        EXPECT_FALSE(mesh);
        // Looks for a telling part of the message only. The next check wants the path in it as
        // well, so that a bad file can be found.
        EXPECT_THAT(error, ::testing::HasSubstr(param.message));
        EXPECT_THAT(error, ::testing::HasSubstr(file.string()));
    }
}

// Besides broken JSON, the failing cases cover a missing key, a position with two numbers instead
// of three, and an index past the last vertex. The good file carries an extra key that must not
// get in the way.
INSTANTIATE_TEST_SUITE_P(
    Files, CollisionMeshFiles,
    ::testing::Values(
        MeshFileCase{"Good", R"({"positions": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0,1,2], "uvs": []})", ""},
        MeshFileCase{"NotJson", "{", "not a JSON object"},
        MeshFileCase{"NoTriangles", R"({"positions": [[0,0,0]]})", "\"triangles\""},
        MeshFileCase{"BadPosition", R"({"positions": [[0,0]], "triangles": [0,0,0]})", "/positions/0"},
        MeshFileCase{"IndexOutOfRange", R"({"positions": [[0,0,0]], "triangles": [0,0,7]})", "only 1 vertices"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PhysicsComponents, AreRegisteredByName) {
    World world;
    // Registration needs only the world's registry, so no Physics subsystem is added here.
    RegisterPhysicsComponents(world.registry());
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody", "CharacterController"})
        EXPECT_NE(world.registry().Find(name), nullptr) << name;
    // The fields are looked up by the names that data would use, so renaming one in the
    // component's description makes this fail.
    const RecordDesc& controller = world.registry().Find("CharacterController")->record();
    for (const char* field : {"height", "radius", "center", "slopeLimit", "stepOffset", "skinWidth"})
        EXPECT_NE(controller.FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace engine
