/*
 * Runs a set of clip states over time and gathers the playing ones for blending. Play, CrossFade
 * and PlayQueued only change flags, weights and fade rates; Advance then moves times and fades,
 * stops finished states, starts waiting copies and drops played ones. Sample reads the result and
 * changes no state, so it belongs after Advance in a frame. States are held by pointer, so
 * references to them survive growth of the list, but erasing a copy or replacing a state ends its
 * life.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// True once a state has played its whole length in its direction of play.
bool PlayedThrough(const AnimationState& s) {
    // State time is not wrapped, so a looping state of length 0.6 counts as played through from
    // 0.6 on, also in the middle of later rounds. A speed of 0 is treated as forward.
    return s.speed >= 0.0f ? s.time >= s.length() : s.time <= 0.0f;
}

}  // namespace

// Members are initialized in the order the class declares them: the clip's defaults are read
// before binding is moved away, and name is copied before it is moved. The rig is kept by address,
// so it must outlive the state; the player owns both and cannot be copied.
AnimationState::AnimationState(std::string name, std::shared_ptr<const ClipBinding> binding, const Rig& rig)
    : speed(binding->clip().speed),
      layer(binding->clip().layer),
      wrapMode(binding->clip().wrapMode),
      name_(name),
      source_(std::move(name)),
      binding_(std::move(binding)),
      rig_(&rig) {}

bool AnimationState::AddMixingTransform(std::string_view pathOrName, bool recursive) {
    int bone = rig_->Find(pathOrName);
    if (bone < 0) return false;
    AddMixingBone(bone, recursive);
    return true;
}

void AnimationState::AddMixingBone(int bone, bool recursive) {
    mask_.Add(*rig_, bone, recursive);
}

void AnimationState::RemoveMixingBone(int bone) {
    mask_.Remove(*rig_, bone);
}

// Clearing pending_ also cancels a copy that has not started. The state is only reset, not erased,
// so this can be called while looping over the states; a queued copy then goes with the next
// RemovePlayedCopies.
void AnimationState::Stop() {
    enabled = false;
    pending_ = false;
    time = 0.0f;
    weight = 0.0f;
    fadeRate_ = 0.0f;
}

// fadeLength must be above 0; CrossFade sends other values to Start. The rate is per full weight,
// not per remaining distance: with 0.3 seconds, a state at weight 0.5 reaches 0 after 0.15.
void AnimationState::FadeTo(float target, float fadeLength, bool stopAtZero) {
    fadeTarget_ = target;
    fadeRate_ = 1.0f / fadeLength;
    stopWhenFaded_ = stopAtZero;
}

// The blender's size comes from the member rig_, which is declared first and so already holds the
// moved rig.
AnimationPlayer::AnimationPlayer(Rig rig) : rig_(std::move(rig)), blender_(rig_.size()) {}

AnimationState& AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (name.empty()) name = clip->name;
    auto binding = std::make_shared<const ClipBinding>(std::move(clip), rig_);
    // Done once per binding; copies made by PlayQueued share the binding of their source.
    blender_.Drive(*binding);
    std::unique_ptr<AnimationState> fresh(new AnimationState(name, std::move(binding), rig_));
    for (auto& s : states_) {
        if (!s->queued_ && s->name_ == name) {
            // The new state takes over the old one's slot, so the order stays, but its playback
            // and mixing bones are lost. Copies queued from the old state share ownership of its
            // binding and play on.
            s = std::move(fresh);
            return *s;
        }
    }
    states_.push_back(std::move(fresh));
    return *states_.back();
}

AnimationState* AnimationPlayer::state(std::string_view name) {
    return const_cast<AnimationState*>(std::as_const(*this).state(name));
}

const AnimationState* AnimationPlayer::state(std::string_view name) const {
    for (const auto& s : states_)
        if (!s->queued_ && s->name_ == name) return s.get();
    return nullptr;
}

// Waiting copies are passed over, so a Play or CrossFade does not cancel what is queued. fn must
// not add or remove states, as the loop is running over them.
template <typename Fn>
void AnimationPlayer::ForOthers(const AnimationState& s, PlayMode mode, Fn fn) {
    for (auto& o : states_)
        if (o.get() != &s && !o->pending_ && (mode == PlayMode::StopAll || o->layer == s.layer)) fn(*o);
}

void AnimationPlayer::Start(AnimationState& s, PlayMode mode) {
    ForOthers(s, mode, [](AnimationState& o) { o.Stop(); });
    s.pending_ = false;
    s.enabled = true;
    s.weight = 1.0f;
    // Ends a fade in progress, which would otherwise pull the weight away from 1 again. Time is
    // left alone, so a playing state goes on from where it is.
    s.fadeRate_ = 0.0f;
}

bool AnimationPlayer::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) return false;
    Start(*s, mode);
    return true;
}

bool AnimationPlayer::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = state(name);
    if (!s) return false;
    if (fadeLength <= 0.0f) {
        Start(*s, mode);
        return true;
    }
    ForOthers(*s, mode, [fadeLength](AnimationState& o) {
        if (o.enabled) o.FadeTo(0.0f, fadeLength, true);
    });
    // A state that is still playing, even one fading out, keeps its time and weight and turns
    // round from there. At weight 0.4 with a fade of 0.3 seconds it needs 0.18 to reach 1.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0.0f;
        s->weight = 0.0f;
    }
    s->FadeTo(1.0f, fadeLength, false);
    return true;
}

AnimationState* AnimationPlayer::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* source = state(name);
    if (!source) return nullptr;
    std::unique_ptr<AnimationState> copy(new AnimationState(source->name_ + " - Queued Clone", source->binding_, rig_));
    // Replaces the clone name set by the constructor, so that Stop and IsPlaying find the copy
    // under the name of its source.
    copy->source_ = source->name_;
    // Takes the source's present settings, which may differ from the clip's defaults.
    copy->speed = source->speed;
    copy->layer = source->layer;
    copy->wrapMode = source->wrapMode;
    copy->mask_ = source->mask_;
    copy->queued_ = true;
    copy->pendingMode_ = mode;
    AnimationState* result = copy.get();
    states_.push_back(std::move(copy));
    if (queue == QueueMode::PlayNow) {
        Start(*result, mode);
    } else {
        result->pending_ = true;
        // Starts the copy right away when its layer has nothing left to wait for.
        StartQueued();
    }
    // Starting may have stopped older copies. The new one is either enabled or pending here, so
    // the returned pointer stays valid.
    RemovePlayedCopies();
    return result;
}

void AnimationPlayer::Stop() {
    for (auto& s : states_) s->Stop();
    RemovePlayedCopies();
}

void AnimationPlayer::Stop(std::string_view name) {
    for (auto& s : states_)
        if (s->source_ == name) s->Stop();
    RemovePlayedCopies();
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->enabled && s->source_ == name; });
}

bool AnimationPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void AnimationPlayer::Advance(float dt) {
    for (auto& p : states_) {
        AnimationState& s = *p;
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        // Fades follow dt alone, not the state's speed, so a paused state still fades.
        if (s.fadeRate_ > 0.0f) {
            float step = s.fadeRate_ * dt;
            // The tolerance absorbs rounding of many small frame steps.
            if (std::abs(s.fadeTarget_ - s.weight) <= step + 1e-5f) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0.0f;
                if (s.weight == 0.0f && s.stopWhenFaded_) {
                    s.Stop();
                    continue;
                }
            } else {
                s.weight += s.fadeTarget_ > s.weight ? step : -step;
            }
        }
        // Speed 0 is left out so that a state paused at its end stays there.
        if (s.wrapMode == WrapMode::Once && s.speed != 0.0f && PlayedThrough(s)) s.Stop();
    }
    // Comes after the loop so that a copy can start in the same step in which its predecessor
    // ends. Removal is last because starting a copy can stop others, and because erasing inside
    // the loop would break it.
    StartQueued();
    RemovePlayedCopies();
}

// Waiting copies are not enabled, so they count as finished here; StartQueued keeps their order
// itself.
bool AnimationPlayer::LayerFinished(const AnimationState& copy) const {
    return std::all_of(states_.begin(), states_.end(), [&](const auto& o) {
        return o.get() == &copy || o->layer != copy.layer || !o->enabled || PlayedThrough(*o);
    });
}

void AnimationPlayer::StartQueued() {
    // Copies start in the order they were queued; one waiting copy holds back later ones on its
    // layer. Layers with a waiting copy are few, so a small list does.
    blockedLayers_.clear();
    for (auto& p : states_) {
        AnimationState& s = *p;
        if (!s.pending_) continue;
        if (std::find(blockedLayers_.begin(), blockedLayers_.end(), s.layer) != blockedLayers_.end()) continue;
        // A copy started here is enabled at time 0, so unless its clip has length 0 the next one
        // on that layer finds the layer busy and waits.
        if (LayerFinished(s))
            Start(s, s.pendingMode_);
        else
            blockedLayers_.push_back(s.layer);
    }
}

void AnimationPlayer::RemovePlayedCopies() {
    std::erase_if(states_, [](const auto& s) { return s->queued_ && !s->enabled && !s->pending_; });
}

// The samples point into the states and are rebuilt on each call, so they must not be used once
// states change. The returned blender belongs to the player and is overwritten by the next call.
const PoseBlender& AnimationPlayer::Sample() {
    samples_.clear();
    for (const auto& s : states_) {
        if (!s->enabled || s->weight <= 0.0f) continue;
        samples_.push_back(
            {s->binding_.get(), s->clip().LocalTime(s->time, s->wrapMode), s->weight, s->layer, &s->mask_});
    }
    blender_.Evaluate(rig_, samples_);
    return blender_;
}

}  // namespace engine
