// The knock-down sequence of StatusC: launch, landing, lying down and getting up.
//
//   standing --BounceUp--> airborne (launched, freeze) --landing--> down (down, freeze)
//            --GetUp: ktime, then the get-up clip--> standing (layer restored, freeze cleared)

#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {
namespace {

// Clip layers of the knock-down sequence on the model's clip player.
constexpr int kLaunchedLayer = 35;
constexpr int kKnockdownLayer = 17;
constexpr int kGetUpLayer = 10;

}  // namespace

void StatusC::BounceUp(float ktime, float dtime) {
    const LaunchedAnimationSet& clips = launchAnimationSet;
    if (launched) return;
    if (!clips.launchedAnimation) return;  // a character without the clip cannot be launched
    if (freeze || dead) return;
    downDuration = dtime;
    launched = true;
    down = false;
    freeze = true;
    if (clips.knockdownAnimation) StopClip(model(), clips.knockdownAnimation);
    PlayOnLayer(model(), clips.launchedAnimation, kLaunchedLayer);
    StartRoutine(BounceDown(ktime), "BounceDown");
}

engine::Routine StatusC::BounceDown(float ktime) {
    co_await engine::WaitSeconds(ktime);
    launched = true;
}

void StatusC::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    OnLandingContact(hit.gameObject());
}

void StatusC::OnLandingContact(engine::GameObject& touched) {
    if (!launched || touched.CompareTag("Enemy") || touched.CompareTag("Player")) return;
    if (launchAnimationSet.launchedAnimation) StopClip(model(), launchAnimationSet.launchedAnimation);
    launched = false;
    if (floorHitEffect) world().Instantiate(floorHitEffect, transform().position(), transform().rotation());
    KnockDown(downDuration);
}

void StatusC::KnockDown(float ktime) {
    if (down) {
        if (!launched) return;  // already down
        down = false;
    }
    if (launchAnimationSet.knockdownAnimation && launchAnimationSet.getUpAnimation && !dead)
        StartRoutine(GetUp(ktime), "GetUp");
}

engine::Routine StatusC::GetUp(float ktime) {
    const LaunchedAnimationSet& clips = launchAnimationSet;
    down = true;
    launched = false;
    if (!gettingUp_) layerBeforeDown_ = gameObject().layer();
    gettingUp_ = true;
    gameObject().SetLayer(engine::kIgnoreRaycastLayer);  // out of the way of ray queries
    if (clips.knockdownAnimation) PlayOnLayer(model(), clips.knockdownAnimation, kKnockdownLayer);
    co_await engine::WaitSeconds(ktime);
    if (clips.knockdownAnimation) StopClip(model(), clips.knockdownAnimation);
    if (launched) co_await engine::NextFrame();  // let a pending BounceDown land first
    if (clips.getUpAnimation && down) {
        if (clips.launchedAnimation) StopClip(model(), clips.launchedAnimation);
        PlayOnLayer(model(), clips.getUpAnimation, kGetUpLayer);
        co_await engine::WaitSeconds(ClipLength(clips.getUpAnimation));
    }
    gameObject().SetLayer(layerBeforeDown_);
    gettingUp_ = false;
    down = false;
    freeze = false;
}

void StatusC::InterruptGetUp() {
    down = false;
    StopRoutine("GetUp");
    if (!gettingUp_) return;
    // The stopped routine would have restored the layer and freed the character; without this
    // the launch that follows is refused (still frozen) and the character stays stuck.
    const LaunchedAnimationSet& clips = launchAnimationSet;
    if (clips.knockdownAnimation) StopClip(model(), clips.knockdownAnimation);
    if (clips.getUpAnimation) StopClip(model(), clips.getUpAnimation);
    gameObject().SetLayer(layerBeforeDown_);
    gettingUp_ = false;
    freeze = false;
}

}  // namespace game
