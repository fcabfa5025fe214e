/*
 * Blends weighted clip samples into one local pose per driven bone. A ClipBinding resolves a
 * clip's tracks to bone indices, Drive marks the channels those tracks move, and Evaluate then
 * sums offsets from the rest pose, layer by layer from the highest. For each bone and channel it
 * tracks the weight still unclaimed, which the layers below divide. Evaluate resets and finishes
 * only driven bones, so a binding must go through Drive before its samples are evaluated.
 */
#include "engine/anim/PoseBlender.h"

#include <algorithm>

namespace engine {

namespace {

// Visits the channels a track moves, with their index into Accumulator arrays.
template <typename Fn>
void ForEachChannel(const BoneTrack& track, Fn fn) {
    if (!track.position.empty()) fn(0);
    if (!track.rotation.empty()) fn(1);
    if (!track.scale.empty()) fn(2);
}

glm::vec4 AsVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Adds a weighted rotation to a quaternion sum, on the sum's side of the double cover so that
// opposite-signed copies of one rotation do not cancel.
void AddRotation(glm::vec4& sum, const glm::quat& q, float weight) {
    glm::vec4 v = AsVec4(q);
    // q and -q are the same rotation. The first one added meets a zero sum, so its dot product is
    // 0 and it goes in unflipped.
    if (glm::dot(sum, v) < 0.0f) v = -v;
    sum += v * weight;
}

}  // namespace

// Targets point into the clip's own tracks; the shared ownership in clip_ keeps them valid.
ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, const Rig& rig) : clip_(std::move(clip)) {
    for (const BoneTrack& track : clip_->tracks) {
        int bone = rig.Find(track.bone);
        if (bone < 0)
            missing_.push_back(track.bone);
        else
            targets_.push_back({bone, &track});
    }
}

void BoneMask::Add(const Rig& rig, int bone, bool recursive) {
    entries_.push_back({bone, recursive});
    Rebuild(rig);
}

void BoneMask::Remove(const Rig& rig, int bone) {
    std::erase_if(entries_, [bone](const Entry& e) { return e.bone == bone; });
    Rebuild(rig);
}

// Recomputes the union of all entries from scratch, so removing one entry leaves bones allowed
// that another still covers: with "Body" added recursively, removing "Body/ArmR" does not block
// the arm.
void BoneMask::Rebuild(const Rig& rig) {
    allowed_.assign(rig.size(), 0);
    for (int b = 0; b < rig.size(); ++b)
        for (const Entry& e : entries_)
            if (b == e.bone || (e.recursive && rig.IsSelfOrBelow(b, e.bone))) allowed_[b] = 1;
}

PoseBlender::PoseBlender(int boneCount) : channels_(boneCount, 0), pose_(boneCount), acc_(boneCount) {}

void PoseBlender::Drive(const ClipBinding& binding) {
    for (const ClipBinding::Target& target : binding.targets()) {
        uint8_t& bits = channels_[target.bone];
        if (bits == 0) {
            // Inserting at the upper bound keeps the list in ascending bone order.
            drivenBones_.insert(std::upper_bound(drivenBones_.begin(), drivenBones_.end(), target.bone), target.bone);
        }
        // Indices 0, 1 and 2 become bits 1, 2 and 4, matching kPosition, kRotation and kScale.
        ForEachChannel(*target.track, [&](int ch) { bits |= uint8_t(1u << ch); });
    }
}

void PoseBlender::Evaluate(const Rig& rig, std::span<const ClipSample> samples) {
    for (int b : drivenBones_) {
        Accumulator& a = acc_[b];
        a.position = glm::vec3(0.0f);
        a.rotation = glm::vec4(0.0f);
        a.scale = glm::vec3(0.0f);
        std::fill(std::begin(a.remaining), std::end(a.remaining), 1.0f);
    }

    order_.clear();
    for (const ClipSample& s : samples) order_.push_back(&s);
    // Highest layer first; the pointers into `samples` keep equal layers in their given order
    // (and, unlike stable_sort, the sort needs no buffer of its own).
    std::sort(order_.begin(), order_.end(), [](const ClipSample* a, const ClipSample* b) {
        return a->layer != b->layer ? a->layer > b->layer : a < b;
    });

    // Both passes below use this filter, so a bone excluded by a mask adds no layer weight either,
    // and lower layers keep their full share of it.
    auto forEachTarget = [](const ClipSample& s, auto fn) {
        for (const ClipBinding::Target& t : s.binding->targets())
            if (!s.mask || s.mask->Allows(t.bone)) fn(t);
    };

    // Each round handles one run of equal layers in two passes, because a sample's share depends
    // on the finished weight sum of its layer.
    for (size_t begin = 0; begin < order_.size();) {
        size_t end = begin;
        while (end < order_.size() && order_[end]->layer == order_[begin]->layer) ++end;

        for (int b : drivenBones_) std::fill(std::begin(acc_[b].layerWeight), std::end(acc_[b].layerWeight), 0.0f);
        for (size_t i = begin; i < end; ++i) {
            const ClipSample& s = *order_[i];
            forEachTarget(s, [&](const ClipBinding::Target& t) {
                ForEachChannel(*t.track, [&](int ch) { acc_[t.bone].layerWeight[ch] += s.weight; });
            });
        }
        for (size_t i = begin; i < end; ++i) {
            const ClipSample& s = *order_[i];
            forEachTarget(s, [&](const ClipBinding::Target& t) {
                Accumulator& a = acc_[t.bone];
                // Weights 0.5 and 1.5 sum to 2, so with 1 remaining they get shares 0.25 and 0.75.
                // Weights 0.3 and 0.2 sum to 0.5, are divided by 1 and stay as they are.
                auto share = [&](int ch) { return s.weight * a.remaining[ch] / std::max(a.layerWeight[ch], 1.0f); };
                const BoneTrack& track = *t.track;
                if (!track.position.empty()) a.position += SampleOffset(track.position, s.time) * share(0);
                if (!track.rotation.empty()) AddRotation(a.rotation, SampleTurn(track.rotation, s.time), share(1));
                if (!track.scale.empty()) a.scale += SampleFactor(track.scale, s.time) * share(2);
            });
        }
        // Lowered only after the whole layer has read it; otherwise samples of one layer would get
        // shares that depend on their order. A sum of 0.5 leaves half for the layers below, a sum
        // of 1 or more leaves nothing.
        for (int b : drivenBones_) {
            Accumulator& a = acc_[b];
            for (int ch = 0; ch < 3; ++ch) a.remaining[ch] *= 1.0f - std::min(a.layerWeight[ch], 1.0f);
        }
        begin = end;
    }

    for (int b : drivenBones_) {
        Accumulator& a = acc_[b];
        const BonePose& rest = rig.bones()[b].rest;
        // Unclaimed weight counts as "no turn from rest". Without any rotation sample this alone
        // makes the sum a unit quaternion, so the normalize below has a length to divide by.
        AddRotation(a.rotation, glm::identity<glm::quat>(), a.remaining[1]);
        glm::vec4 r = glm::normalize(a.rotation);
        BonePose& out = pose_[b];
        out.position = rest.position + a.position;
        out.rotation = glm::normalize(rest.rotation * glm::quat(r.w, r.x, r.y, r.z));
        // Scale blends as a factor whose neutral value is 1: a factor of 2 at weight 0.5 with 0.5
        // remaining gives 1.5 times the rest scale.
        out.scale = rest.scale * (a.scale + glm::vec3(a.remaining[2]));
    }
}

}  // namespace engine
