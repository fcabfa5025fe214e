#include "movement/AnimatorWait.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handles.h"
#include "engine/scene/World.h"

namespace game {

engine::Routine WaitForTriggeredState(engine::Animator* animator) {
    // Like every timed wait, this one lasts at least until the next frame, so the key press that
    // started it is over when the caller goes on.
    const bool animated = animator && animator->machine();
    // The animator may go with its object during the wait: hold it weakly.
    const engine::Ref<engine::Animator> held(animator);
    if (!animated) {
        co_await engine::NextFrame();
        co_return;
    }
    const std::string before(held->GetCurrentAnimatorStateInfo(0).name);
    float waited = 0;
    for (;;) {
        co_await engine::NextFrame();
        engine::Animator* a = held.get();
        if (!a) co_return;
        if (!a->IsInTransition(0) && a->GetCurrentAnimatorStateInfo(0).name != before) break;
        waited += a->world().time().deltaTime;
        if (waited >= kTriggerStartLimit) co_return;
    }
    // A one-shot state is the animation itself: wait until it has played through. A looping
    // state (seated, standing) is where the animation ends up, reached with the transition.
    const engine::AnimatorStateInfo now = held->GetCurrentAnimatorStateInfo(0);
    if (now.loop) co_return;
    const float left = now.length * std::max(0.0f, 1.0f - now.normalizedTime);
    if (left > 0) co_await engine::WaitSeconds(left);
}

}  // namespace game
