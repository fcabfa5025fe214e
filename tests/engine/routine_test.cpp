// Timed routines: waits in game time, real time, frames and fixed steps; stopping and ownership.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::kFrame;
using testing_support::TestWorld;

namespace {

// Each routine raises a counter only after its wait, so a counter shows whether the routine was
// resumed. The endless ones never finish by themselves and run until they are stopped or their
// object goes.
class TimerC : public Component {
public:
    Routine WaitGame(double seconds) {
        co_await WaitSeconds(seconds);
        ++gameDone;
    }
    Routine WaitReal(double seconds) {
        co_await WaitRealSeconds(seconds);
        ++realDone;
    }
    Routine Ticks() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Routine FixedTicks() {
        for (;;) {
            co_await NextFixedStep();
            ++fixedTicks;
        }
    }
    Routine Outer() {
        // Awaits the inner routine directly, without StartRoutine, so this one goes on only when
        // the inner one has finished.
        co_await WaitGame(0.5);
        ++outerDone;
    }
    Routine GetUp() {
        co_await WaitSeconds(1);
        ++gameDone;
    }
    int gameDone = 0, realDone = 0, ticks = 0, fixedTicks = 0, outerDone = 0;

    // Only GetUp is registered, which is what lets StartRoutine find it by its text name.
    static void Describe(TypeBuilder<TimerC>& t) { t.Method("GetUp", &TimerC::GetUp); }
};

struct RoutineCase {
    float timeScale;
    double seconds;
    bool expectGameDone;
    bool expectRealDone;
};

class RoutineWaits : public ::testing::TestWithParam<RoutineCase> {};

// Both waits start together and last 1 second, so any difference between the two counters comes
// from the time scale.
TEST_P(RoutineWaits, GameWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
    const RoutineCase c = GetParam();
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    world.time().timeScale = c.timeScale;
    timer.StartRoutine(timer.WaitGame(1.0));
    timer.StartRoutine(timer.WaitReal(1.0));
    world.RunFor(c.seconds);
    EXPECT_EQ(timer.gameDone == 1, c.expectGameDone);
    EXPECT_EQ(timer.realDone == 1, c.expectRealDone);
}

// Game time is the run time multiplied by the scale: at 0.5, a run of 1.5 seconds yields 0.75 and
// the game wait is still pending, while 2 seconds yield exactly 1 and end it.
INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineWaits,
                         ::testing::Values(RoutineCase{1, 0.95, false, false}, RoutineCase{1, 1.0, true, true},
                                           RoutineCase{0, 2.0, false, true}, RoutineCase{0.5f, 1.5, false, true},
                                           RoutineCase{0.5f, 2.0, true, true}));

TEST(Routines, RunToTheFirstWaitAtOnceAndResumeAfterUpdate) {
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    timer.StartRoutine(timer.Ticks());
    EXPECT_EQ(timer.ticks, 0);
    world.Step(0.01f);
    EXPECT_EQ(timer.ticks, 1);
    world.Run(3);
    EXPECT_EQ(timer.ticks, 4);
}

TEST(Routines, FixedStepWaitsFollowFixedSteps) {
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    timer.StartRoutine(timer.FixedTicks());
    world.Run(60);
    // Sixty frames contain fifty fixed steps, so the count shows that the routine follows the
    // steps and not the frames. At time scale 0 no further steps come.
    EXPECT_EQ(timer.fixedTicks, 50);
    world.time().timeScale = 0;
    world.Run(10);
    EXPECT_EQ(timer.fixedTicks, 50);
}

TEST(Routines, StoppedByNameOnlyThatOne) {
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    ASSERT_TRUE(timer.StartRoutine("GetUp"));
    // The second argument gives the routine a name to be stopped by, without any registration.
    timer.StartRoutine(timer.Ticks(), "Ticks");
    timer.StopRoutine("GetUp");
    // Runs past the 1 second wait in GetUp, so a counter still at 0 means it was stopped and not
    // merely waiting.
    world.RunFor(2);
    EXPECT_EQ(timer.gameDone, 0);
    EXPECT_GT(timer.ticks, 100);
    // An unknown name gives a false result and a log entry; nothing is thrown.
    EXPECT_FALSE(timer.StartRoutine("NoSuchRoutine"));
    EXPECT_TRUE(world.log().Contains("no routine NoSuchRoutine on TimerC"));
}

TEST(Routines, KeepTheirNamesAfterOthersEnd) {
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    timer.StartRoutine(timer.Ticks(), "Ticks");
    world.Run(3);  // every pass compacts the routine list
    timer.StopRoutine("Ticks");
    const int ticks = timer.ticks;
    world.Run(3);
    EXPECT_EQ(timer.ticks, ticks);
}

TEST(Routines, EndWithTheirObject) {
    TestWorld world;
    GameObject& o = world.CreateObject("T");
    auto& timer = o.AddComponent<TimerC>();
    timer.StartRoutine(timer.Ticks());
    timer.StartRoutine(timer.WaitGame(1));
    EXPECT_EQ(world.routines().Count(), 2u);
    world.Destroy(&o);
    // Destroy takes effect at the end of a frame, so the routines are gone only after this step.
    // The reference to the timer is invalid from here on.
    world.Step(0.01f);
    EXPECT_EQ(world.routines().Count(), 0u);
    world.RunFor(2);  // nothing resumes into the freed component
}

TEST(Routines, EndWhenTheirObjectIsDeactivated) {
    TestWorld world;
    GameObject& o = world.CreateObject("T");
    auto& timer = o.AddComponent<TimerC>();
    timer.StartRoutine(timer.Ticks());
    o.SetActive(false);
    world.Run(5);
    EXPECT_EQ(timer.ticks, 0);
    // The routines are ended, not paused: none is left to resume if the object became active
    // again.
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST(Routines, AwaitAnotherRoutine) {
    TestWorld world;
    auto& timer = world.CreateObject("T").AddComponent<TimerC>();
    timer.StartRoutine(timer.Outer());
    world.RunFor(0.4);
    EXPECT_EQ(timer.outerDone, 0);
    // Brings the total to 0.6 seconds, past the inner wait of 0.5; the inner and the outer routine
    // both complete within this run.
    world.RunFor(0.2);
    EXPECT_EQ(timer.gameDone, 1);
    EXPECT_EQ(timer.outerDone, 1);
}

/// Logs its id every frame; on its first step it stops the routines of `victims` (twice, both
/// ways), destroys `doomed` on the spot and, with `stopSelf`, stops itself.
class StepperC : public Component {
public:
    std::vector<int>* log = nullptr;
    int id = 0;
    std::vector<StepperC*> victims;
    GameObject* doomed = nullptr;
    bool stopSelf = false;

    void Awake() override { StartRoutine(Steps(), "Steps"); }
    Routine Steps() {
        for (;;) {
            co_await NextFrame();
            log->push_back(id);
            // The list is emptied before the loop, so the stops happen on one step only. Stopping
            // a routine that has already ended must do no harm, hence the two calls in a row.
            for (StepperC* v : std::exchange(victims, {})) {
                v->StopRoutine("Steps");
                v->StopAllRoutines();
            }
            // Must be another object than this one, since the loop goes on to use this component's
            // members.
            if (GameObject* o = std::exchange(doomed, nullptr)) world().DestroyImmediate(o);
            if (std::exchange(stopSelf, false)) {
                StopRoutine("Steps");
                StopRoutine("Steps");
                log->push_back(-id);  // a stopped routine still runs on to its next wait
            }
        }
    }
    static void Describe(TypeBuilder<StepperC>&) {}
};

// Creation order is start order, and the ids follow it, so the log can be compared with a rising
// list. The log must outlive the steppers, which keep its address.
std::vector<StepperC*> MakeSteppers(TestWorld& world, int count, std::vector<int>& log) {
    std::vector<StepperC*> steppers;
    for (int i = 0; i < count; ++i) {
        auto& s = world.CreateObject("S").AddComponent<StepperC>();
        s.log = &log;
        s.id = i;
        steppers.push_back(&s);
    }
    return steppers;
}

TEST(Routines, StoppedFromInsideARoutineEndAtOnceAndTheRestKeepTheirOrder) {
    TestWorld world;
    std::vector<int> log;
    // Routines start in Awake, before the log is set: step none of them until it is.
    const std::vector<StepperC*> s = MakeSteppers(world, 10, log);
    s[4]->victims = {s[2], s[7], s[7]};  // one that already ran this frame, one still to come
    s[4]->doomed = &s[8]->gameObject();
    s[4]->stopSelf = true;
    s[9]->StopAllRoutines();
    s[9]->StopAllRoutines();
    world.Destroy(&s[0]->gameObject());  // at the end of the frame
    world.Step(kFrame);
    // Stepper 0 still runs because it goes at the end of the frame, and 2 had its turn before 4
    // stopped it. Steppers 7 and 8 are removed before theirs, and 9 was stopped beforehand. That
    // leaves 1, 3, 5 and 6.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, -4, 5, 6}));
    EXPECT_EQ(world.routines().Count(), 4u);
    log.clear();
    world.Run(2);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 5, 6, 1, 3, 5, 6}));
}

TEST(Routines, ManyStoppedInOneFrameLeaveTheOthersRunningInTheirStartOrder) {
    TestWorld world;
    std::vector<int> log;
    const std::vector<StepperC*> s = MakeSteppers(world, 1000, log);
    // Odd ids are destroyed and multiples of 6 stopped, which leaves 333 steppers: 2, 4, 8, 10 and
    // so on.
    std::vector<int> kept;
    for (int i = 0; i < 1000; ++i) {
        if (i % 2)
            world.Destroy(&s[i]->gameObject());
        else if (i % 3 == 0)
            s[i]->StopRoutine("Steps");
        else
            kept.push_back(i);
    }
    world.Step(kFrame);  // the odd ones still run: they go at the end of this frame
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, kept);
    EXPECT_EQ(world.routines().Count(), kept.size());

    // Now the first one stops every routine, its own among them, in the middle of a pass.
    for (int i : kept) s[kept.front()]->victims.push_back(s[i]);
    log.clear();
    world.Run(2);
    // Stepper 2 logs once and then stops all the others before their turn. Its own routine ends as
    // well, so the second frame adds nothing.
    EXPECT_EQ(log, std::vector<int>{kept.front()});
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
