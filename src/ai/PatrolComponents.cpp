/*
 * Connects the shared walk-and-rest cycle to its three components. Each Update decides whether the
 * frame goes to Advance, to Rest or to nothing, while the cycle itself owns the state and timer.
 * Start has to come first: it settles the model and animator that the cycle's animation calls use,
 * and it detaches the waypoints. Monster patrols copy these settings from the AI once but read its
 * follow state afresh on each unfrozen frame.
 */
#include "ai/PatrolComponents.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "common/GameState.h"

namespace game {

namespace {
/// A field that a patrol inherits, as a member of the patrol itself (the field lists take members
/// of the described class).
template <class D, class F, class B>
F D::*Own(F B::*member) {
    // The type of a pointer to an inherited member names the declaring class, even when written as
    // &PatrollingAiC::speed. Returning it converts float PatrolCycle::* implicitly to float
    // PatrollingAiC::*. D has to be given at the call because no argument mentions it.
    return member;
}
}  // namespace

void MonsterPatrol::Start() {
    // Replaces whatever the `ai` field held before, so the AI followed is the one on this same
    // object.
    ai = gameObject().GetComponent<AIsetC>();
    // With `ai` left null, AiIdle stays false and Advance is never reached; the waypoints also
    // keep their parents.
    if (!ai) {
        world().log().Warning(gameObject().name() + ": a monster patrol needs an AIsetC; it stays put");
        return;
    }
    DetachWaypoints();
    // An AI without a model of its own means the object itself is the model. This and the settings
    // below are copied once, so later changes on the AI do not reach the patrol.
    mainModel = ai->mainModel ? ai->mainModel.get() : &gameObject();
    useMecanim = ai->useMecanim;
    movingAnimation = ai->movingAnimation;
    idleAnimation = ai->idleAnimation;
    // Needs mainModel from above, since the fallback looks for the animator on that model.
    animator = ai->animator ? ai->animator.get() : AnimatorOf(mainModel.get());
}

bool MonsterPatrol::AiIdle() const {
    // The null test covers both a monster that started without an AI and a reference that has
    // since become empty.
    return ai && ai->followState == AIsetC::AIState::Idle;
}

void PatrollingAiC::Describe(engine::TypeBuilder<PatrollingAiC>& t) {
    // `waypoints` is left out and the constructor does not size it, so this patrol takes random
    // headings unless other code fills the list.
    t.Field("speed", Own<PatrollingAiC>(&PatrolCycle::speed))
        .Field("ai", Own<PatrollingAiC>(&MonsterPatrol::ai))
        .Field("state", Own<PatrollingAiC>(&PatrolCycle::state))
        .Field("movingAnimation", Own<PatrollingAiC>(&PatrolCycle::movingAnimation))
        .Field("idleAnimation", Own<PatrollingAiC>(&PatrolCycle::idleAnimation))
        .Field("mainModel", Own<PatrollingAiC>(&PatrolCycle::mainModel))
        .Field("idleDuration", Own<PatrollingAiC>(&PatrolCycle::idleDuration))
        .Field("moveDuration", Own<PatrollingAiC>(&PatrolCycle::moveDuration))
        .Field("useMecanim", Own<PatrollingAiC>(&PatrolCycle::useMecanim))
        .Field("animator", Own<PatrollingAiC>(&PatrolCycle::animator))
        .Field("wait", Own<PatrollingAiC>(&PatrolCycle::wait));
}

void PatrollingAiC::Update() {
    // The freeze is tested before the AI's state, so it also rests a monster whose AI is busy.
    if (GameState::Of(world()).freezeAll) {
        // Repeated on every frozen frame, which holds the timer at 0. With the default
        // idleDuration, a monster frozen in mid-walk stands for a further 2 seconds after the thaw
        // and then starts a new walk.
        Rest();
        return;
    }
    // Skipping Advance leaves state and `wait` untouched, which is what lets an interrupted walk
    // continue with its remaining time.
    if (AiIdle()) Advance(world().time().deltaTime);
}

void PatrollingAiWaypointC::Describe(engine::TypeBuilder<PatrollingAiWaypointC>& t) {
    t.Field("waypoints", Own<PatrollingAiWaypointC>(&PatrolCycle::waypoints))
        .Field("randomWaypoints", Own<PatrollingAiWaypointC>(&PatrolCycle::randomWaypoints))
        .Field("speed", Own<PatrollingAiWaypointC>(&PatrolCycle::speed))
        .Field("ai", Own<PatrollingAiWaypointC>(&MonsterPatrol::ai))
        .Field("state", Own<PatrollingAiWaypointC>(&PatrolCycle::state))
        .Field("movingAnimation", Own<PatrollingAiWaypointC>(&PatrolCycle::movingAnimation))
        .Field("idleAnimation", Own<PatrollingAiWaypointC>(&PatrolCycle::idleAnimation))
        .Field("mainModel", Own<PatrollingAiWaypointC>(&PatrolCycle::mainModel))
        .Field("idleDuration", Own<PatrollingAiWaypointC>(&PatrolCycle::idleDuration))
        .Field("moveDuration", Own<PatrollingAiWaypointC>(&PatrolCycle::moveDuration))
        .Field("headToPoint", Own<PatrollingAiWaypointC>(&PatrolCycle::headToPoint))
        .Field("distance", Own<PatrollingAiWaypointC>(&PatrolCycle::distance))
        .Field("step", Own<PatrollingAiWaypointC>(&PatrolCycle::step))
        .Field("useMecanim", Own<PatrollingAiWaypointC>(&PatrolCycle::useMecanim))
        .Field("animator", Own<PatrollingAiWaypointC>(&PatrolCycle::animator))
        .Field("wait", Own<PatrollingAiWaypointC>(&PatrolCycle::wait));
}

void PatrollingAiWaypointC::Update() {
    // No call to Rest here: a walk to a waypoint keeps its state, target and timer through the
    // freeze and goes on afterwards. The animation is not changed either.
    if (GameState::Of(world()).freezeAll) return;
    if (AiIdle()) Advance(world().time().deltaTime);
}

void NPCPatrollingC::Describe(engine::TypeBuilder<NPCPatrollingC>& t) {
    // There is no `ai` entry because this class does not derive from MonsterPatrol. `freeze` is
    // declared in the class itself, so its pointer already has the right type and needs no Own.
    t.Field("waypoints", Own<NPCPatrollingC>(&PatrolCycle::waypoints))
        .Field("randomWaypoints", Own<NPCPatrollingC>(&PatrolCycle::randomWaypoints))
        .Field("speed", Own<NPCPatrollingC>(&PatrolCycle::speed))
        .Field("state", Own<NPCPatrollingC>(&PatrolCycle::state))
        .Field("movingAnimation", Own<NPCPatrollingC>(&PatrolCycle::movingAnimation))
        .Field("idleAnimation", Own<NPCPatrollingC>(&PatrolCycle::idleAnimation))
        .Field("mainModel", Own<NPCPatrollingC>(&PatrolCycle::mainModel))
        .Field("idleDuration", Own<NPCPatrollingC>(&PatrolCycle::idleDuration))
        .Field("moveDuration", Own<NPCPatrollingC>(&PatrolCycle::moveDuration))
        .Field("headToPoint", Own<NPCPatrollingC>(&PatrolCycle::headToPoint))
        .Field("distance", Own<NPCPatrollingC>(&PatrolCycle::distance))
        .Field("step", Own<NPCPatrollingC>(&PatrolCycle::step))
        .Field("useMecanim", Own<NPCPatrollingC>(&PatrolCycle::useMecanim))
        .Field("animator", Own<NPCPatrollingC>(&PatrolCycle::animator))
        .Field("wait", Own<NPCPatrollingC>(&PatrolCycle::wait))
        .Field("freeze", &NPCPatrollingC::freeze);
}

void NPCPatrollingC::Start() {
    DetachWaypoints();
    // A model or animator set beforehand is kept; just the gaps are filled. The model comes first
    // because the animator is looked up on it.
    if (!mainModel) mainModel = &gameObject();
    if (!animator) animator = AnimatorOf(mainModel.get());
}

void NPCPatrollingC::Update() {
    // Either flag is enough, and both restart the rest period, so the character waits a full
    // idleDuration after the last of them clears.
    if (freeze || GameState::Of(world()).freezeAll) {
        Rest();
        return;
    }
    Advance(world().time().deltaTime);
}

}  // namespace game
