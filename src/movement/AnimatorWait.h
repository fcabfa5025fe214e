#pragma once
// Waiting out an animation that a trigger starts on a state-machine animator, when the caller
// knows the trigger's name but not the clip it leads to.

#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

/// Seconds a trigger gets to lead its layer out of the state it was in; a trigger that starts
/// nothing within this time is waited for no longer.
inline constexpr float kTriggerStartLimit = 0.5f;

/// Waits, on layer 0 of `animator`, until a transition has taken the layer out of the state it
/// plays now and has finished, and then, when the new state does not loop, until it has played
/// through once (its length at its speed, less what it already played); a looping state (seated,
/// standing) ends the wait as it is reached. Ends on the next frame without an animator or
/// controller, and
/// after kTriggerStartLimit when no transition comes, so a missing state never holds the caller.
engine::Routine WaitForTriggeredState(engine::Animator* animator);

}  // namespace game
