// Patrols: the walk-and-rest cycle, waypoints, pausing outside Idle, freezing.

#include <gtest/gtest.h>

#include "ai/MonsterRig.h"
#include "ai/PatrolComponents.h"
#include "common/GameState.h"

using namespace engine;
using ai_test::MonsterWorld;
using game::AIsetC;
using game::NPCPatrollingC;
using game::PatrollingAiC;
using game::PatrollingAiWaypointC;

namespace {

// The tests run the patrol components on monsters or an NPC and watch their state: 0 rests, 1
// walks a random heading, 2 walks to a waypoint. Phase changes are sampled shortly before and
// after they fall due, because a wait ends on a frame boundary. An interruption either keeps the
// phase and its elapsed wait, as a chase does, or resets both to a fresh rest, as freezeAll does
// to the random patrols. Flat gives a walked distance without the height, which settling on the
// ground may change.
float Flat(vec3 v) {
    return glm::length(vec2(v.x, v.z));
}

TEST(Patrol, RestsTwoSecondsThenWalksARandomHeadingForThreeSeconds) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    auto& patrol = ai.gameObject().AddComponent<PatrollingAiC>();
    // The monster lands at the ground's skin height first; resting keeps it there.
    world.RunFor(0.5);
    const vec3 landed = ai.transform().position();
    EXPECT_EQ(vec3(landed.x, 0, landed.z), vec3(0));
    EXPECT_NEAR(landed.y, 1.0f, 0.1f);
    // This stops at 1.9 s, inside the 2 s rest; the next 0.15 s carry the clock past its end.
    world.RunFor(1.4);
    EXPECT_EQ(patrol.state, 0);
    EXPECT_EQ(ai.transform().position(), landed);
    world.RunFor(0.15);
    EXPECT_EQ(patrol.state, 1);
    const vec3 start = ai.transform().position();
    world.RunFor(2.9);
    EXPECT_EQ(patrol.state, 1);
    world.RunFor(0.15);
    EXPECT_EQ(patrol.state, 0);
    // Three seconds for 12 units means a speed of 4 per second. The start was sampled up to 0.05 s
    // into the walk, which costs at most about 0.2 and stays within the tolerance.
    EXPECT_NEAR(Flat(ai.transform().position() - start), 12.0f, 0.3f);
}

TEST(Patrol, WithOneWaypointWalksRandomHeadings) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    auto& patrol = ai.gameObject().AddComponent<PatrollingAiWaypointC>();
    patrol.waypoints = {&world.CreateObject("A")};
    world.RunFor(2.1);
    // One point gives no route to walk, so the patrol uses state 1 and picks no point to head for.
    EXPECT_EQ(patrol.state, 1);
    EXPECT_FALSE(patrol.headToPoint);
}

TEST(Patrol, VisitsOrderedWaypointsInTurnAndArrivesWithinAFifth) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    auto& patrol = ai.gameObject().AddComponent<PatrollingAiWaypointC>();
    patrol.randomWaypoints = false;
    patrol.idleDuration = 0.5f;
    std::vector<GameObject*> points;
    for (vec3 at : {vec3(5, 1, 0), vec3(5, 1, 5), vec3(0, 1, 5)}) {
        GameObject& p = world.CreateObject("Point");
        p.transform().SetParent(&ai.transform());  // detached at setup, so they stay put
        p.transform().SetPosition(at);
        points.push_back(&p);
        patrol.waypoints.push_back(&p);
    }
    std::vector<GameObject*> visited;
    // The five legs add up to about 27 units, plus a rest of 0.5 s before each. The 20 s cap only
    // keeps a stuck patrol from looping forever.
    for (int frame = 0; frame < 60 * 20 && visited.size() < 5; ++frame) {
        const int before = patrol.state;
        world.Run(1);
        // A change from 2 to 0 within one frame is an arrival, and headToPoint still names the
        // point just reached. The distance must be taken in this same frame, before the next leg
        // begins.
        if (before == 2 && patrol.state == 0) {
            visited.push_back(patrol.headToPoint.get());
            // The distance includes height, which is why the points are placed at y = 1, about
            // where the monster's origin rests.
            EXPECT_LE(glm::length(ai.transform().position() - patrol.headToPoint->transform().position()), 0.2f);
        }
    }
    // Five visits show the order wrapping from the third point back to the first.
    EXPECT_EQ(visited, (std::vector<GameObject*>{points[0], points[1], points[2], points[0], points[1]}));
    EXPECT_EQ(points[0]->transform().parent(), nullptr);
}

TEST(Patrol, PausesWhileTheAiChasesAndResumesItsPhaseWhenTheAiIsIdleAgain) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    auto& patrol = ai.gameObject().AddComponent<PatrollingAiC>();
    world.RunFor(2.5);
    ASSERT_EQ(patrol.state, 1);
    // Half a second of the walk has passed here, so this saved value tells a paused walk from a
    // restarted one.
    const float wait = patrol.wait;
    GameObject& player = world.MakePlayer(ai.transform().position() + vec3(0, 0, 8));
    world.RunFor(1.0);
    EXPECT_NE(ai.followState, AIsetC::AIState::Idle);
    EXPECT_EQ(patrol.wait, wait);
    EXPECT_EQ(patrol.state, 1);
    // With the player gone the AI has no target. The two frames let it fall back to Idle and the
    // patrol count further.
    world.DestroyImmediate(&player);
    world.Run(2);
    EXPECT_EQ(ai.followState, AIsetC::AIState::Idle);
    EXPECT_EQ(patrol.state, 1);
    // A restarted phase would begin again from zero and fall below the saved value.
    EXPECT_GT(patrol.wait, wait);
}

TEST(Patrol, FreezeAllHoldsEveryPatrol) {
    MonsterWorld world;
    AIsetC& random = world.MakeMonster({0, 1, 0}, "Wanderer");
    auto& wanderer = random.gameObject().AddComponent<PatrollingAiC>();
    // The three walkers start 20 apart, too far to run into each other in 2.5 s.
    AIsetC& guard = world.MakeMonster({20, 1, 0}, "Guard");
    auto& waypoints = guard.gameObject().AddComponent<PatrollingAiWaypointC>();
    GameObject& npc = world.CreateObject("Farmer");
    npc.transform().SetPosition({-20, 1, 0});
    npc.AddComponent<CharacterController>();
    auto& farmer = npc.AddComponent<NPCPatrollingC>();
    world.RunFor(2.5);
    ASSERT_EQ(wanderer.state, 1);
    // This patrol was given no waypoints, so it walks a random heading like the others.
    ASSERT_EQ(waypoints.state, 1);
    ASSERT_EQ(farmer.state, 1);
    const float guardWait = waypoints.wait;
    const vec3 positions[] = {random.transform().position(), guard.transform().position(), npc.transform().position()};
    game::GameState::Of(world).freezeAll = true;
    world.RunFor(1.0);
    EXPECT_EQ(random.transform().position(), positions[0]);
    EXPECT_EQ(guard.transform().position(), positions[1]);
    EXPECT_EQ(npc.transform().position(), positions[2]);
    EXPECT_EQ(wanderer.state, 0) << "the random patrol stands idle and restarts its rest";
    EXPECT_EQ(wanderer.wait, 0.0f);
    EXPECT_EQ(waypoints.state, 1) << "the waypoint patrol just waits";
    EXPECT_EQ(waypoints.wait, guardWait);
    EXPECT_EQ(farmer.state, 0);
    EXPECT_EQ(farmer.wait, 0.0f);
}

TEST(Patrol, AFrozenNpcStandsIdleAndItsWalkRestartsAfterwards) {
    MonsterWorld world;
    GameObject& npc = world.CreateObject("Farmer");
    npc.AddComponent<CharacterController>();
    auto& farmer = npc.AddComponent<NPCPatrollingC>();
    farmer.freeze = true;
    // Longer than the 2 s rest: if the rest were still counted while frozen, the state would be 1
    // by now.
    world.RunFor(3.0);
    EXPECT_EQ(farmer.state, 0);
    EXPECT_EQ(npc.transform().position(), vec3(0));
    farmer.freeze = false;
    // The rest has to run in full from the moment of release, and 2.1 s just covers it.
    world.RunFor(2.1);
    EXPECT_EQ(farmer.state, 1);
}

}  // namespace
