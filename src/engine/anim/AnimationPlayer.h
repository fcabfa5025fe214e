#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBlender.h"
#include "engine/anim/Rig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which other states a Play or CrossFade stops (or fades out).
enum class PlayMode {
    StopSameLayer,  ///< the states on the same layer
    StopAll,        ///< every state
};

/// When a queued clip starts.
enum class QueueMode {
    CompleteOthers,  ///< once every other state on its layer has finished
    PlayNow,         ///< at once, as a fresh copy (restarts a clip that is already playing)
};

/// The fade time of a cross-fade when the caller gives none.
inline constexpr float kDefaultFadeLength = 0.3f;

/// The playback of one clip inside an AnimationPlayer.
///
/// `time` runs unwrapped (a looping state's time keeps growing; the clip is sampled at the
/// wrapped time). A stopped state has `enabled` false, time 0 and weight 0.
class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return binding_->clip(); }
    /// The clip resolved against the player's rig (which bones it moves, which it lacks).
    const ClipBinding& binding() const { return *binding_; }
    /// The clip's length in seconds at speed 1.
    float length() const { return clip().length; }

    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;

    /// Time as a fraction of the clip's length (0 for a clip of length 0).
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }

    /// Restricts this state to the bone found by `pathOrName` (see Rig::Find) and, with
    /// `recursive`, to the bones below it. Several calls add up. Returns false when the rig has
    /// no such bone.
    bool AddMixingTransform(std::string_view pathOrName, bool recursive = true);
    /// Same with the bone's index in the rig.
    void AddMixingBone(int bone, bool recursive = true);
    void RemoveMixingBone(int bone);

private:
    friend class AnimationPlayer;

    AnimationState(std::string name, std::shared_ptr<const ClipBinding> binding, const Rig& rig);

    void Stop();
    void FadeTo(float target, float fadeLength, bool stopAtZero);

    std::string name_;
    std::string source_;  // the state a queued copy was made from (its own name otherwise)
    std::shared_ptr<const ClipBinding> binding_;
    const Rig* rig_;
    BoneMask mask_;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when not fading
    bool stopWhenFaded_ = false;
    bool queued_ = false;   // a copy made by PlayQueued (removed once it has played)
    bool pending_ = false;  // a queued copy still waiting to start
    PlayMode pendingMode_ = PlayMode::StopSameLayer;
};

/// Clip-based animation of a rig: plays, cross-fades, queues and layers clips and blends them
/// into a pose (see PoseBlender for how layers combine).
///
/// Fades run at a constant rate of one full weight per fade length, so calling CrossFade every
/// frame with the same target changes nothing. A fade-out stops its state when it reaches 0.
/// Play and CrossFade leave a state that is already playing at its current time; a stopped
/// state starts from 0. A Once state stops and rewinds when it passes its end.
class AnimationPlayer {
public:
    explicit AnimationPlayer(Rig rig);
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    const Rig& rig() const { return rig_; }

    /// Adds a state for `clip` under `name` (the clip's name when empty), with the clip's speed,
    /// layer and wrap mode. A state of the same name is replaced. The reference stays valid
    /// until that state is replaced or the player is destroyed.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});

    /// The state named `name` (queued copies are not found by name), or nullptr.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    /// Starts `name` at full weight at once and stops the states that `mode` names.
    /// Returns false when there is no such state.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);

    /// Fades `name` in over `fadeLength` seconds and fades out the states that `mode` names.
    /// A fade length of 0 or less is a Play. Returns false when there is no such state.
    bool CrossFade(std::string_view name, float fadeLength = kDefaultFadeLength,
                   PlayMode mode = PlayMode::StopSameLayer);

    /// Queues a fresh copy of `name` that starts (as by Play with `mode`) when `queue` says:
    /// CompleteOthers waits until every other state on its layer has played to its end (a
    /// looping state counts once it has played one full length) and until copies queued
    /// before it on that layer have played; PlayNow starts it at once. The copy is removed once
    /// it stops. Returns the copy (valid until then), or nullptr when there is no such state.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);

    /// Stops and rewinds every state, and drops queued copies.
    void Stop();
    /// Stops and rewinds `name` and the copies queued from it.
    void Stop(std::string_view name);

    /// True while `name`, or a started copy queued from it, plays.
    bool IsPlaying(std::string_view name) const;
    /// True while any state plays.
    bool isPlaying() const;
    /// Calls `fn` with every state (queued copies included), in the order they were added.
    template <typename Fn>
    void ForEachState(Fn fn) const {
        for (const auto& s : states_) fn(static_cast<const AnimationState&>(*s));
    }

    /// Moves time on by `dt` seconds: state times, fades, ends of Once clips, queued starts.
    void Advance(float dt);

    /// Blends the playing states into the pose of the driven bones.
    const PoseBlender& Sample();

private:
    void Start(AnimationState& s, PlayMode mode);
    template <typename Fn>
    void ForOthers(const AnimationState& s, PlayMode mode, Fn fn);
    bool LayerFinished(const AnimationState& copy) const;
    void StartQueued();
    void RemovePlayedCopies();

    Rig rig_;
    PoseBlender blender_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<ClipSample> samples_;
    std::vector<int> blockedLayers_;  // scratch of StartQueued
};

}  // namespace engine
