#include "movement/AnimatorWait.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handles.h"
#include "engine/scene/World.h"

namespace game {

engine::Routine WaitForTriggeredState(engine::Animator* animator) {
    if (!animator || !animator->machine()) co_return;
    // The animator may go with its object during the wait: hold it weakly.
    const engine::Ref<engine::Animator> held(animator);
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
    const engine::AnimatorStateInfo now = held->GetCurrentAnimatorStateInfo(0);
    const float left = now.length * std::max(0.0f, 1.0f - now.normalizedTime);
    if (left > 0) co_await engine::WaitSeconds(left);
}

}  // namespace game
