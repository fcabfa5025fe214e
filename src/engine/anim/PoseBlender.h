#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Rig.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A clip resolved against a rig: the bone each of its tracks moves.
class ClipBinding {
public:
    struct Target {
        int bone;
        const BoneTrack* track;
    };

    ClipBinding(std::shared_ptr<const AnimationClip> clip, const Rig& rig);

    const AnimationClip& clip() const { return *clip_; }
    std::span<const Target> targets() const { return targets_; }
    /// Bones the clip names that the rig does not have (their tracks are ignored).
    const std::vector<std::string>& missingBones() const { return missing_; }

private:
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Target> targets_;
    std::vector<std::string> missing_;
};

/// The bones a clip may move when it is restricted by mixing transforms. With no mixing
/// transform added it allows every bone.
class BoneMask {
public:
    /// Allows `bone`, and with `recursive` every bone below it.
    void Add(const Rig& rig, int bone, bool recursive = true);
    /// Takes back an earlier Add of `bone`; with none left the mask allows every bone again.
    void Remove(const Rig& rig, int bone);

    bool Allows(int bone) const {
        return entries_.empty() || (bone < static_cast<int>(allowed_.size()) && allowed_[bone]);
    }

private:
    void Rebuild(const Rig& rig);

    struct Entry {
        int bone;
        bool recursive;
    };
    std::vector<Entry> entries_;
    std::vector<uint8_t> allowed_;
};

/// One clip's contribution to a pose.
struct ClipSample {
    const ClipBinding* binding;
    float time;    ///< time inside the clip, already wrapped
    float weight;  ///< blend weight, > 0
    int layer;
    const BoneMask* mask;  ///< nullptr: all bones
};

/// Blends clip samples into a local pose of a rig's bones.
///
/// Per bone and channel (position, rotation, scale), layers are taken from the highest down.
/// Inside a layer the weights of the samples that move that channel are used as they are when
/// they sum to 1 or less, and scaled to sum to 1 otherwise; the layer then hands only what is
/// left of the total weight (1 − its sum, at least 0) to the layers below. So a layer playing at
/// full weight hides lower layers for the bones it moves, and leaves all other bones to them.
/// Weight that no layer takes goes to the rest pose.
class PoseBlender {
public:
    enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

    explicit PoseBlender(int boneCount);

    /// Marks the channels that `binding` moves as driven. Only driven channels are blended; a
    /// driven channel that no playing clip moves returns to the rest pose.
    void Drive(const ClipBinding& binding);

    /// Computes the pose of every driven bone from `samples`.
    void Evaluate(const Rig& rig, std::span<const ClipSample> samples);

    /// Bones with at least one driven channel, in rig order.
    std::span<const int> drivenBones() const { return drivenBones_; }
    /// The driven channels of `bone` (Channel bits).
    uint8_t channels(int bone) const { return channels_[bone]; }
    /// The local pose of a driven bone after the last Evaluate.
    const BonePose& pose(int bone) const { return pose_[bone]; }

private:
    struct Accumulator {
        glm::vec3 position;
        glm::vec4 rotation;  // quaternion sum, xyzw
        glm::vec3 scale;
        float remaining[3];
        float layerWeight[3];
    };

    std::vector<uint8_t> channels_;
    std::vector<int> drivenBones_;
    std::vector<BonePose> pose_;
    std::vector<Accumulator> acc_;
    std::vector<const ClipSample*> order_;
};

}  // namespace engine
